/*
 * Connects a register page to its filter dialog and its ListQuery. Activation builds the filter
 * from the dialog's controls and refreshes. Showing and closing the window take back and keep the
 * query's order text. ReopenList passes OpenList a callback that puts the fragment into the query
 * and reopens the list.
 */
#include "kit/FilteredListPage.h"

#include "kit/FilterDialog.h"
#include "widgets/DbGrid.h"

namespace dx::kit {

void FilteredListPage::Activated() {
    // Build runs without showing the dialog, taking whatever the controls show now.
    ListFilter().Build();
    Refresh();
}

void FilteredListPage::WindowShown(bool active) {
    m_query.restoreOrder(StoredOrder());
    showOrder();
    if (active) Activated();
}

void FilteredListPage::WindowClosing() {
    // The order is kept before the edit is dropped. Restore then puts the controls back on their
    // stored choices.
    KeepOrder(m_query.orderText());
    CancelEditing();
    ListFilter().Restore();
}

bool FilteredListPage::RunListCommand(Command command) {
    if (command == Command::Filter) {
        if (ListFilter().Execute()) Refresh();
        return true;
    }
    if (command == Command::Refresh) {
        Refresh();
        return true;
    }
    return false;
}

bool FilteredListPage::ReopenList(QWidget* parent, data::Dataset& list,
                                  const std::function<void()>& afterOpen) {
    // OpenList may call this up to three times. Because afterOpen runs inside it, a DbError from
    // afterOpen counts as a refusal too.
    return ListFilter().OpenList(parent, [&](const data::SqlFragment& where) {
        m_query.setFilter(where);
        m_query.reopen(list);
        if (afterOpen) afterOpen();
    });
}

void FilteredListPage::SortBy(const QString& field) {
    // False means the field offers no order, and nothing changes.
    if (!m_query.sortBy(field)) return;
    showOrder();
    Refresh();
}

void FilteredListPage::showOrder() {
    // Does nothing until SetListGrid has been called.
    if (m_grid) m_grid->datasetModel()->setBoldTitle(m_query.orderField());
}

}  // namespace dx::kit
