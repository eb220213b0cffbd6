/*
 * Runs the search window: the parsed query is matched against each record kind the session may
 * see, and the hits go into a grid above a status line. runSearch reads the newest page of each
 * kind at once. stepOlderLater then queues stepOlder on zero-delay timers, which widen the search
 * into older records while no page is full and the time budget lasts. m_search counts searches and
 * is shared by all these calls, so a queued step from an earlier search, or from a hidden window,
 * is dropped. showResults rebuilds the grid from m_results and keeps m_shown in step with its
 * rows.
 */
#include "search/TMeklesana.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "core/Session.h"
#include "core/TData.h"
#include "kit/Navigation.h"
#include "widgets/FieldLink.h"
#include "widgets/WindowSettings.h"

namespace dx::search {

namespace {

// Grid cells can be selected but never edited, on top of the grid's NoEditTriggers.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Example: 21 gives the singular (21 % 10 == 1, 21 % 100 == 21); 11 and 111 give the plural
// because n % 100 == 11.
QString countText(int n) {
    // Latvian: 1, 21, 31 ... take the singular.
    const bool singular = n % 10 == 1 && n % 100 != 11;
    return QStringLiteral("%1 %2").arg(n).arg(singular ? "ieraksts" : "ieraksti");
}

}  // namespace

TMeklesana::TMeklesana(core::TData& app, kit::Navigation& navigation, QWidget* parent)
    : QWidget(parent), m_app(app), m_navigation(navigation) {
    setObjectName("TMeklesana");
    setWindowFlag(Qt::Window);
    setWindowTitle("Meklēšana");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* label = new QLabel("Meklēt:", this);
    m_text = new QLineEdit(this);
    m_text->setObjectName("edMeklet");
    m_text->setMaxLength(60);
    label->setBuddy(m_text);
    auto* find = new QPushButton("Meklēt", this);
    find->setObjectName("btMeklet");
    auto* card = new QPushButton("Apkalpošanas karte", this);
    card->setObjectName("btKarte");
    card->setToolTip("Klients, tā līgumi, iekārtas, atvērtie pieteikumi un pēdējie apmeklējumi "
                     "pēc S/N, klienta nosaukuma vai tālruņa");
    top->addWidget(label);
    top->addWidget(m_text, 1);
    top->addWidget(find);
    top->addWidget(card);
    layout->addLayout(top);
    // Enter in the box and the button both run the search; the card button skips the search and
    // uses only the box's text.
    connect(m_text, &QLineEdit::returnPressed, this, &TMeklesana::runSearch);
    connect(find, &QPushButton::clicked, this, &TMeklesana::runSearch);
    connect(card, &QPushButton::clicked, this, &TMeklesana::ShowCoverageCard);

    const QStringList titles{"Veids", "Datums", "Numurs", "Klients", "Adrese", "Persona", "Apraksts"};
    m_grid = new QTableWidget(0, int(titles.size()), this);
    m_grid->setObjectName("gridRezultati");
    m_grid->setHorizontalHeaderLabels(titles);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Six widths for seven columns: the last one, the description, is left to stretch over the
    // rest of the width.
    const int widths[] = {170, 80, 70, 200, 180, 130};
    for (int c = 0; c < 6; ++c) m_grid->setColumnWidth(c, widths[c]);
    // The filter makes Enter on the grid open the current line instead of moving to the next row;
    // see eventFilter.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { OpenCurrent(); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, &TMeklesana::currentChanged);

    auto* bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName("lblStatuss");
    m_older = new QPushButton("Meklēt senākos", this);
    m_older->setObjectName("btSenakie");
    // Both buttons stay disabled until showResults or currentChanged finds something for them to
    // act on.
    m_older->setEnabled(false);
    connect(m_older, &QPushButton::clicked, this, &TMeklesana::SearchOlderRecords);
    m_open = new QPushButton("Atvērt", this);
    m_open->setObjectName("btAtvert");
    m_open->setEnabled(false);
    connect(m_open, &QPushButton::clicked, this, [this] { OpenCurrent(); });
    auto* close = new QPushButton("Aizvērt", this);
    close->setObjectName("btAizvert");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_older);
    bottom->addWidget(m_open);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The default size is set first so that the restored placement is applied over it.
    resize(1100, 520);
    widgets::RestoreWindowPlacement(*this, true);
}

// Bumping m_search makes the number held by any queued stepOlder stale, so that step returns at
// its first check.
void TMeklesana::hideEvent(QHideEvent* event) {
    // A closed window searches no further.
    ++m_search;
    m_stepping = false;
    widgets::SaveWindowPlacement(*this, true);
    QWidget::hideEvent(event);
}

