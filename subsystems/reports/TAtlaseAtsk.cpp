/*
 * Implements the selection builder: one tab per list page, each a checkable table of keys and
 * names read from the database when the page is first opened, plus a page of contract kind boxes.
 * A caller shows the pages it needs with ShowPages and then runs the dialog. When the dialog is
 * shown, the first visible page opens; when it closes through done, each visible page's ticked
 * rows are collected into the outputs by page and every tab is hidden again. Each list page keeps
 * its ticked rows in the order they were ticked, driven only by the check state of column 0, so
 * double clicks, reversal, subgroup marking and quick search all go through SetChosen.
 */
#include "reports/TAtlaseAtsk.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::reports {

// --- One list page -----------------------------------------------------------

SelectionListPage::SelectionListPage(db::Database& db, const PageSetup& setup, QWidget* parent)
    : QWidget(parent), m_db(db), m_setup(setup) {
    setObjectName(setup.objectName);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // The search box exists only for pages with a search mode; otherwise QuickSearchKey returns at
    // once because m_search is unset.
    if (setup.search != QuickSearch::None) {
        top->addWidget(new QLabel(setup.searchCaption, this));
        m_search = new QLineEdit(this);
        m_search->setObjectName("sh" + setup.objectName);
        // The filter lets Enter in the search box tick the found row.
        m_search->installEventFilter(this);
        connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
            // A null QChar appends nothing, so the search uses the edit's whole text; emptying the
            // box leaves the current row where it is.
            if (!text.isEmpty()) QuickSearchKey(QChar());
        });
        top->addWidget(m_search, 1);
    } else {
        top->addStretch(1);
    }
    auto* reverse = new QPushButton("Reverss", this);
    reverse->setObjectName("Reverss" + setup.objectName);
    reverse->setToolTip("Reverss");
    connect(reverse, &QPushButton::clicked, this, [this] { Reverse(); });
    top->addWidget(reverse);
    layout->addLayout(top);

    const bool goods = setup.page == SelectionPage::Goods;
    m_grid = new QTableWidget(this);
    m_grid->setObjectName("grid" + setup.objectName);
    // Goods pages add the article as a middle column; on every page the check mark stays in column
    // 0.
    m_grid->setColumnCount(goods ? 3 : 2);
    m_grid->setHorizontalHeaderLabels(goods ? QStringList{"", "Artikuls", "Preču saraksts"}
                                            : QStringList{"", "Nosaukums"});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Only changes to the mark column count, and none while Fill builds the items.
        if (m_filling || item->column() != 0) return;
        const int row = item->row();
        const bool chosen = item->checkState() == Qt::Checked;
        const auto at = std::find(m_order.begin(), m_order.end(), row);
        // m_order keeps rows in ticking order without duplicates: ticking rows 5 and then 2 gives
        // {5, 2}, and unticking 5 leaves {2}.
        if (chosen && at == m_order.end()) m_order.push_back(row);
        if (!chosen && at != m_order.end()) m_order.erase(at);
    });
    // A double click or the space bar marks the row.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { SetChosen(row, !IsChosen(row)); });
    // The context menu is offered only when the page names a subgroup table.
    if (!setup.subgroupTable.isEmpty()) {
        m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* menu = new QMenu(this);
        QAction* sub = menu->addAction("Iezīmēt apakšgrupas");
        sub->setObjectName("Iezmtapakgrupas1");
        connect(sub, &QAction::triggered, this, [this] { ChooseSubgroups(); });
        connect(m_grid, &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint& at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    }
    layout->addWidget(m_grid, 1);
}

bool SelectionListPage::Open() {
    if (m_open) return true;
    // The articles are cleared before the read refills them through the pointer, so a retry after
    // a failed read keeps none from before.
    const bool read = widgets::TryDataAction(this, [&] {
        m_articles.clear();
        m_rows = ReadPageRows(m_db, m_setup, &m_articles);
    });
    // A failed read leaves the page closed, so the next Open reads again.
    if (!read) return false;
    m_open = true;
    // Fill runs once per page, because Open returns early once m_open is set.
    Fill();
    return true;
}

void SelectionListPage::Fill() {
    m_filling = true;
    m_grid->setRowCount(int(m_rows.size()));
    const bool goods = m_setup.page == SelectionPage::Goods;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        auto* mark = new QTableWidgetItem;
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        mark->setCheckState(Qt::Unchecked);
        m_grid->setItem(i, 0, mark);
        // An article is found by row index; a row beyond the article list gets an empty cell.
        if (goods)
            m_grid->setItem(i, 1,
                            new QTableWidgetItem(i < int(m_articles.size()) ? m_articles[i].value(0)
                                                                            : QString()));
        m_grid->setItem(i, goods ? 2 : 1, new QTableWidgetItem(m_rows[i].name));
    }
    // m_filling is cleared only after every item exists, so the itemChanged handler skipped all
    // the unchecked marks set above.
    m_filling = false;
    // Column 1 holds the article on goods pages and the name on the others.
    if (!m_rows.empty()) m_grid->setCurrentCell(0, 1);
}

