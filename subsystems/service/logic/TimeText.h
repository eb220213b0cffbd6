#pragma once

#include <QString>
#include <optional>

namespace dx::service {

/// True for a time field with nothing typed: empty text, or only the
/// separator left once the mask's blanks ("  :  ", "__:__") are removed.
bool IsEmptyTime(const QString& time);

/// Minutes since midnight of a time of day "hh:mm", for texts that pass
/// IsValidTime and lie within the day: "24:00" is the end of the day (1440);
/// "24:01" to "24:59" and invalid texts give nothing.
std::optional<int> MinutesOfDay(const QString& time);

/// A count of minutes as "hh:mm" with at least two digits each.
QString MinutesToText(int minutes);

/// The time of day `minutes` after `time` (before it when negative), wrapped
/// past midnight (23:00 plus 120 minutes is 01:00). Nothing when `time` is
/// not a time of day.
std::optional<QString> AddMinutes(const QString& time, int minutes);

}  // namespace dx::service