// Return and keypad Enter on the grid are consumed even when OpenCurrent returns false, so the
// table never handles them itself; all other events go to the base class.
bool TMeklesana::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenCurrent();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An admin gets all four kinds; otherwise each pair depends on its own view right, and the list is
// empty when the user has neither right.
std::vector<RecordKind> TMeklesana::VisibleKinds() const {
    const core::Session& s = m_app.session();
    std::vector<RecordKind> kinds;
    if (s.IsAdmin || s.RtServissSkatit()) {
        kinds.push_back(RecordKind::ServiceRequest);
        kinds.push_back(RecordKind::ServiceSheet);
    }
    if (s.IsAdmin || s.RtRealizSkatit()) {
        kinds.push_back(RecordKind::SalesRequest);
        kinds.push_back(RecordKind::SalesSheet);
    }
    return kinds;
}

void TMeklesana::Search(const QString& text) {
    // The trimmed text is put back into the box, so the box shows exactly what was searched for.
    m_text->setText(text.trimmed());
    runSearch();
}

void TMeklesana::runSearch() {
    // Starting a new generation drops any stepping of the previous search, and clearing m_results
    // lets the early returns show an empty grid.
    ++m_search;
    m_stepping = false;
    m_query = ParseSearchText(m_text->text());
    m_results = {};
    if (m_query.empty()) {
        showResults();
        m_status->setText("Ierakstiet, ko meklēt.");
        m_text->setFocus();
        return;
    }
    const std::vector<RecordKind> kinds = VisibleKinds();
    if (kinds.empty()) {
        showResults();
        m_status->setText("Jums nav tiesību skatīt pieteikumus.");
        return;
    }
    // Newest first: a step reads each kind's newest records and its hits are
    // shown at once; more steps go older while no page is full, for a moment
    // only, adding theirs.
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    // The results are read into a local and moved into m_results only when the call completed.
    SearchResults results;
    if (!widgets::TryDataAction(this, [&] {
            results = RunSearch(m_app.Database(), m_query, kinds, kSearchPageSize, m_stepRows);
        }))
        return;
    m_results = std::move(results);
    showResults();
    // The start time was taken before the first read, so that read's time counts against the
    // stepping budget.
    stepOlderLater(started);
}

void TMeklesana::SearchOlderRecords() {
    // Does nothing when there is nothing older or a search is already stepping. Otherwise it
    // starts a new generation and a fresh start time, so the budget runs from the click.
    // m_stepping is set first because stepOlder returns at once without it.
    if (!m_results.canGoOlder() || m_stepping) return;
    m_stepping = true;
    stepOlder(++m_search, QDateTime::currentMSecsSinceEpoch());
}

void TMeklesana::stepOlderLater(qint64 started) {
    // Stepping goes on only while older records remain and the budget lasts. For example, with a
    // 300 ms budget, a step that ends 120 ms after `started` queues another one; after 310 ms the
    // stepping stops.
    m_stepping =
        m_results.canGoOlder() && QDateTime::currentMSecsSinceEpoch() - started < m_budgetMs;
    // The "older" button is enabled only once stepping has stopped with older records still left,
    // so a second stepping cannot run beside the first.
    m_older->setEnabled(m_results.canGoOlder() && !m_stepping);
    if (!m_stepping) return;
    const quint64 search = m_search;
    // A zero-delay shot lets the event loop paint the hits and handle input before the next step
    // runs. The captured number lets a newer search cancel this step, and with `this` as context
    // the shot is dropped if the window is destroyed.
    QTimer::singleShot(0, this, [this, search, started] { stepOlder(search, started); });
}

void TMeklesana::stepOlder(quint64 search, qint64 started) {
    if (search != m_search || !m_stepping) return;
    // The step works on a copy, so a SearchOlder that fails leaves the shown results untouched.
    SearchResults results = m_results;
    if (!widgets::TryDataAction(this, [&] {
            SearchOlder(m_app.Database(), m_query, results, kSearchPageSize, m_stepRows);
        })) {
        m_stepping = false;
        m_older->setEnabled(m_results.canGoOlder());
        return;
    }
    // A search started meanwhile (from a dialog's event loop) has its own results.
    if (search != m_search) return;
    m_results = std::move(results);
    showResults(true);
    stepOlderLater(started);
}

