#pragma once

#include <QString>
#include <stdexcept>

namespace dx::util {

/// Thrown by the time helpers for a text that is not two whole numbers
/// around ":" (or, for DecimalHoursToClock, not a decimal number). Callers
/// check with IsValidTime or IsBlankTime first.
class ConversionError : public std::invalid_argument {
public:
    explicit ConversionError(const QString& text);
    /// The text that could not be read.
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

/// Hours and minutes of a time text.
struct HoursMinutes {
    int hours = 0;
    int minutes = 0;
    bool operator==(const HoursMinutes&) const = default;
};

/// The text before the first ":" and the text after it, each read as a whole
/// number (surrounding blanks allowed, no sign). Throws ConversionError.
HoursMinutes SplitTime(const QString& time);

/// True when the text is two whole numbers around ":" with hours 0 to 24 and
/// minutes 0 to 59 (so "24:00" and also "24:30" pass). Never throws.
bool IsValidTime(const QString& time);

/// True for an empty masked time field: only ":" is left after trimming.
bool IsBlankTime(const QString& time);

/// True when the time lies before the current minute of Clock (same hour
/// with fewer minutes, or an earlier hour). Throws ConversionError.
bool IsPastTime(const QString& time);

/// True when the time lies more than 0 and at most 15 minutes after the
/// current minute of Clock (the same day; no wrap past midnight).
/// Throws ConversionError.
bool IsWithin15Minutes(const QString& time);

/// Hours + minutes / 60 of a time text ("07:45" gives 7.75). Throws
/// ConversionError.
double TimeToHours(const QString& time);

/// The most hours HoursToTime writes out (2^53, the last whole number a
/// double counts exactly); a larger magnitude is shown as this many.
inline constexpr double kMaxShownHours = 9007199254740992.0;

/// Decimal hours as "hh:mm": whole hours and the fraction's minutes rounded to
/// the nearest whole minute (halves to even), each at least two digits.
/// Minutes that round to 60 are carried into the hours (1.9999 gives
/// "02:00"). A negative value gets a leading "-" ("-01:30"). A magnitude
/// above kMaxShownHours is shown as kMaxShownHours; a value that is not
/// finite gives empty text.
QString HoursToTime(double hours);

/// A decimal number text as "h:mm": the text before "." stays as written, the
/// fraction's minutes are rounded half away from zero and written with two
/// digits ("1.5" gives "1:30", "-0.5" gives "-0:30"); a text without "." gets
/// ":00" ("8" gives "8:00"). Minutes that round to 60 are carried into the
/// hours, however many digits they have. Throws ConversionError for a text
/// that is not a plain decimal.
QString DecimalHoursToClock(const QString& decimal);

/// The hours from one time text to another, negative when `to` is earlier;
/// 0 for equal texts. Throws ConversionError.
double HoursBetween(const QString& from, const QString& to);

/// HoursBetween in whole milliseconds (counted exactly, from the minutes;
/// nine-digit hours and minutes included).
qint64 MillisecondsBetween(const QString& from, const QString& to);

}  // namespace dx::util
