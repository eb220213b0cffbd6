#pragma once

#include <QString>
#include <array>
#include <vector>

namespace dx::service {

/// The four periods of an execution sheet, in their fixed order.
enum class Period {
    Normal = 0,          ///< "Norm. laiks:", TIME_START - TIME_END
    Travel = 1,          ///< "Ceļa laiks:", TIME_START_CELA - TIME_END_CELA
    Overtime = 2,        ///< "Virsst. laiks:", TIME_START_VIRS - TIME_END_VIRS
    OvertimeTravel = 3,  ///< "Virsst. ceļa laiks:", TIME_START_CELA_VIRS - TIME_END_CELA_VIRS
};
inline constexpr std::array<Period, 4> kPeriods = {Period::Normal, Period::Travel, Period::Overtime,
                                                   Period::OvertimeTravel};

/// One period as shown: start and end (stored) and the duration field
/// (computed, never stored), each an "hh:mm" text or blank.
struct PeriodTimes {
    QString start;
    QString end;
    QString duration;
    bool operator==(const PeriodTimes&) const = default;
};

/// The four periods of a sheet, indexed by Period.
struct SheetTimes {
    std::array<PeriodTimes, 4> periods;
    PeriodTimes& operator[](Period p) { return periods[size_t(p)]; }
    const PeriodTimes& operator[](Period p) const { return periods[size_t(p)]; }
    bool operator==(const SheetTimes&) const = default;
};

enum class TimeField { Start, End, Duration };

/// One field a reaction wrote, for the window to put into its control.
struct TimeWrite {
    Period period;
    TimeField field;
    QString text;
    bool operator==(const TimeWrite&) const = default;
};

/// The duration from start to end as "hh:mm"; an end before the start gives
/// the distance between the two times. Empty text unless both are times of
/// day ("24:00", the end of the day, included).
QString PeriodDuration(const QString& start, const QString& end);

/// The reactions between start, end and duration of a period. Each updates
/// `times` and returns the fields it wrote, in order. `editing` is true
/// while the sheet is being edited or inserted, false while a row is only
/// browsed. The reactions never run one another: the window writes the
/// returned fields into its controls while a ReactionGate is held.
///
/// Start changed: while editing, a blank start is cleared; then, when the
/// duration is a valid time, a valid start gets the end start + duration
/// (wrapping past midnight), else the duration becomes end - start or
/// empty. While browsing only the duration is recomputed.
std::vector<TimeWrite> StartChanged(SheetTimes& times, Period period, bool editing);
/// End changed: while editing, a blank end is cleared; in every state the
/// duration becomes end - start, or empty.
std::vector<TimeWrite> EndChanged(SheetTimes& times, Period period, bool editing);
/// Duration typed (editing only, and only a valid duration): a blank start
/// becomes the latest end (the last valid end of the four periods in their
/// order, or "00:00"); then end := start + duration.
std::vector<TimeWrite> DurationTyped(SheetTimes& times, Period period, bool editing);

/// Keeps the period reactions from running inside one another: a reaction
/// runs only when no hold is active, and holds the gate while it writes its
/// fields, so the change signals those writes raise are ignored.
class ReactionGate {
public:
    class Hold {
    public:
        explicit Hold(ReactionGate& gate) : m_gate(&gate) { ++m_gate->m_holds; }
        ~Hold() {
            if (m_gate) --m_gate->m_holds;
        }
        Hold(Hold&& other) noexcept : m_gate(other.m_gate) { other.m_gate = nullptr; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        Hold& operator=(Hold&&) = delete;

    private:
        ReactionGate* m_gate;
    };

    /// True while a reaction is writing: a change handler then returns at once.
    bool suspended() const { return m_holds > 0; }
    [[nodiscard]] Hold hold() { return Hold(*this); }

private:
    int m_holds = 0;
};

}  // namespace dx::service
