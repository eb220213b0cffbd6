#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>
#include <vector>

namespace dx::db {
class Database;
}

namespace dx::planning {

/// A slot of the time table: nothing, the announced return (green), overdue
/// (red), or due within 15 minutes (yellow).
enum class SlotState { None = 0, Expected = 1, Overdue = 2, Soon = 3 };

/// The half-hour slots "08:30" ... "18:00".
inline constexpr int kSlotCount = 20;
/// The slot titles, "08:30" to "18:00".
QStringList SlotTitles();

/// An agent's newest day mark that the table reads: of today (present or
/// away) or a vacation dated today or later.
struct DayMark {
    int kind = -1;  ///< 0 present, 1 away (return in timeEnd), 2 vacation
    QString timeEnd;
    QDate date;
};

/// One line of the table.
struct AgentTime {
    int isn = 0;
    QString name;
    bool present = false;
    std::array<SlotState, kSlotCount> halfHours{};
    SlotState notToday = SlotState::None;  ///< "Nebūs": back later than 18:59
    QString vacation;                      ///< the vacation's date, "dd.mm.yyyy"
};

/// The line of an agent with `mark` (none: nothing known) at the time `now`.
/// A return time goes to its half hour (09:40 to "09:30", 14:05 to "14:00");
/// one before 08:30 to the first slot, one from 18:30 to 18:59 to the last,
/// one from 19:00 on to "Nebūs". The slot is yellow when the return lies at
/// most 15 minutes ahead, red once it has passed; times compare as times.
AgentTime ComputeAgentTime(int isn, const QString& name, const std::optional<DayMark>& mark,
                           const QTime& now);

/// The agents who have a user account, by name, each with its newest mark
/// of `today`, in one statement.
std::vector<AgentTime> ReadTimeTable(db::Database& db, const QDate& today, const QTime& now);

/// The time the drive-to line looks up to: the first marked slot's title,
/// or `now`.
QTime ReferenceTime(const AgentTime& agent, const QTime& now);

/// "Izbraucis pie: piet. num: 12 'Klients' plan laiks: 09:00; ..." for the
/// agent's requests planned today, not done, not rejected, whose planned
/// time (not "00:00") is at most `reference`; empty when there are none.
QString DriveToLine(db::Database& db, int agent, const QDate& today, const QTime& reference);

}  // namespace dx::planning
