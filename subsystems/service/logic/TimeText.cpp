/*
 * Parses and formats the "hh:mm" texts of masked time fields. It tells an untyped mask from a real
 * time, converts a time of day to minutes with "24:00" as the upper bound, and formats minutes
 * back. AddMinutes combines these, wrapping the result around midnight.
 */
#include "service/logic/TimeText.h"

#include "util/Times.h"

namespace dx::service {

bool IsEmptyTime(const QString& time) {
    QString rest = time;
    // A blank mask such as "  :  " or "__:__" leaves ":", which counts as empty.
    rest.remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
    return rest.isEmpty() || rest == QLatin1String(":");
}

std::optional<int> MinutesOfDay(const QString& time) {
    if (!util::IsValidTime(time)) return std::nullopt;
    const util::HoursMinutes t = util::SplitTime(time);
    const int minutes = t.hours * 60 + t.minutes;
    // "24:30" gives 1470 minutes, more than 1440, so it is rejected while "24:00" passes.
    if (minutes > 24 * 60) return std::nullopt;
    return minutes;
}

QString MinutesToText(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> AddMinutes(const QString& time, int minutes) {
    const std::optional<int> start = MinutesOfDay(time);
    if (!start) return std::nullopt;
    const qint64 day = 24 * 60;
    // In 64 bits: any int of minutes may be added to a time of day.
    return MinutesToText(int(((*start + qint64(minutes)) % day + day) % day));
}

}  // namespace dx::service
