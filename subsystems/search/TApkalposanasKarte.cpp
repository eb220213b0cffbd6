/*
 * Implements a service coverage card window. For text found by a search it lists the matching
 * clients, then shows the chosen client's contracts, equipment, open service requests and recent
 * visits. ShowFor checks the view right, finds the matches and fills the client combo; ShowClient
 * reads one client's card and fill() writes it into the labels and tables. Two members hold the
 * shared state: m_matches keeps the combo's order and m_card keeps the table rows, so row and
 * index numbers map straight into them. Window placement is restored when the window is built and
 * saved each time it hides.
 */
#include "search/TApkalposanasKarte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/TData.h"
#include "kit/Navigation.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/WindowSettings.h"

namespace dx::search {

namespace {

// Cell backgrounds for a date still in force and for one that has passed.
const QColor kInForce(200, 240, 200);
const QColor kEnded(245, 215, 215);

// An invalid date shows as empty text.
QString dateText(const QDate& d) { return d.isValid() ? d.toString("dd.MM.yyyy") : QString(); }

// Yields "no A līdz B" with both dates, "no A" or "līdz B" with one, and empty text with neither.
QString periodText(const QDate& from, const QDate& to) {
    if (!from.isValid() && !to.isValid()) return {};
    QString t;
    if (from.isValid()) t = "no " + dateText(from);
    if (to.isValid()) t += (t.isEmpty() ? "" : " ") + QStringLiteral("līdz ") + dateText(to);
    return t;
}

// Cells can be selected but not edited; an invalid colour leaves the default background.
QTableWidgetItem* cell(const QString& text, const QColor& colour = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (colour.isValid()) item->setBackground(colour);
    return item;
}

// Starts with no rows and one column per title; rows are added in fill().
QTableWidget* table(QWidget* parent, const QString& name, const QStringList& titles) {
    auto* t = new QTableWidget(0, int(titles.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(titles);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QGroupBox* group(QWidget* parent, const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(content);
    return box;
}

}  // namespace

TApkalposanasKarte::TApkalposanasKarte(core::TData& app, kit::Navigation& navigation,
                                       QWidget* parent)
    : QWidget(parent), m_app(app), m_navigation(navigation) {
    setObjectName("TApkalposanasKarte");
    setWindowFlag(Qt::Window);
    setWindowTitle("Apkalpošanas karte");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Klients:", this));
    m_clients = new QComboBox(this);
    m_clients->setObjectName("cmbKlients");
    m_clients->setMinimumWidth(420);
    top->addWidget(m_clients, 1);
    m_clientCard = new QPushButton("Klienta kartīte", this);
    m_clientCard->setObjectName("btKlientaKartite");
    top->addWidget(m_clientCard);
    layout->addLayout(top);
    // The combo items were added in m_matches order, so the index picks the matching client; the
    // bounds check covers an empty combo.
    connect(m_clients, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(m_matches.size())) ShowClient(m_matches[size_t(index)].client);
    });
    connect(m_clientCard, &QPushButton::clicked, this, [this] {
        // Opens the client card only when the navigation provides one and the client key is above
        // 1, the same condition fill() uses to enable the button.
        if (m_navigation.clientCard && m_card.client.isn > 1) m_navigation.clientCard(m_card.client.isn);
    });

    auto* form = new QFormLayout;
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    m_name = label("lblNosaukums");
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_address = label("lblAdrese");
    m_telephone = label("lblTalrunis");
    m_contract = label("lblLigums");
    m_otherContracts = label("lblCitiLigumi");
    form->addRow("Nosaukums:", m_name);
    form->addRow("Adrese:", m_address);
    form->addRow("Tālrunis:", m_telephone);
    form->addRow("Līgums:", m_contract);
    form->addRow("Apkalpošana:", m_otherContracts);
    layout->addLayout(form);

    m_items = table(this, "gridIekartas",
                    {"Prece", "S/N", "Garantija līdz", "Līguma tips", "Līgums līdz"});
    m_requests = table(this, "gridPieteikumi",
                       {"Datums", "Numurs", "Statuss", "Izpildītājs", "Plānots", "Apraksts"});
    m_visits = table(this, "gridApmeklejumi", {"Datums", "Laiks", "Izpildītājs", "Apraksts"});
    // Only the leading columns get widths; the last column of each table stretches.
    const int itemWidths[] = {240, 140, 100, 200};
    for (int c = 0; c < 4; ++c) m_items->setColumnWidth(c, itemWidths[c]);
    const int requestWidths[] = {80, 70, 170, 140, 80};
    for (int c = 0; c < 5; ++c) m_requests->setColumnWidth(c, requestWidths[c]);
    const int visitWidths[] = {80, 90, 140};
    for (int c = 0; c < 3; ++c) m_visits->setColumnWidth(c, visitWidths[c]);
    layout->addWidget(group(this, "Iekārtas", m_items), 3);
    layout->addWidget(group(this, "Atvērtie servisa pieteikumi", m_requests), 2);
    layout->addWidget(group(this, "Pēdējie apmeklējumi", m_visits), 2);
    // The filter makes Return and Enter in these two tables open the current row.
    for (QTableWidget* t : {m_requests, m_visits}) t->installEventFilter(this);
    connect(m_requests, &QTableWidget::cellDoubleClicked, this, [this] { openRequest(); });
    connect(m_visits, &QTableWidget::cellDoubleClicked, this, [this] { openVisit(); });

    auto* bottom = new QHBoxLayout;
    auto* close = new QPushButton("Aizvērt", this);
    close->setObjectName("btAizvert");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    resize(900, 720);
    // Runs after the default resize, so a saved placement replaces the 900 by 720 size.
    widgets::RestoreWindowPlacement(*this, true);
}

void TApkalposanasKarte::hideEvent(QHideEvent* event) {
    widgets::SaveWindowPlacement(*this, true);
    QWidget::hideEvent(event);
}

bool TApkalposanasKarte::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_requests) openRequest();
            if (watched == m_visits) openVisit();
            // Return is consumed for both watched tables, whether or not a row was opened.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TApkalposanasKarte::mayView() const {
    const core::Session& s = m_app.session();
    // Administrators may always view; everyone else needs the service view right.
    return s.IsAdmin || s.RtServissSkatit();
}