void TMeklesana::showResults(bool added) {
    // Hits a later step adds keep the line the user is on, and the focus
    // where it is.
    const int was = m_grid->currentRow();
    // The current line's kind and key are remembered only for added hits; a fresh search always
    // lands on the first row.
    std::optional<std::pair<RecordKind, int>> current;
    if (added && was >= 0 && was < int(m_shown.size())) current = m_shown[size_t(was)];
    // Signals are blocked while the grid is rebuilt, so currentChanged runs once, explicitly, at
    // the end rather than for every cleared or set cell.
    const QSignalBlocker block(m_grid);
    m_grid->clearContents();
    m_grid->setRowCount(int(m_results.hits.size()));
    m_shown.clear();
    int row = 0;
    for (int r = 0; r < int(m_results.hits.size()); ++r) {
        const SearchHit& h = m_results.hits[size_t(r)];
        m_shown.emplace_back(h.kind, h.isn);
        // The remembered line is found again by kind and key, not by row number; if it has gone,
        // the row stays 0.
        if (current && m_shown.back() == *current) row = r;
        const QString values[] = {KindName(h.kind), h.date.toString("dd.MM.yyyy"), h.number,
                                  h.client, h.address, h.person, h.text};
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem* item = cell(values[c]);
            // Kinds that have no navigation call are greyed out, but they can still be selected.
            if (!canOpen(h.kind)) item->setForeground(Qt::gray);
            m_grid->setItem(r, c, item);
        }
    }
    m_older->setEnabled(m_results.canGoOlder());
    QString status;
    if (m_results.hits.empty()) {
        status = m_query.empty() ? QString() : QStringLiteral("Nekas nav atrasts.");
    } else {
        status = "Atrasti " + countText(int(m_results.hits.size())) + ".";
    }
    // The date it has searched back to is shown while older records can still be searched. When
    // the search cannot go older but some kind has more than a page, the user is told to narrow
    // the text instead.
    if (m_results.canGoOlder())
        status += QStringLiteral(" Meklēts ierakstos kopš %1; senākos meklē \"Meklēt senākos\".")
                      .arg(m_results.searchedFrom().toString("dd.MM.yyyy"));
    else if (m_results.anyMore())
        status += QStringLiteral(" Katram veidam rādīti %1 jaunākie; precizējiet meklējamo tekstu, "
                                 "lai redzētu vecākus.")
                      .arg(kSearchPageSize);
    // Trimmed because, with no hits and an empty query, the appended sentence would start with a
    // blank.
    m_status->setText(status.trimmed());
    if (m_results.hits.empty()) {
        m_open->setEnabled(false);
        return;
    }
    // Added hits keep the user's column; currentColumn() is -1 when no cell is current, hence the
    // max with 0.
    m_grid->setCurrentCell(row, added ? std::max(m_grid->currentColumn(), 0) : 0);
    currentChanged();
    // The focus moves to the grid only for a fresh search, so later steps never pull it away from
    // where the user is.
    if (!added) m_grid->setFocus();
}

// A kind can be opened only when its Navigation member tests true. The final return covers values
// outside the enumeration.
bool TMeklesana::canOpen(RecordKind kind) const {
    switch (kind) {
        case RecordKind::ServiceRequest: return bool(m_navigation.serviceRequest);
        case RecordKind::ServiceSheet: return bool(m_navigation.serviceSheet);
        case RecordKind::SalesRequest: return bool(m_navigation.salesRequest);
        case RecordKind::SalesSheet: return bool(m_navigation.salesSheet);
    }
    return false;
}

void TMeklesana::currentChanged() {
    const int row = m_grid->currentRow();
    const bool valid = row >= 0 && row < int(m_results.hits.size());
    const bool openable = valid && canOpen(m_results.hits[size_t(row)].kind);
    m_open->setEnabled(openable);
    m_open->setToolTip(valid && !openable ? "Šī veida ierakstus no šejienes vēl nevar atvērt"
                                          : QString());
}

bool TMeklesana::OpenCurrent() {
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_results.hits.size())) return false;
    // The hit is copied, so anything the navigation call does to m_results cannot change the
    // record being opened.
    const SearchHit hit = m_results.hits[size_t(row)];
    if (!canOpen(hit.kind)) {
        m_status->setText(KindName(hit.kind) + ": šī veida ierakstus no šejienes vēl nevar atvērt.");
        return false;
    }
    switch (hit.kind) {
        case RecordKind::ServiceRequest: m_navigation.serviceRequest(hit.isn); break;
        case RecordKind::ServiceSheet: m_navigation.serviceSheet(hit.isn); break;
        case RecordKind::SalesRequest: m_navigation.salesRequest(hit.isn); break;
        case RecordKind::SalesSheet: m_navigation.salesSheet(hit.isn); break;
    }
    return true;
}

// Only checks that the text is not empty before emitting; the text is not parsed or searched here.
void TMeklesana::ShowCoverageCard() {
    const QString text = m_text->text().trimmed();
    if (text.isEmpty()) {
        m_status->setText("Ierakstiet S/N, klienta nosaukumu vai tālruni.");
        m_text->setFocus();
        return;
    }
    emit CoverageCardRequested(text);
}

}  // namespace dx::search