Collected SelectionListPage::Collect() const {
    Collected c = CollectSelection(m_rows, m_order, m_setup.quoted, m_open);
    return c;
}

bool SelectionListPage::IsChosen(int row) const {
    // This is a linear search over the ticked rows; Reverse calls it once for each row.
    return std::find(m_order.begin(), m_order.end(), row) != m_order.end();
}

void SelectionListPage::SetChosen(int row, bool chosen) {
    if (row < 0 || row >= RowCount()) return;
    // Only the check state changes here; the itemChanged handler then updates m_order.
    m_grid->item(row, 0)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
}

void SelectionListPage::Reverse() {
    if (!m_open) {
        // An unopened page has no rows, so a warning is shown instead.
        widgets::Dialogs::warning(this, "Reversa funkciju nevaru veikt !!!");
        return;
    }
    const int current = CurrentRow();
    // Every row flips: with rows 0 to 3 and only 1 ticked, the result ticks 0, 2 and 3, and
    // m_order becomes {0, 2, 3}.
    for (int i = 0; i < RowCount(); ++i) SetChosen(i, !IsChosen(i));
    GoTo(current);
}

void SelectionListPage::ClearChoice() {
    // m_order is copied first because each SetChosen erases from it through itemChanged, which
    // would break a loop over m_order itself.
    for (int row : std::vector<int>(m_order)) SetChosen(row, false);
}

int SelectionListPage::CurrentRow() const { return m_grid->currentRow(); }

void SelectionListPage::GoTo(int row) {
    if (row < 0 || row >= RowCount()) return;
    // The last column is made current and the row is scrolled into view; out-of-range rows, such
    // as -1 from a failed search, are ignored.
    m_grid->setCurrentCell(row, m_grid->columnCount() - 1);
    m_grid->scrollToItem(m_grid->item(row, 0));
}

void SelectionListPage::ChooseSubgroups() {
    const int current = CurrentRow();
    // With no current row there is no group to expand.
    if (current < 0) return;
    QStringList keys;
    if (!widgets::TryDataAction(this, [&] {
            keys = SubgroupKeys(m_db, m_setup.subgroupTable, m_rows[current].key);
        }))
        return;
    // Every row whose key matches a returned key is ticked; rows that are already ticked stay
    // ticked.
    for (const QString& key : keys)
        for (int i = 0; i < RowCount(); ++i)
            if (m_rows[i].key == key) SetChosen(i, true);
}

void SelectionListPage::QuickSearchKey(QChar typed) {
    if (!m_search) return;
    // The typed character, when one is given, is appended to the edit's text.
    const QString text = m_search->text() + (typed.isNull() ? QString() : QString(typed));
    int row = -1;
    switch (m_setup.search) {
        case QuickSearch::None:
            return;
        case QuickSearch::Prefix:
        case QuickSearch::PrefixAnyCase:
            // The last argument is true only in the Prefix mode.
            row = FindPrefix(m_rows, text, m_setup.search == QuickSearch::Prefix);
            break;
        case QuickSearch::Goods:
            row = FindGoods(m_rows, m_articles, text);
            break;
        case QuickSearch::WholeValue:
            for (int i = 0; i < RowCount() && row < 0; ++i)
                if (m_rows[i].name.compare(text, Qt::CaseInsensitive) == 0) row = i;
            break;
    }
    // No match gives -1, which GoTo ignores.
    GoTo(row);
}

void SelectionListPage::QuickSearchEnter() {
    // Focus moves to the grid and the found row is ticked.
    m_grid->setFocus();
    const int row = CurrentRow();
    if (row >= 0) SetChosen(row, true);
}

bool SelectionListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QuickSearchEnter();
            // Returning true consumes the key, so neither the line edit nor the dialog handles it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- The builder ---------------------------------------------------------------

