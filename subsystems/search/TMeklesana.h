#pragma once

#include <QWidget>

#include "search/logic/Search.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::search {

/// "Meklēšana": the service and sales requests and execution sheets that
/// hold a typed text (descriptions, client names, addresses, contact
/// persons, telephones, numbers), by kind and newest first, a page of each
/// kind. Enter or a double-click on a line ("Atvērt") opens the record in
/// its window; "Apkalpošanas karte" opens the coverage card for the text
/// (a serial number, a client or a telephone number). The kinds shown are
/// those the user's rights let him see.
class TMeklesana : public QWidget {
    Q_OBJECT
public:
    TMeklesana(core::TData& app, kit::Navigation& navigation, QWidget* parent = nullptr);

    /// Puts `text` into the box and searches.
    void Search(const QString& text);
    /// "Meklēt senākos": goes on into the older records where the last
    /// search stopped without a full page.
    void SearchOlderRecords();
    /// Opens the record of the current line; false (saying why on the
    /// status line) when there is none or its window cannot be opened yet.
    bool OpenCurrent();
    /// Opens the coverage card for the box's text.
    void ShowCoverageCard();

    const SearchResults& Results() const { return m_results; }
    /// A search is still stepping into older records (each step's hits are
    /// shown as it ends; the event loop runs between the steps).
    bool Searching() const { return m_stepping; }
    /// How many of a kind's records one step reads (kSearchStepRows) and for
    /// how long a search goes on stepping (kSearchBudgetMs).
    void SetSteps(int rows, int budgetMs) {
        m_stepRows = rows;
        m_budgetMs = budgetMs;
    }
    /// The kinds this user may see.
    std::vector<RecordKind> VisibleKinds() const;

signals:
    /// "Apkalpošanas karte" with the text (the registration opens the card).
    void CoverageCardRequested(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void runSearch();
    // Goes on into older records while no page is full and the budget from
    // `started` lasts, one step per turn of the event loop, so that the hits
    // found so far are on screen meanwhile. A new search ends the old one.
    void stepOlderLater(qint64 started);
    void stepOlder(quint64 search, qint64 started);
    // Shows m_results; `added` when a later step added to the hits shown.
    void showResults(bool added = false);
    void currentChanged();
    // The navigation call that opens a record of the kind, or nothing.
    bool canOpen(RecordKind kind) const;

    core::TData& m_app;
    kit::Navigation& m_navigation;
    QLineEdit* m_text = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_older = nullptr;
    SearchQuery m_query;
    SearchResults m_results;
    std::vector<std::pair<RecordKind, int>> m_shown;  ///< each line's kind and key
    int m_stepRows = kSearchStepRows;
    int m_budgetMs = kSearchBudgetMs;
    quint64 m_search = 0;  ///< counts the searches: a step of an older one is dropped
    bool m_stepping = false;
};

}  // namespace dx::search
