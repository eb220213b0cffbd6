#pragma once

#include <QWidget>

#include "planning/logic/CalendarPlan.h"

class QDateEdit;
class QTableWidget;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::planning {

/// "Kalendārā plānošana": one agent's day in half-hour rows from 07:00 to
/// 22:00 with the service and sales requests planned for it; a service
/// request's block reaches over the rows its planned duration covers. A
/// double-click on a block's first row opens the request. Reads only. The
/// day and agent are kept in the settings section "KalendaraPlanosana".
class TKalendaraPlanosanaForm : public QWidget {
    Q_OBJECT
public:
    TKalendaraPlanosanaForm(core::TData& app, const kit::Navigation& navigation,
                            QWidget* parent = nullptr);
    ~TKalendaraPlanosanaForm() override;

    /// Reads the chosen agent's day again.
    void Refresh();
    const PlanDay& Day() const { return m_day; }
    /// A double-click on row `row`'s block.
    void OpenRow(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SaveChoices() const;

    core::TData& m_app;
    const kit::Navigation& m_navigation;
    QDateEdit* m_date = nullptr;
    widgets::DbLookupBox* m_agent = nullptr;
    QTableWidget* m_grid = nullptr;
    PlanDay m_day;
};

}  // namespace dx::planning
