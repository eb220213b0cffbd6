#pragma once

#include <functional>

#include "data/ListQuery.h"
#include "kit/RegisterPage.h"

namespace dx::widgets {
class DbGrid;
}

namespace dx::kit {

class FilterDialog;

/// A register page whose list is read through a filter dialog and a title
/// order: the filter is built and the list read when the page becomes
/// active, the order is taken back when the window is shown and kept when it
/// closes, and a title click sorts by the column's offered order (its title
/// shown bold).
class FilteredListPage : public RegisterPage {
public:
    /// The filter is built again and the list read.
    void Activated() override;
    /// Takes the remembered order; the active page also reads its list.
    void WindowShown(bool active) override;
    /// Keeps the order, drops an edit not saved and forgets choices the
    /// filter was narrowed to by other windows.
    void WindowClosing() override;

    /// Reads the list again with the filter's WHERE fragment and the order
    /// (a filter the database refuses gives way as FilterDialog::OpenList
    /// says).
    virtual void Refresh() = 0;
    /// A click on a column title: sorts by it when the list offers that.
    void SortBy(const QString& field);
    QString OrderText() const { return m_query.orderText(); }

protected:
    /// The order is kept in `keptOrder` (not owned) unless StoredOrder and
    /// KeepOrder say otherwise.
    explicit FilteredListPage(data::ListQuery query, QString* keptOrder = nullptr)
        : m_query(std::move(query)), m_keptOrder(keptOrder) {}
    /// The grid that shows the list (its title of the order in bold); set
    /// once it is made.
    void SetListGrid(widgets::DbGrid* grid) { m_grid = grid; }

    virtual FilterDialog& ListFilter() = 0;
    /// "At&lasīt" (the filter dialog, then the list read again) and
    /// "Atj&aunot"; false, doing nothing, for the other commands.
    bool RunListCommand(Command command);
    /// Reads `list` again through the filter (FilterDialog::OpenList, its
    /// messages to `parent`) with the query's order, back on its current
    /// row; `afterOpen` runs once it is open, as part of the same attempt.
    bool ReopenList(QWidget* parent, data::Dataset& list,
                    const std::function<void()>& afterOpen = {});
    /// The order remembered from the last opening, and remembering it.
    virtual QString StoredOrder() const { return m_keptOrder ? *m_keptOrder : QString(); }
    virtual void KeepOrder(const QString& order) {
        if (m_keptOrder) *m_keptOrder = order;
    }
    /// Drops an edit not saved (the window is closing).
    virtual void CancelEditing() = 0;

    data::ListQuery m_query;

private:
    void showOrder();

    widgets::DbGrid* m_grid = nullptr;
    QString* m_keptOrder;
};

}  // namespace dx::kit
