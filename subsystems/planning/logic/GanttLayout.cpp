/*
 * Turns the chart's records into pixel geometry for an on-screen Gantt chart. FindHourRange fixes
 * the hour grid first. BuildGanttLayout then walks the records in order, and the local Builder
 * appends an hour header and a date row whenever the date changes, plus one agent row per agent
 * and day that receives that agent's job bars. Rows stack at a fixed pitch, so each element's top
 * follows from how many rows and headers come before it. MarkOverlaps runs last and flags jobs of
 * one row whose minute spans intersect, and bounds unites every element into one rectangle.
 */
#include "planning/logic/GanttLayout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "util/Times.h"

namespace dx::planning {

HourRange ClampHourRange(int a, int b) { return {a <= 0 ? 1 : a, b > 24 ? 24 : b}; }

HourRange FindHourRange(const std::vector<GanttRecord>& records, TimeMode mode) {
    // Starting inverted (24 above 1) means records with no valid times leave the range inverted:
    // Real gives {24, 1} and Planned {23, 2} after the extra hour on each side, so count() is not
    // positive.
    int lowest = 24;
    int highest = 1;
    for (const GanttRecord& r : records) {
        if (!util::IsValidTime(r.start)) continue;
        const int startHour = util::SplitTime(r.start).hours;
        if (mode == TimeMode::Real) {
            if (!util::IsValidTime(r.end)) continue;
            const int endHour = util::SplitTime(r.end).hours;
            lowest = std::min({lowest, startHour, endHour});
            highest = std::max({highest, startHour, endHour});
        } else {
            lowest = std::min(lowest, startHour);
            // The reach is truncated: a start in hour 16 lasting 2.5 hours reaches 18.5, so 18
            // becomes the highest hour before the extra hour is added.
            const double reach = startHour + r.duration;
            if (reach > highest) highest = int(std::trunc(reach));
        }
    }
    if (mode == TimeMode::Real) return ClampHourRange(lowest, highest);
    return ClampHourRange(lowest - 1, highest + 1);
}

int TimeToX(const QString& time, int firstHour) {
    const util::HoursMinutes t = util::SplitTime(time);
    // Example: "09:15" with the first hour 7 gives (9 - 7) * 60 + 15 + 120 = 255; times before the
    // first hour give an x left of the grid, which BarWithinGrid pulls in.
    return (t.hours - firstHour) * kHourWidth + t.minutes + kGridLeft;
}

int HoursToWidth(double hours) {
    // The whole pixels of the exact value: 565 / 60 hours is 565 pixels.
    return hours > 0 ? int(std::floor(kHourWidth * hours + 1e-9)) : 10;
}

// A bar kept within the hour grid, clear of the agents' names on both sides
// (a job before the first hour or past the last shows its part within;
// one wholly outside a short mark at the grid's edge).
QRect BarWithinGrid(int left, int width, const HourRange& hours, int top, int height) {
    // Example with hours 7 to 21: the grid ends at 120 + 15 * 60 = 1020. A job at 06:30 for 1.5
    // hours has left 90 and right 180, so it is drawn from 120 with width 60. One starting at
    // 22:00 is pinned to 1010 with the 10-pixel minimum.
    const int gridRight = kGridLeft + hours.count() * kHourWidth;
    const int from = std::clamp(left, kGridLeft, gridRight - 10);
    const int to = std::min(left + width, gridRight);
    return QRect(from, top, std::max(to - from, 10), height);
}

QString JobHint(const GanttRecord& r) {
    return QStringLiteral("Klients %1, sākums %2 plkst. %3, ilgums %4 st.")
        .arg(r.client, r.date.toString("dd.MM.yyyy"), r.start, QString::number(r.duration, 'f', 1));
}

QRect GanttLayout::bounds() const {
    // A default QRect is null, and uniting with a null rectangle yields the other one, so the
    // first element starts the union.
    QRect all;
    for (const GanttHeader& h : headers) {
        // Each header's band spans from x 0 across its line width and two pixels past the caption
        // height.
        all |= QRect(0, h.y, h.lineWidth, kCaptionHeight + 2);
        for (const GanttLabel& l : h.hours) all |= l.rect;
    }
    for (const GanttRow& row : rows) {
        all |= row.caption.rect;
        if (row.kind == GanttRow::AgentRow) all |= row.rightCaption.rect;
        for (const GanttJob& j : row.jobs) all |= j.bar;
    }
    for (int x : hourLineX) all |= QRect(x, 0, 1, hourLineHeight);
    return all;
}

namespace {

class Builder {
public:
    Builder(GanttLayout& layout) : m(layout) {}

    void addHourLines() {
        // count() + 1 lines bound count() hours; an inverted range produces none.
        for (int k = 0; k <= m.hours.count(); ++k)
            m.hourLineX.push_back(kGridLeft + kHourWidth * k);
    }

    void addDateRow(const QDate& date) {
        GanttHeader header;
        // The header takes a row slot of its own, and incrementing m_headerCount below pushes the
        // date caption one pitch lower: with nothing before it, the header sits at 0 and the date
        // caption at 15.
        header.y = rowTop();
        header.lineWidth = HoursToWidth(m.hours.count()) + 260;
        for (int h = m.hours.first; h <= m.hours.last; ++h)
            header.hours.push_back(
                {QStringLiteral("%1:00").arg(h),
                 QRect(140 + kHourWidth * (h - m.hours.first), header.y + 1, 40, kCaptionHeight)});
        m.headers.push_back(std::move(header));
        ++m_headerCount;

        GanttRow row;
        row.kind = GanttRow::DateRow;
        row.date = date;
        row.caption = {
            "Datums: " + date.toString("dd.MM.yyyy"),
            QRect(140, rowTop(), HoursToWidth(m.hours.last - m.hours.first), kCaptionHeight)};
        m.rows.push_back(std::move(row));
        stretchHourLines();
    }

