#include "kit/FilteredListPage.h"

#include "kit/FilterDialog.h"
#include "widgets/DbGrid.h"

namespace dx::kit {

void FilteredListPage::Activated() {
    ListFilter().Build();
    Refresh();
}

void FilteredListPage::WindowShown(bool active) {
    m_query.restoreOrder(StoredOrder());
    showOrder();
    if (active) Activated();
}

void FilteredListPage::WindowClosing() {
    KeepOrder(m_query.orderText());
    CancelEditing();
    ListFilter().Restore();
}

void FilteredListPage::SortBy(const QString& field) {
    if (!m_query.sortBy(field)) return;
    showOrder();
    Refresh();
}

void FilteredListPage::showOrder() { m_grid.datasetModel()->setBoldTitle(m_query.orderField()); }

}  // namespace dx::kit
