/*
 * Prepares a printed version of the chart for the report engine. GanttPrintOf copies the layout's
 * rows into a GanttPrintInput, and GanttPrintRows turns each row into a data row that carries its
 * index. GanttPrintDefinition builds the bands: a title, an hour header, a group header per DAY
 * and a detail band. The detail band is a template holding as many bar boxes as the fullest row
 * needs, and its beforePrint callback finds the row by ROW_INDEX and positions, colours or removes
 * the bars. GanttPrintScale maps hours and minutes to page pixels, and mm turns pixels into
 * millimetres.
 */
#include "planning/logic/GanttPrint.h"

#include <QRandomGenerator>
#include <cmath>
#include <memory>

#include "db/Database.h"
#include "db/Statement.h"
#include "report/Layout.h"
#include "util/Times.h"

namespace dx::planning {

using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Item;

GanttPrintInput GanttPrintOf(const GanttLayout& layout, const QString& title, const QDate& from,
                             const QDate& to) {
    GanttPrintInput input;
    input.title = title;
    input.from = from;
    input.to = to;
    input.hours = layout.hours;
    for (const GanttRow& row : layout.rows) {
        GanttPrintInput::Row r;
        r.kind = row.kind;
        r.caption = row.caption.text;
        r.date = row.date;
        // Only each job's start text and duration are kept; the bar is worked out again on the
        // page's scale.
        for (const GanttJob& job : row.jobs) r.jobs.emplace_back(job.start, job.duration);
        input.rows.push_back(std::move(r));
    }
    return input;
}

GanttPrintScale::GanttPrintScale(const HourRange& range) : hours(range) {
    // An inverted or empty range counts as one hour, so the divisions below never divide by zero.
    const int n = std::max(range.count(), 1);
    // The 907 pixels right of the name column are shared out as fractions: hours 7 to 21 give 907
    // / 15 ≈ 60.47 per hour and 907 / 900 ≈ 1.008 per minute.
    hourWidth = float((kPrintWidthPixels - kPrintNamePixels) / n);
    minuteWidth = float((kPrintWidthPixels - kPrintNamePixels) / (n * 60));
}

int GanttPrintScale::TimeToX(int hour, int minute) const {
    // Example with the first hour 7: 09:15 is 135 minutes, and 135 * 1.008 + 140 ≈ 276.05
    // truncates to 276.
    return int(std::trunc(((hour - hours.first) * 60 + minute) * minuteWidth + kPrintNamePixels));
}

int GanttPrintScale::TimeToX(const QString& time) const {
    const util::HoursMinutes t = util::SplitTime(time);
    return TimeToX(t.hours, t.minutes);
}

int GanttPrintScale::HoursToWidth(double h) const {
    // At 60.47 pixels an hour, 1.5 hours gives 90 and a non-positive duration gives floor(6.047) =
    // 6.
    return h > 0 ? int(std::floor(h * hourWidth + 1e-6)) : int(std::floor(0.1 * hourWidth + 1e-6));
}

std::pair<int, int> GanttPrintScale::Bar(const QString& start, double hours) const {
    const int left = TimeToX(start);
    const int right = left + HoursToWidth(hours);
    // Example with the first hour 7: 06:30 for one hour has left 109 and right 169, so the bar is
    // cut to start at 140 with width 29. A bar ending at or before 140 gets width 0.
    const int from = std::max(left, int(kPrintNamePixels));
    const int to = std::min(right, int(kPrintWidthPixels));
    return {from, std::max(to - from, 0)};
}

double GanttPrintScale::mm(double pixels) {
    // 1047 pixels are the 277 mm between the margins of a landscape A4.
    return pixels * 277.0 / kPrintWidthPixels;
}

report::Rows GanttPrintRows(const GanttPrintInput& input) {
    report::Rows rows({"ROW_INDEX", "KIND", "DAY", "NAME"});
    for (int i = 0; i < int(input.rows.size()); ++i) {
        const GanttPrintInput::Row& r = input.rows[i];
        // ROW_INDEX is the position in input.rows, which the detail band's callback uses to find
        // the row's jobs.
        rows.append({i, int(r.kind), r.date.toString("dd.MM.yyyy"), r.caption});
    }
    return rows;
}

namespace {

// Band heights in page pixels, turned into millimetres through mm where they are used.
constexpr double kTitleHeight = 119, kHeaderHeight = 24, kDetailHeight = 16, kFooterHeight = 55;

// Converts a rectangle given in page pixels to millimetres.
QRectF px(double x, double y, double w, double h) {
    return {GanttPrintScale::mm(x), GanttPrintScale::mm(y), GanttPrintScale::mm(w),
            GanttPrintScale::mm(h)};
}

// The vertical hour lines of a printed line.
void addHourLines(std::vector<Item>& items, const GanttPrintScale& scale) {
    // Adds count() + 1 zero-width boxes, one at each hour boundary and as tall as a line; a range
    // with no hours adds none.
    for (int l = 0; scale.hours.count() > 0 && l <= scale.hours.count(); ++l) {
        Item line = Item::Box(px(scale.TimeToX(scale.hours.first + l, 0), 0, 0, kDetailHeight));
        line.name = "hourLine";
        items.push_back(line);
    }
}

}  // namespace

report::Definition GanttPrintDefinition(const GanttPrintInput& input) {
    report::Definition d;
    d.name = input.title;
    d.page.orientation = report::Orientation::Landscape;
    d.page.left = d.page.top = d.page.right = d.page.bottom = 10;
    d.emptyText.clear();
    // Built once and used by the header labels, the hour lines and, as a copy, the detail
    // callback.
    const GanttPrintScale scale(input.hours);
    const double width = kPrintWidthPixels;

    Band title(BandKind::Title, GanttPrintScale::mm(kTitleHeight));
    // The logo is added only when the organisation has one.
    if (!input.organisation.logo.isNull())
        title.items.push_back(Item::Picture(px(8, 6, 207, 65), input.organisation.logo));
    title.items.push_back(
        Item::Label(px(0, 30, width, 30), input.title, FontSpec{16, true}, Qt::AlignHCenter));
    title.items.push_back(Item::Label(px(8, 92, 60, 20), "Periods:", FontSpec{9, true}));
    title.items.push_back(
        Item::Label(px(68, 92, 400, 20),
                    input.from.toString("dd.MM.yyyy") + " - " + input.to.toString("dd.MM.yyyy")));
    d.title = title;

    Band header(BandKind::ColumnHeader, GanttPrintScale::mm(kHeaderHeight));
    const double frame = GanttPrintScale::mm(2);
    header.items.push_back(Item::HLine(0, 0, GanttPrintScale::mm(width), frame));
    header.items.push_back(Item::Label(px(0, 5, 130, 16), "Vārds", FontSpec{10, true}));
    // One label per hour, centred over an hour's width starting at that hour's boundary.
    for (int k = input.hours.first; k <= input.hours.last; ++k)
        header.items.push_back(Item::Label(px(scale.TimeToX(k, 0), 5, scale.HoursToWidth(1), 16),
                                           QStringLiteral("%1:00").arg(k), FontSpec{8},
                                           Qt::AlignHCenter));
    header.items.push_back(Item::HLine(0, GanttPrintScale::mm(kHeaderHeight) - frame,
                                       GanttPrintScale::mm(width), frame));
    d.columnHeader = header;

    // A day's line opens each day on a new page.
    Band day(BandKind::GroupHeader, GanttPrintScale::mm(kDetailHeight));
    day.startNewPage = true;
    day.keepTogether = true;
    day.items.push_back(
        Item::Field(px(0, 1, width, 14), "DAY", {}, FontSpec{8, true}, Qt::AlignHCenter));
    day.items.back().text = "Datums: {value}";
    addHourLines(day.items, scale);
    // The group is registered on the DAY column, which GanttPrintRows fills with each row's date.
    d.groups.push_back({"DAY", day, std::nullopt, "Datums"});

    // An agent's line: the name, the hour lines and one bar per job, as many
    // bars as the fullest line has.
    size_t bars = 0;
    // Every row shares one detail band, so it holds enough bars for the row with the most jobs;
    // rows of 1, 3 and 2 jobs give bar0 to bar2.
    for (const GanttPrintInput::Row& r : input.rows) bars = std::max(bars, r.jobs.size());
    Band detail(BandKind::Detail, GanttPrintScale::mm(kDetailHeight));
    addHourLines(detail.items, scale);
    // Bars are 8 pixels high and start 4 pixels down, centred in the 16-pixel line.
    const int barHeight = int(kDetailHeight / 2);
    const int barTop = int((kDetailHeight - barHeight) / 2);
    for (size_t j = 0; j < bars; ++j) {
        Item bar = Item::Box(px(0, barTop, 0, barHeight));
        bar.name = QStringLiteral("bar%1").arg(j);
        detail.items.push_back(bar);
    }
    // The name is drawn last, in front of anything near it.
    detail.items.push_back(
        Item::Field(px(0, 1, kPrintNamePixels - 4, 14), "NAME").wrap().named("name"));
    // The rows are copied into shared storage, so the callback keeps them after input is gone and
    // copies of the callback share one copy.
    auto rows = std::make_shared<const std::vector<GanttPrintInput::Row>>(input.rows);
    detail.beforePrint = [rows, scale](report::BandContext& context) {
        const int index = context.value("ROW_INDEX").toInt();
        // Data rows whose index falls outside the copied rows are rejected.
        if (index < 0 || index >= int(rows->size())) return false;
        const GanttPrintInput::Row& row = rows->at(index);
        if (row.kind == GanttRow::DateRow) return false;  // printed as the day's header
        std::vector<Item>& items = context.items();
        // j counts the bar items met so far, and job j goes to the j-th bar in item order.
        size_t j = 0;
        for (auto it = items.begin(); it != items.end();) {
            if (!it->name.startsWith("bar")) {
                ++it;
                continue;
            }
            // Bars beyond the row's job count are erased: for a row of 2 jobs among 4 bars, bar2
            // and bar3 go.
            if (j >= row.jobs.size()) {
                it = items.erase(it);
                continue;
            }
            const auto& [start, hours] = row.jobs[j++];
            const auto [left, barWidth] = scale.Bar(start, hours);
            // A job wholly outside the grid has width 0 and its bar is erased; j has already
            // advanced, so each later job still meets its own bar.
            if (barWidth <= 0) {
                it = items.erase(it);
                continue;
            }
            // Only the left edge and width change; the top and height come from the template item.
            it->rect = QRectF(GanttPrintScale::mm(left), it->rect.top(),
                              GanttPrintScale::mm(barWidth), it->rect.height());
            QRandomGenerator* random = QRandomGenerator::global();
            // Each bar gets a fresh random colour, with each component from 0 to 254, every time
            // the band is prepared.
            it->fill = QColor(random->bounded(255), random->bounded(255), random->bounded(255));
            ++it;
        }
        return true;
    };
    d.detail = detail;

    Band footer(BandKind::PageFooter, GanttPrintScale::mm(kFooterHeight));
    footer.items.push_back(Item::HLine(0, 0, GanttPrintScale::mm(width), frame));
    const core::Organisation& org = input.organisation;
    // The organisation's name, its address, and its phone and fax go on three lines.
    footer.items.push_back(Item::Label(
        px(7, 4, 700, 48), org.name + "\n" + org.address + "\nTel." + org.phone + " Fax." + org.fax,
        FontSpec{8}));
    footer.items.push_back(
        Item::Label(px(width - 200, 4, 200, 16), "Lappuse: {page}", FontSpec{8}, Qt::AlignRight));
    d.pageFooter = footer;
    return d;
}

}  // namespace dx::planning