    void addJob(const GanttRecord& r) {
        // Rows are keyed by agent and day, so a later job of the same agent and day lands in the
        // row already made, whatever records came between.
        const auto key = std::make_pair(r.agent, r.date.toJulianDay());
        if (const auto found = m_agentRows.find(key); found != m_agentRows.end()) {
            addJobBar(m.rows[found->second], r);
            return;
        }
        // The row's index is stored rather than a pointer, because later push_back calls may
        // reallocate m.rows.
        m_agentRows.emplace(key, m.rows.size());
        GanttRow row;
        row.kind = GanttRow::AgentRow;
        row.agent = r.agent;
        row.date = r.date;
        const int top = rowTop();
        row.caption = {r.agentName, QRect(kNameLeft, top, kGridLeft - kNameLeft, kCaptionHeight)};
        // The right caption starts 10 pixels past the grid's right edge.
        const int right = kGridLeft + (m.hours.last + 1 - m.hours.first) * kHourWidth + 10;
        row.rightCaption = {r.agentName, QRect(right, top, 130, kCaptionHeight)};
        m.rows.push_back(std::move(row));
        stretchHourLines();
        addJobBar(m.rows.back(), r);
    }

private:
    // Each row and header takes kRowPitch pixels; after one header and two rows, for example, the
    // next top is 15 * 3 = 45.
    int rowTop() const { return kRowPitch * (int(m.rows.size()) + m_headerCount); }

    void addJobBar(GanttRow& row, const GanttRecord& r) {
        GanttJob job;
        job.isn = r.isn;
        job.date = r.date;
        job.start = r.start;
        job.duration = r.duration;
        job.client = r.client;
        job.bar = BarWithinGrid(TimeToX(r.start, m.hours.first), HoursToWidth(r.duration), m.hours,
                                row.caption.rect.top(), row.caption.rect.height());
        job.hint = JobHint(r);
        if (util::IsValidTime(r.start)) {
            const util::HoursMinutes t = util::SplitTime(r.start);
            job.from = t.hours * 60 + t.minutes;
            // Real mode with a valid end uses the recorded end: 23:00 to 01:00 gives from 1380 and
            // to 60 + 1440 = 1500.
            if (m.mode == TimeMode::Real && util::IsValidTime(r.end)) {
                const util::HoursMinutes e = util::SplitTime(r.end);
                job.to = e.hours * 60 + e.minutes;
                if (job.to < job.from) job.to += 24 * 60;  // over midnight
            } else {
                // Otherwise the end is the start plus the duration rounded to whole minutes, so
                // 09:00 for 1.5 hours gives 540 to 630; an invalid start leaves both at -1.
                job.to = job.from + int(std::lround(r.duration * 60));
            }
        }
        row.jobs.push_back(std::move(job));
    }

    // QRect::bottom() is top + height - 1, so adding 1 reaches the lower edge of the last row.
    void stretchHourLines() { m.hourLineHeight = m.rows.back().caption.rect.bottom() + 1; }

    GanttLayout& m;
    // Headers added so far; rowTop adds this to the row count.
    int m_headerCount = 0;
    // The agent row of each agent and day.
    std::map<std::pair<int, qint64>, size_t> m_agentRows;
};

}  // namespace

GanttLayout BuildGanttLayout(const std::vector<GanttRecord>& records, TimeMode mode) {
    GanttLayout layout;
    layout.mode = mode;
    layout.hours = FindHourRange(records, mode);
    Builder b(layout);
    b.addHourLines();
    // A null date differs from any record's date, so the first kept record always opens a date
    // row; after that, one opens whenever the date differs from the previous kept record's.
    QDate day;
    for (const GanttRecord& r : records) {
        // Skipped records come before the date check, so they never open a date row of their own.
        if (util::IsBlankTime(r.start) || r.start.trimmed().isEmpty()) continue;
        if (r.date != day) {
            day = r.date;
            b.addDateRow(day);
        }
        b.addJob(r);
    }
    MarkOverlaps(layout);
    return layout;
}

void MarkOverlaps(GanttLayout& layout) {
    for (GanttRow& row : layout.rows) {
        for (size_t i = 0; i < row.jobs.size(); ++i) {
            GanttJob& a = row.jobs[i];
            // A job without a usable span (from -1, or an end not after its start) never counts as
            // overlapping.
            if (a.from < 0 || a.to <= a.from) continue;
            for (size_t j = i + 1; j < row.jobs.size(); ++j) {
                GanttJob& b = row.jobs[j];
                if (b.from < 0 || b.to <= b.from) continue;
                // The spans are half-open: for 09:00–10:00 and 10:00–11:00, 540 < 660 holds but
                // 600 < 600 fails, so jobs that only touch are not marked.
                if (a.from < b.to && b.from < a.to) a.overlaps = b.overlaps = true;
            }
        }
        for (GanttJob& job : row.jobs)
            if (job.overlaps && !job.hint.endsWith(kOverlapNote)) job.hint += kOverlapNote;
    }
}

}  // namespace dx::planning
