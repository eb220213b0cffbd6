#pragma once

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

#include "core/Organisation.h"
#include "planning/logic/GanttLayout.h"
#include "report/Definition.h"
#include "report/Rows.h"

namespace dx::db {
class Database;
}

namespace dx::planning {

/// What the chart's printout prints: one printed line per chart row, each
/// day starting a new page.
struct GanttPrintInput {
    struct Row {
        GanttRow::Kind kind = GanttRow::DateRow;
        QString caption;
        QDate date;
        std::vector<std::pair<QString, double>> jobs;  ///< start text, hours
    };
    QString title;
    QDate from;
    QDate to;
    HourRange hours;
    std::vector<Row> rows;
    /// The logo in the title, the name, address, phone and fax in the page
    /// footer.
    core::Organisation organisation;
};

/// The chart's rows, hours, title and period as the printout takes them.
GanttPrintInput GanttPrintOf(const GanttLayout& layout, const QString& title, const QDate& from,
                             const QDate& to);

/// The page's scale: the 1047 pixels of the printable width, the first 140
/// holding the row names.
struct GanttPrintScale {
    explicit GanttPrintScale(const HourRange& hours);
    /// Pixels from the left edge of a time "hh:mm"; throws
    /// util::ConversionError for a time that is not two whole numbers.
    int TimeToX(const QString& time) const;
    int TimeToX(int hour, int minute) const;
    /// Pixels of a duration; not above 0 gives a tenth of an hour.
    int HoursToWidth(double hours) const;
    /// The left edge and width in pixels of a bar from `start` for `hours`,
    /// kept within the hour grid: a bar before the first hour or past the
    /// last is cut at the grid's edge, so the name column stays clear; a
    /// bar wholly outside the grid has width 0. Throws as TimeToX.
    std::pair<int, int> Bar(const QString& start, double hours) const;
    /// Millimetres of a pixel count on the page.
    static double mm(double pixels);

    HourRange hours;
    float hourWidth = 0;
    float minuteWidth = 0;
};

inline constexpr double kPrintWidthPixels = 1047;
inline constexpr double kPrintNamePixels = 140;

/// The printed rows: ROW_INDEX (into input.rows), KIND, DAY ("dd.mm.yyyy"),
/// NAME.
report::Rows GanttPrintRows(const GanttPrintInput& input);
/// A4 landscape: the title with the logo and the period, the hour labels
/// under "Vārds" on every page, a line per row with its bars (each a colour
/// of its own, drawn anew at each print) and the hour lines, and the
/// organisation's details and page number at the foot.
report::Definition GanttPrintDefinition(const GanttPrintInput& input);

}  // namespace dx::planning