TAtlaseAtsk::TAtlaseAtsk(db::Database& db, bool pelnaks, QWidget* parent)
    : QDialog(parent), m_db(db), m_pelnaks(pelnaks) {
    setObjectName("TAtlaseAtsk");
    setWindowTitle("Atlases/Kārtošanas izteiksme");
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("PageControl1");
    // Pages are added in SelectionPageSetups order, so a page's index in m_pages is also its tab
    // index; ShowPages, showEvent and FormClose rely on int(SelectionPage) matching that index.
    for (const PageSetup& setup : SelectionPageSetups()) {
        auto* page = new SelectionListPage(db, setup, m_tabs);
        m_pages.push_back(page);
        m_tabs->addTab(page, setup.caption);
    }
    // Switching tabs opens the page on first use and starts a fresh quick search.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index < 0 || index >= int(m_pages.size())) return;
        SelectionListPage* page = m_pages[index];
        page->Open();
        if (page->SearchEdit()) {
            page->SearchEdit()->clear();
            page->SearchEdit()->setFocus();
        }
    });

    // The contract page comes after every list page, so its tab index is never a list page index.
    m_contractPage = new QWidget(m_tabs);
    m_contractPage->setObjectName("LigumaVeids");
    auto* contracts = new QVBoxLayout(m_contractPage);
    for (const auto& [name, caption] : std::vector<std::pair<QString, QString>>{
             {"chbApk_dat", "Apkalpe(datori)"},
             {"chbApk_kases", "Apkalpe(kases)"},
             {"chbApk_prog", "Apkalpe(programmas)"},
             {"chbUzt_dat", "Uzturēšana(datori)"},
             {"chbUzt_kases", "Uzturēšana(kases)"},
             {"chbUzt_prog", "Uzturēšana(programmas)"},
             {"chbSpec", "Speciālie līgumi"}}) {
        auto* box = new QCheckBox(caption, m_contractPage);
        box->setObjectName(name);
        contracts->addWidget(box);
    }
    auto* side = new QGroupBox("Pircējs vai piegādātājs", m_contractPage);
    auto* sideLayout = new QVBoxLayout(side);
    for (const auto& [name, caption] : std::vector<std::pair<QString, QString>>{
             {"chbPiegadatajs", "Piegādātājs"}, {"chbPircejs", "Pircējs"}}) {
        auto* box = new QCheckBox(caption, side);
        box->setObjectName(name);
        sideLayout->addWidget(box);
    }
    contracts->addWidget(side);
    contracts->addStretch(1);
    m_tabs->addTab(m_contractPage, "Līguma veids");
    // Every tab starts hidden; ShowPages reveals the ones a report needs.
    for (int i = 0; i < m_tabs->count(); ++i) m_tabs->setTabVisible(i, false);
    layout->addWidget(m_tabs, 1);

    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton("&Aizvērt", this);
    close->setObjectName("BitBtn1");
    // The close button accepts, and accepting goes through done, which collects the outputs.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* clearPage = new QPushButton("Atcelt šis lappuses atlasi", this);
    clearPage->setObjectName("BitBtn3");
    connect(clearPage, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    auto* clearAll = new QPushButton("Atcelt visas atlases", this);
    clearAll->setObjectName("BitBtn2");
    connect(clearAll, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    buttons->addWidget(close);
    buttons->addStretch(1);
    buttons->addWidget(clearPage);
    buttons->addWidget(clearAll);
    layout->addLayout(buttons);
    m_status = new QStatusBar(this);
    m_status->setObjectName("StatusBar1");
    m_statusText = new QLabel(m_status);
    m_status->addWidget(m_statusText, 1);
    // Two more empty sections fill out the status bar; only the first shows text.
    m_status->addWidget(new QLabel(m_status), 1);
    m_status->addWidget(new QLabel(m_status), 1);
    layout->addWidget(m_status);
}

QCheckBox* TAtlaseAtsk::ContractBox(const QString& objectName) const {
    // Gives null for an unknown name, which the client agents report treats as unticked.
    return m_contractPage->findChild<QCheckBox*>(objectName);
}

void TAtlaseAtsk::ShowPages(const std::vector<SelectionPage>& pages) {
    for (SelectionPage p : pages) {
        // Each page is added to the visible set; earlier calls stay in effect until the builder
        // closes.
        m_visible.insert(int(p));
        m_tabs->setTabVisible(int(p), true);
    }
}

bool TAtlaseAtsk::IsPageVisible(SelectionPage page) const {
    return m_visible.count(int(page)) > 0;
}

void TAtlaseAtsk::showEvent(QShowEvent* event) {
    // FormShow: the contract kinds are offered to the maker's own firm only.
    m_tabs->setTabVisible(m_tabs->indexOf(m_contractPage), m_pelnaks);
    // The first visible list page becomes current and is opened; if setCurrentIndex already opened
    // it through currentChanged, Open returns at once.
    for (int i = 0; i < int(m_pages.size()); ++i) {
        if (!m_visible.count(i)) continue;
        m_tabs->setCurrentIndex(i);
        m_pages[i]->Open();
        break;
    }
    QDialog::showEvent(event);
}

void TAtlaseAtsk::done(int result) {
    // FormClose runs for accept, reject and close alike, before the base class ends the dialog.
    FormClose();
    QDialog::done(result);
}

void TAtlaseAtsk::FormClose() {
    m_statusText->clear();
    for (int i = 0; i < int(m_pages.size()); ++i) {
        if (!m_visible.count(i)) continue;  // hidden pages keep their outputs
        // The status label shows each page's progress text while that page is collected.
        m_statusText->setText(m_pages[i]->Setup().progress);
        m_outputs.set(m_pages[i]->Setup().page, m_pages[i]->Collect());
    }
    m_statusText->clear();
    // Every tab is hidden and the visible set is emptied, so the next caller's ShowPages starts
    // from none.
    for (int i = 0; i < m_tabs->count(); ++i) m_tabs->setTabVisible(i, false);
    m_visible.clear();
}

void TAtlaseAtsk::BitBtn3Click() {
    const int index = m_tabs->currentIndex();
    // Only list pages can be cleared; the contract tab's index falls outside m_pages.
    if (index >= 0 && index < int(m_pages.size())) m_pages[index]->ClearChoice();
}

void TAtlaseAtsk::BitBtn2Click() {
    // Every list page is cleared, hidden ones too, while the contract boxes keep their state.
    for (SelectionListPage* page : m_pages) page->ClearChoice();
}

}  // namespace dx::reports
