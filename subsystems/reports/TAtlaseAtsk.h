#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

#include "reports/logic/Selection.h"
#include "reports/logic/SelectionPages.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class QTableWidget;

namespace dx::db {
class Database;
}

namespace dx::reports {

/// One list page of the selection builder: a grid over the page's list
/// whose rows the user marks (a tick in the first column), "Reverss" and the
/// quick search. The list is read when the page is first shown.
class SelectionListPage : public QWidget {
    Q_OBJECT
public:
    SelectionListPage(db::Database& db, const PageSetup& setup, QWidget* parent = nullptr);

    const PageSetup& Setup() const { return m_setup; }
    /// Reads the list when it is not read yet (the page handlers' "open").
    bool Open();
    bool IsOpen() const { return m_open; }
    Collected Collect() const;
    void SetChosen(int row, bool chosen);
    bool IsChosen(int row) const;
    void Reverse();
    void ClearChoice();
    /// "Iezīmēt apakšgrupas": chooses every group below the current one.
    void ChooseSubgroups();
    /// One key typed into the quick search (Enter chooses the current row).
    void QuickSearchKey(QChar typed);
    void QuickSearchEnter();
    int RowCount() const { return int(m_rows.size()); }
    int CurrentRow() const;
    QTableWidget* Grid() const { return m_grid; }
    QLineEdit* SearchEdit() const { return m_search; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void GoTo(int row);

    db::Database& m_db;
    PageSetup m_setup;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_search = nullptr;
    std::vector<ListRow> m_rows;
    std::vector<QStringList> m_articles;  // the goods' article codes, per row
    std::vector<int> m_order;  // chosen rows in choosing order
    bool m_open = false;
    bool m_filling = false;
};

/// The selection builder "Atlases/Kārtošanas izteiksme": one instance for the
/// program's life, shared by the reports. A caller makes the pages it needs
/// visible (ShowPages) and shows it modally; when it closes, the visible
/// pages' choices become the outputs, and every page is hidden again.
class TAtlaseAtsk : public QDialog {
    Q_OBJECT
public:
    TAtlaseAtsk(db::Database& db, bool pelnaks, QWidget* parent = nullptr);

    void ShowPages(const std::vector<SelectionPage>& pages);
    const SelectionOutputs& Outputs() const { return m_outputs; }
    SelectionListPage* Page(SelectionPage page) const { return m_pages.at(int(page)); }
    /// The contract-kind check boxes (read by the clients-and-agents report).
    QCheckBox* ContractBox(const QString& objectName) const;
    bool IsPageVisible(SelectionPage page) const;

    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BitBtn3Click();  // "Atcelt šis lappuses atlasi"
    void BitBtn2Click();  // "Atcelt visas atlases"

    db::Database& m_db;
    bool m_pelnaks;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_contractPage = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_statusText = nullptr;
    std::vector<SelectionListPage*> m_pages;
    std::set<int> m_visible;
    SelectionOutputs m_outputs;
};

}  // namespace dx::reports
