/*
 * Reads "h:m" time texts into HoursMinutes through trySplit and readWhole. SplitTime throws on a
 * bad text, and IsValidTime only reports it. The checks against Clock look at the current minute
 * only. Differences are counted in whole minutes of the day in 64 bits. HoursToTime and
 * DecimalHoursToClock turn decimal hours into clock text; the first rounds halves to even, the
 * second rounds halves away from zero through round.
 */
#include "util/Times.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "util/Clock.h"
#include "util/Rounding.h"

namespace dx::util {
namespace {

// A whole number of digits only, blanks around it allowed.
bool readWhole(const QString& text, int& value) {
    const QString t = text.trimmed();
    // At most nine digits keeps toInt within int: 999999999 is below 2^31-1.
    if (t.isEmpty() || t.size() > 9) return false;
    // Only ASCII digits pass, so a sign, a point or an inner blank fails. Outer blanks were
    // trimmed off above.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    value = t.toInt();
    return true;
}

bool trySplit(const QString& time, HoursMinutes& out) {
    // Only the first ":" splits, so in "1:2:3" the minutes part is "2:3" and the text fails.
    const int colon = time.indexOf(QLatin1Char(':'));
    if (colon < 0) return false;
    return readWhole(time.left(colon), out.hours) && readWhole(time.mid(colon + 1), out.minutes);
}

// Counted in 64 bits: hours and minutes may each have nine digits.
qint64 minutesOfDay(const QString& time) {
    const HoursMinutes t = SplitTime(time);
    return qint64(t.hours) * 60 + t.minutes;
}

// A number of digits plus one, written out digit by digit, so no length of
// text can overflow.
QString incremented(const QString& digits) {
    QString out = digits;
    // "199" turns its two trailing 9s into 0s and raises the 1, giving "200". "99" runs out of
    // digits and gets a leading 1, giving "100".
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        if (out[i] != QLatin1Char('9')) {
            out[i] = QChar(out[i].unicode() + 1);
            return out;
        }
        out[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + out;
}

QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The time is cut to whole minutes, so the seconds of now never count.
QString currentMinuteText() { return Clock::time().toString(QStringLiteral("hh:mm")); }

}  // namespace

ConversionError::ConversionError(const QString& text)
    : std::invalid_argument(QStringLiteral("'%1' nav derīgs laiks").arg(text).toStdString()),
      m_text(text) {}

HoursMinutes SplitTime(const QString& time) {
    HoursMinutes out;
    if (!trySplit(time, out)) throw ConversionError(time);
    return out;
}

bool IsValidTime(const QString& time) {
    HoursMinutes t;
    return trySplit(time, t) && t.hours <= 24 && t.minutes <= 59;
}

bool IsBlankTime(const QString& time) { return time.trimmed() == QLatin1String(":"); }

bool IsPastTime(const QString& time) {
    const HoursMinutes t = SplitTime(time);
    const QTime now = Clock::time();
    // Only hours and minutes are compared, so "25:00" is never past.
    return t.hours < now.hour() || (t.hours == now.hour() && t.minutes < now.minute());
}

bool IsWithin15Minutes(const QString& time) {
    const qint64 ms = MillisecondsBetween(currentMinuteText(), time);
    // 900000 ms is 15 minutes. At 10:00, "10:15" gives exactly 900000 and is within, while "10:00"
    // gives 0 and is not.
    return ms > 0 && ms <= 900000;
}

double TimeToHours(const QString& time) {
    const HoursMinutes t = SplitTime(time);
    return t.hours + t.minutes / 60.0;
}

QString HoursToTime(double hours) {
    if (!std::isfinite(hours)) return {};
    const bool negative = hours < 0;
    const double magnitude = std::min(std::fabs(hours), kMaxShownHours);
    qint64 whole = qint64(std::trunc(magnitude));
    const double minutesExact = (magnitude - double(whole)) * 60.0;
    // Halves go to the even minute, independent of the FPU rounding mode.
    double minutes = std::floor(minutesExact);
    const double rest = minutesExact - minutes;
    // 1.125 hours gives 7.5 minutes: the floor is 7 and the rest exactly 0.5, and 7 is odd, so it
    // rounds to 8, "01:08". 1.375 gives 22.5, which stays at the even 22.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(minutes, 2.0) != 0.0)) minutes += 1;
    qint64 m = qint64(minutes);
    // At 59.5 minutes or more the rounding reaches 60. For 1.9999 hours, 59.994 rounds to 60,
    // which carries to "02:00".
    if (m >= 60) {
        whole += 1;
        m -= 60;
    }
    // A small negative such as -0.001 rounds to no minutes, so it gives "00:00" and never
    // "-00:00".
    if (negative && whole == 0 && m == 0) return QStringLiteral("00:00");
    return (negative ? QStringLiteral("-") : QString()) + twoDigits(whole) + QLatin1Char(':') + twoDigits(m);
}

QString DecimalHoursToClock(const QString& decimal) {
    static const QRegularExpression pattern(QStringLiteral("^(-?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QString text = decimal.trimmed();
    const auto match = pattern.match(text);
    // The pattern alone accepts "", "-", "." and "-." because both digit groups may be empty; this
    // check rejects them.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        throw ConversionError(decimal);
    // The text is kept as written, so "08" gives "08:00" and "-8" gives "-8:00".
    if (!text.contains(QLatin1Char('.'))) return text + QStringLiteral(":00");

    const QString sign = match.captured(1);
    QString hours = match.captured(2).isEmpty() ? QStringLiteral("0") : match.captured(2);
    // The appended "0" lets an empty fraction such as "5." read as "0.0", giving minutes 0.
    const double fraction = QString(QStringLiteral("0.") + match.captured(3) + QLatin1Char('0')).toDouble();
    // "1.999" gives 59.94 minutes, which rounds to 60. The hours become "2" and the result "2:00".
    qint64 minutes = qint64(round(fraction * 60.0, 0));
    if (minutes >= 60) {
        hours = incremented(hours);
        minutes -= 60;
    }
    return sign + hours + QLatin1Char(':') + twoDigits(minutes);
}

double HoursBetween(const QString& from, const QString& to) {
    // Equal texts return before parsing, so an unreadable text compared with itself gives 0
    // without throwing.
    if (from == to) return 0;
    // Counted in whole minutes: the same value as the difference of
    // hours + minutes / 60, without the binary noise of two fractions.
    return double(minutesOfDay(to) - minutesOfDay(from)) / 60.0;
}

qint64 MillisecondsBetween(const QString& from, const QString& to) {
    if (from == to) return 0;
    // Nine-digit hours give about 6e10 minutes, about 3.6e15 ms, well inside qint64.
    return (minutesOfDay(to) - minutesOfDay(from)) * 60000;
}

}  // namespace dx::util
