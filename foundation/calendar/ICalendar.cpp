/*
 * Writes events as iCalendar text with libical. It builds a VCALENDAR with its header properties,
 * adds a copy of kTimeZone's VTIMEZONE, and then adds one VEVENT per event, all sharing a single
 * UTC DTSTAMP. Components are held in a Component unique_ptr until handed to their parent, so a
 * throw from add frees them. add turns any null property into a CalendarError carrying libical's
 * error text.
 */
#include "calendar/ICalendar.h"

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace dx::calendar {
namespace {

// Lets unique_ptr free a component that has not been handed to a parent.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

icaltimezone* zone() {
    // Looks the zone up in libical's built-in set; an unknown name throws.
    icaltimezone* z = icaltimezone_get_builtin_timezone(kTimeZone);
    if (!z) throw CalendarError(std::string("time zone not known to libical: ") + kTimeZone);
    return z;
}

// The zone's definition as libical makes it from the system's zone data,
// named by the zone's own name (libical puts its prefix before it).
icalcomponent* timeZoneComponent() {
    // A clone, so the calendar frees its own copy and not the component the zone keeps.
    icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone()));
    if (!vtimezone) throw CalendarError("no VTIMEZONE for the time zone");
    icalproperty* tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    // TZID is set to the plain zone name so it matches the TZID parameters written on DTSTART and
    // DTEND.
    if (tzid) icalproperty_set_tzid(tzid, kTimeZone);
    return vtimezone;
}

// Text values: line breaks as LF (libical writes them as "\n"), other
// control characters, which the format does not allow, as blanks.
QByteArray text(QString value) {
    // CR LF is replaced first, so "a\r\nb" yields one line break and not two.
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // For example U+0007 becomes a blank, while LF and tab are kept.
    for (QChar& c : value)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return value.toUtf8();
}

icaltimetype localTime(const QDateTime& when, bool allDay) {
    // An all-day event gets a date-only value; a timed one gets a time of day.
    icaltimetype t = allDay ? icaltime_null_date() : icaltime_null_time();
    t.year = when.date().year();
    t.month = when.date().month();
    t.day = when.date().day();
    if (!allDay) {
        t.hour = when.time().hour();
        t.minute = when.time().minute();
        t.second = when.time().second();
        // Attaches the zone to the time of day, so it is not left floating.
        icaltime_set_timezone(&t, zone());
    }
    return t;
}

// DTSTART or DTEND; a time of day names its zone.
icalproperty* timeProperty(icalproperty* (*make)(icaltimetype), const QDateTime& when,
                           bool allDay) {
    icalproperty* p = make(localTime(when, allDay));
    if (!allDay) icalproperty_add_parameter(p, icalparameter_new_tzid(kTimeZone));
    return p;
}

void add(icalcomponent* component, icalproperty* property) {
    if (!property) throw CalendarError(std::string("libical: ") + icalerror_strerror(icalerrno));
    icalcomponent_add_property(component, property);
}

icalcomponent* vevent(const Event& e, const icaltimetype& stamp) {
    Component ev(icalcomponent_new_vevent());
    add(ev.get(), icalproperty_new_uid(text(e.uid).constData()));
    add(ev.get(), icalproperty_new_dtstamp(stamp));
    add(ev.get(), timeProperty(icalproperty_new_dtstart, e.start, e.allDay));
    QDateTime end = e.end;
    // An all-day end that is not after the start day becomes the next day: start 5 May and end 5
    // May give DTEND 6 May.
    if (e.allDay && end.date() <= e.start.date())
        end = QDateTime(e.start.date().addDays(1), QTime());
    // A timed end before the start is moved to the start, giving an event of zero length.
    if (!e.allDay && end < e.start) end = e.start;
    add(ev.get(), timeProperty(icalproperty_new_dtend, end, e.allDay));
    add(ev.get(), icalproperty_new_summary(text(e.summary).constData()));
    if (!e.location.isEmpty())
        add(ev.get(), icalproperty_new_location(text(e.location).constData()));
    if (!e.description.isEmpty())
        add(ev.get(), icalproperty_new_description(text(e.description).constData()));
    add(ev.get(),
        icalproperty_new_status(e.cancelled ? ICAL_STATUS_CANCELLED : ICAL_STATUS_CONFIRMED));
    // Ownership passes to the caller, which adds the event to the calendar.
    return ev.release();
}

}  // namespace

QByteArray WriteCalendar(const std::vector<Event>& events, const QString& name,
                         const QDateTime& stamp) {
    Component cal(icalcomponent_new_vcalendar());
    add(cal.get(), icalproperty_new_version("2.0"));
    add(cal.get(), icalproperty_new_prodid("-//Dorvinex//Dorvinex//LV"));
    add(cal.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
    add(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    if (!name.isEmpty()) {
        // The X property is made with its value first and named afterwards.
        icalproperty* calName = icalproperty_new_x(text(name).constData());
        if (calName) icalproperty_set_x_name(calName, "X-WR-CALNAME");
        add(cal.get(), calName);
    }
    icalcomponent_add_component(cal.get(), timeZoneComponent());
    const icaltimetype dtstamp =
        icaltime_from_timet_with_zone(stamp.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    for (const Event& e : events) icalcomponent_add_component(cal.get(), vevent(e, dtstamp));
    // The _r form returns a buffer the caller owns; it is copied and then released with free.
    char* written = icalcomponent_as_ical_string_r(cal.get());
    if (!written) throw CalendarError(std::string("libical: ") + icalerror_strerror(icalerrno));
    QByteArray out(written);
    std::free(written);
    return out;
}

}  // namespace dx::calendar