bool TApkalposanasKarte::ShowFor(const QString& text) {
    if (!mayView()) {
        widgets::Dialogs::error(this, "Jums nav tiesību skatīt servisa pieteikumus.");
        return false;
    }
    std::vector<CoverageMatch> matches;
    // If the lookup fails, false is returned and the card keeps showing what it showed before.
    if (!widgets::TryDataAction(this, [&] { matches = FindCoverageClients(m_app.Database(), text); }))
        return false;
    if (matches.empty()) {
        widgets::Dialogs::information(
            this, "Nav atrasts neviens klients, iekārta ar S/N vai tālrunis \"" + text.trimmed() + "\".");
        return false;
    }
    // Matches are replaced only after a non-empty result, so a search that finds nothing leaves
    // the current card unchanged.
    m_matches = std::move(matches);
    {
        // The combo's signals stay blocked while it is rebuilt.
        const QSignalBlocker block(m_clients);
        m_clients->clear();
        for (const CoverageMatch& m : m_matches) {
            // Items read "name  [how matched: detail]", and the detail part is left out when it is
            // blank.
            QString item = m.name + "  [" + MatchedByName(m.by);
            if (!m.detail.trimmed().isEmpty()) item += ": " + m.detail.trimmed();
            m_clients->addItem(item + "]", m.client);
        }
        m_clients->setCurrentIndex(0);
    }
    // The first match is shown, and true tells the caller to open the window.
    ShowClient(m_matches.front().client);
    return true;
}

void TApkalposanasKarte::ShowClient(int client) {
    CoverageCard card;
    // On a read failure m_card and the display stay as they were.
    if (!widgets::TryDataAction(
            this, [&] { card = ReadCoverageCard(m_app.Database(), client, util::Clock::today()); }))
        return;
    m_card = std::move(card);
    // Keeps the combo in step when a client is shown by something other than a combo choice; the
    // blocker stops that change from being handled again.
    const int index = m_clients->findData(client);
    if (index >= 0 && index != m_clients->currentIndex()) {
        const QSignalBlocker block(m_clients);
        m_clients->setCurrentIndex(index);
    }
    fill();
}

