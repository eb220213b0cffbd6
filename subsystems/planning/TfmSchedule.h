#pragma once

#include <QWidget>
#include <vector>

#include "planning/logic/TimeTable.h"

class QLabel;
class QTableWidget;
class QTimer;

namespace dx::core {
class TData;
}

namespace dx::planning {

/// "Laika tabula": for today, a line per agent with a user account: in the
/// office, the half-hour slot of the announced return (green, yellow when
/// due within 15 minutes, red when overdue), "Nebūs" and the vacation date;
/// below, the requests the chosen agent has gone to ("Izbraucis pie:").
/// Reads again on showing, on "Atjaunot", every minute while shown (the
/// colours follow the clock) and when the main window records a mark.
class TfmSchedule : public QWidget {
    Q_OBJECT
public:
    explicit TfmSchedule(core::TData& app, QWidget* parent = nullptr);

    /// Reads the agents' lines again, keeping the chosen agent.
    void Refresh();
    const std::vector<AgentTime>& Lines() const { return m_lines; }
    QString DriveToText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateDriveTo();

    core::TData& m_app;
    QTableWidget* m_grid = nullptr;
    QLabel* m_driveTo = nullptr;
    QTimer* m_timer = nullptr;
    std::vector<AgentTime> m_lines;
};

}  // namespace dx::planning
