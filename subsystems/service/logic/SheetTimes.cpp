/*
 * Keeps a period's start, end and duration consistent while the user edits them. Each reaction
 * changes SheetTimes in place through write, which also logs every field it set as a TimeWrite.
 * The window can then copy the same values into its controls in the same order. Durations are read
 * as hh:mm up to 24:00 and derived as the absolute distance between start and end.
 */
#include "service/logic/SheetTimes.h"

#include <cstdlib>

#include "util/Times.h"
#include "service/logic/TimeText.h"

namespace dx::service {
namespace {

void write(std::vector<TimeWrite>& writes, SheetTimes& times, Period p, TimeField field,
           const QString& text) {
    // Sets the chosen field and records it. Every change in this file goes through here, so the
    // returned list matches what changed.
    PeriodTimes& t = times[p];
    QString& target = field == TimeField::Start ? t.start
                      : field == TimeField::End ? t.end
                                                : t.duration;
    target = text;
    writes.push_back({p, field, text});
}

// A duration typed as hh:mm, in minutes; a duration is valid up to 24:00.
std::optional<int> durationMinutes(const QString& duration) { return MinutesOfDay(duration); }

void recomputeDuration(std::vector<TimeWrite>& writes, SheetTimes& times, Period p) {
    write(writes, times, p, TimeField::Duration, PeriodDuration(times[p].start, times[p].end));
}

}  // namespace

QString PeriodDuration(const QString& start, const QString& end) {
    const std::optional<int> s = MinutesOfDay(start);
    const std::optional<int> e = MinutesOfDay(end);
    if (!s || !e) return {};
    // abs makes an end before the start give the distance rather than a wrap: 22:00 to 02:00 is
    // |120 - 1320| = 1200 minutes, "20:00".
    return MinutesToText(std::abs(*e - *s));
}

std::vector<TimeWrite> StartChanged(SheetTimes& times, Period p, bool editing) {
    std::vector<TimeWrite> writes;
    if (!editing) {
        recomputeDuration(writes, times, p);
        return writes;
    }
    // Text that counts as an empty time but is not literally empty is cleared, so the control
    // shows a blank.
    if (IsEmptyTime(times[p].start) && !times[p].start.isEmpty())
        write(writes, times, p, TimeField::Start, {});
    // A valid duration moves the end; otherwise the duration is derived from start and end.
    if (const std::optional<int> duration = durationMinutes(times[p].duration)) {
        if (const std::optional<QString> end = AddMinutes(times[p].start, *duration))
            write(writes, times, p, TimeField::End, *end);
    } else {
        recomputeDuration(writes, times, p);
    }
    return writes;
}

std::vector<TimeWrite> EndChanged(SheetTimes& times, Period p, bool editing) {
    std::vector<TimeWrite> writes;
    if (editing && IsEmptyTime(times[p].end) && !times[p].end.isEmpty())
        write(writes, times, p, TimeField::End, {});
    recomputeDuration(writes, times, p);
    return writes;
}

std::vector<TimeWrite> DurationTyped(SheetTimes& times, Period p, bool editing) {
    std::vector<TimeWrite> writes;
    if (!editing) return writes;
    const std::optional<int> duration = durationMinutes(times[p].duration);
    if (!duration) return writes;
    // The loop keeps the last valid end in period order, not the latest clock time: Normal ending
    // 12:00 and Travel ending 09:00 give "09:00". This period's own end takes part too.
    if (IsEmptyTime(times[p].start)) {
        QString latest = QStringLiteral("00:00");
        for (Period other : kPeriods)
            if (!IsEmptyTime(times[other].end) && MinutesOfDay(times[other].end))
                latest = times[other].end;
        write(writes, times, p, TimeField::Start, latest);
    }
    // A start that is not a time of day gets no end; the save names it.
    if (const std::optional<QString> end = AddMinutes(times[p].start, *duration))
        write(writes, times, p, TimeField::End, *end);
    return writes;
}

}  // namespace dx::service