void TApkalposanasKarte::fill() {
    const CoverageClient& c = m_card.client;
    const QDate today = util::Clock::today();
    m_name->setText(c.name);
    m_address->setText(c.address);
    m_telephone->setText(c.telephone);

    QString contract = c.contract;
    // With a contract "X", number "12" and both dates, the text becomes "X, Nr. 12, no A līdz B",
    // with " (beidzies)" added once the end has passed; with nothing at all the label shows "nav".
    if (!c.contractNumber.isEmpty()) contract += (contract.isEmpty() ? "Nr. " : ", Nr. ") + c.contractNumber;
    const QString period = periodText(c.contractFrom, c.contractTo);
    if (!period.isEmpty()) contract += (contract.isEmpty() ? "" : ", ") + period;
    if (c.contractTo.isValid() && c.contractTo < today) contract += " (beidzies)";
    m_contract->setText(contract.isEmpty() ? "nav" : contract);
    QStringList others;
    if (const QString p = periodText(c.serviceFrom, c.serviceTo); !p.isEmpty())
        others << "apkalpošanas līgums " + p;
    if (const QString p = periodText(c.maintenanceFrom, c.maintenanceTo); !p.isEmpty())
        others << "uzturēšanas līgums " + p;
    m_otherContracts->setText(others.isEmpty() ? "nav" : others.join("; "));
    // Enabled under the same condition the button's handler checks.
    m_clientCard->setEnabled(bool(m_navigation.clientCard) && c.isn > 1);

    // Setting the row count first and then every cell replaces all rows from the previous client.
    m_items->setRowCount(int(m_card.items.size()));
    for (int r = 0; r < int(m_card.items.size()); ++r) {
        const CoverageItem& i = m_card.items[size_t(r)];
        m_items->setItem(r, 0, cell(i.goods));
        m_items->setItem(r, 1, cell(i.serial));
        m_items->setItem(r, 2,
                         cell(dateText(i.warrantyEnd),
                              i.warrantyEnd.isValid() ? (i.underWarranty ? kInForce : kEnded) : QColor()));
        // Items without a contract show blank contract cells with no colour.
        const QColor contractColour = i.contract ? (i.underContract ? kInForce : kEnded) : QColor();
        m_items->setItem(r, 3, cell(i.contract ? i.contractType : QString(), contractColour));
        m_items->setItem(r, 4, cell(i.contract ? dateText(i.contractEnd) : QString(), contractColour));
    }

    m_requests->setRowCount(int(m_card.requests.size()));
    for (int r = 0; r < int(m_card.requests.size()); ++r) {
        const CoverageRequest& q = m_card.requests[size_t(r)];
        const QString values[] = {dateText(q.date), q.number, q.status, q.executor,
                                  dateText(q.planned), q.text};
        for (int col = 0; col < 6; ++col) m_requests->setItem(r, col, cell(values[col]));
    }

    m_visits->setRowCount(int(m_card.visits.size()));
    for (int r = 0; r < int(m_card.visits.size()); ++r) {
        const CoverageVisit& v = m_card.visits[size_t(r)];
        // Shows "start-end" unless both are empty, so a visit with only a start shows "10:00-".
        const QString time = v.start.isEmpty() && v.end.isEmpty() ? QString() : v.start + "-" + v.end;
        const QString values[] = {dateText(v.date), time, v.executor, v.text};
        for (int col = 0; col < 4; ++col) m_visits->setItem(r, col, cell(values[col]));
    }
    // Making the first row current lets Return open it without a click first.
    for (QTableWidget* t : {m_items, m_requests, m_visits})
        if (t->rowCount() > 0) t->setCurrentCell(0, 0);
}

void TApkalposanasKarte::openRequest() {
    const int row = m_requests->currentRow();
    // currentRow is -1 in an empty table, and the bounds check also covers a navigation with no
    // service request handler.
    if (row < 0 || row >= int(m_card.requests.size()) || !m_navigation.serviceRequest) return;
    m_navigation.serviceRequest(m_card.requests[size_t(row)].isn);
}

void TApkalposanasKarte::openVisit() {
    const int row = m_visits->currentRow();
    // Rows were filled in m_card.visits order, so the row picks the visit to open.
    if (row < 0 || row >= int(m_card.visits.size()) || !m_navigation.serviceSheet) return;
    m_navigation.serviceSheet(m_card.visits[size_t(row)].isn);
}

}  // namespace dx::search
