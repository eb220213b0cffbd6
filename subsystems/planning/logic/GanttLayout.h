#pragma once

#include <QDate>
#include <QRect>
#include <QString>
#include <vector>

namespace dx::planning {

/// Which times a chart shows: the execution entries' start and end (real
/// time) or the requests' planned start and duration (planned time).
enum class TimeMode { Real = 1, Planned = 2 };

/// One job as the chart's statement reads it.
struct GanttRecord {
    int isn = 0;       ///< the request's ISN (planned) or the entry's (real)
    int agent = 0;     ///< the agent's ISN
    QDate date;
    QString agentName;
    QString start;     ///< "hh:mm" as stored
    QString end;       ///< real time only: the end "hh:mm" as stored
    double duration = 0;  ///< hours
    QString client;
};

/// The hour grid's extent. An empty chart leaves it inverted (first above
/// last): then there are no hour labels and no hour lines.
struct HourRange {
    int first = 7;
    int last = 21;
    bool operator==(const HourRange&) const = default;
    /// Hours shown, last - first + 1 (not positive when inverted).
    int count() const { return last - first + 1; }
};

/// first = a, or 1 when a <= 0; last = b, or 24 when b > 24. Nothing else is
/// clamped.
HourRange ClampHourRange(int a, int b);

/// The hours the records need. Real time: every record whose start and end
/// are both valid times counts with both hours. Planned time: every record
/// with a valid start counts with its start hour and the whole part of start
/// hour + duration; the range then gets an hour more on either side.
HourRange FindHourRange(const std::vector<GanttRecord>& records, TimeMode mode);

// The chart's pixels: 60 to an hour; the first 120 hold the agents' names.
inline constexpr int kRowPitch = 15;
inline constexpr int kCaptionHeight = 13;
inline constexpr int kNameLeft = 10;
inline constexpr int kGridLeft = 120;
inline constexpr int kHourWidth = 60;

/// x of a time text: (hh - first hour) * 60 + mm + 120. Throws
/// util::ConversionError when the parts are not whole numbers.
int TimeToX(const QString& time, int firstHour);
/// 60 pixels an hour; a duration not above 0 gets 10 pixels.
int HoursToWidth(double hours);

struct GanttLabel {
    QString text;
    QRect rect;
};

struct GanttJob {
    int isn = 0;
    QDate date;
    QString start;
    double duration = 0;
    QString client;
    QRect bar;
    QString hint;  ///< shown when the pointer rests on the bar
    /// The job's time in minutes of its day, [from, to): the end past 24:00
    /// for a job running over midnight; from -1 when its times are not
    /// times of day.
    int from = -1;
    int to = -1;
    /// Another job of the same row shares a minute with this one (one
    /// ending where the other starts does not); the chart marks it.
    bool overlaps = false;
};

/// A line of the chart: a date row (agent -1) or an agent's row of one day.
struct GanttRow {
    enum Kind { AgentRow = 0, DateRow = 1 };
    int agent = -1;
    QDate date;
    Kind kind = DateRow;
    GanttLabel caption;
    /// Agent rows repeat the name right of the grid.
    GanttLabel rightCaption;
    std::vector<GanttJob> jobs;
};

/// The hour labels and the two lines laid above each day.
struct GanttHeader {
    int y = 0;
    int lineWidth = 0;
    std::vector<GanttLabel> hours;
};

/// A whole chart: days newest first, each under its hour header, and within
/// a day the agents in the order of their first job.
struct GanttLayout {
    TimeMode mode = TimeMode::Planned;
    HourRange hours;
    std::vector<GanttHeader> headers;
    std::vector<GanttRow> rows;
    std::vector<int> hourLineX;  ///< one vertical line per hour boundary
    int hourLineHeight = 100;    ///< reaches the bottom of the last row

    /// The rectangle every element lies in (for the view's scene).
    QRect bounds() const;
};

/// Lays the chart out from records in the chart's order (newest day first,
/// by start within a day). A record with an empty start ("  :  ") has no
/// place and is left out; any other start that is not two whole numbers
/// throws util::ConversionError.
GanttLayout BuildGanttLayout(const std::vector<GanttRecord>& records, TimeMode mode);

/// What the hint of an overlapping job ends with.
inline const QString kOverlapNote = QStringLiteral(" (pārklājas ar citu darbu)");

/// Sets `overlaps` of every job that shares a minute with another job of
/// its row and adds kOverlapNote to its hint (BuildGanttLayout does it).
void MarkOverlaps(GanttLayout& layout);

/// "Klients X, sākums dd.mm.yyyy plkst. hh:mm, ilgums 1.5 st."
QString JobHint(const GanttRecord& record);

}  // namespace dx::planning
