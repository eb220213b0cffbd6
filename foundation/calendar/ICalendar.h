#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <stdexcept>
#include <vector>

namespace dx::calendar {

/// The time zone of every event: the firm works in Latvia.
inline constexpr char kTimeZone[] = "Europe/Riga";

/// One planned visit in a calendar file.
struct Event {
    /// Stable for the record, so that a calendar importing the file again
    /// updates the event instead of adding a second one.
    QString uid;
    /// Wall-clock times in kTimeZone; only the date and time are read. With
    /// `allDay` only the dates count: the event lasts from `start`'s day to
    /// the day before `end`'s (one day when `end` is not after `start`).
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    QString summary;
    QString location;
    QString description;
    bool cancelled = false;
};

/// A calendar that could not be written (libical refused a value).
class CalendarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The events as an iCalendar file (RFC 5545, written by libical): METHOD
/// PUBLISH, `name` as the calendar's name, the VTIMEZONE of kTimeZone, one
/// VEVENT per event with its start and end in that zone, DTSTAMP `stamp`
/// (UTC) and STATUS:CANCELLED for a cancelled one. UTF-8, lines ended by CR
/// LF and folded at 75 octets between characters.
QByteArray WriteCalendar(const std::vector<Event>& events, const QString& name,
                         const QDateTime& stamp);

}  // namespace dx::calendar
