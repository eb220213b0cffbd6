#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

#include "calendar/ICalendar.h"
#include "service/logic/Notices.h"

namespace dx::db {
class Database;
}

namespace dx::planning {

/// An agent's plan for a period as his phone's calendar shows it: the
/// service and sales requests planned for him (PLAN_DAT) and his execution
/// sheets (DATUMS) of the period, day marks left out; rejected records come
/// as cancelled events, so a calendar that had them drops them.
///
/// Each event: UID "SP<key>@dorvinex", "RP<key>@dorvinex" or
/// "SI<key>@dorvinex"; summary "client – kind" (the consultation type of a
/// service request or sheet, the contact kind of a sales request, or the
/// record's name); location the record's address (the client's when the
/// record has none); description the number, the problem text (a sheet: its
/// request's, or its own notes) and the contact's telephone and name.
/// Times: a request from its planned time for its planned duration (one hour
/// when none is given); a sheet from its start to its end (an end before the
/// start is on the next day); a record without a valid time is an all-day
/// event. One statement per kind of record.
std::vector<calendar::Event> ReadAgentEvents(db::Database& db, int agent, const QDate& from,
                                             const QDate& to);

/// The agent's calendar file for the period (ReadAgentEvents written by
/// calendar::WriteCalendar), named after the agent. Throws db::DbError.
QByteArray AgentCalendarFile(db::Database& db, int agent, const QDate& from, const QDate& to,
                             const QDateTime& stamp);

/// "grafiks <agent> dd.mm.yyyy-dd.mm.yyyy.ics", with the characters a file
/// name cannot hold replaced by "_".
QString ScheduleFileName(const QString& agentName, const QDate& from, const QDate& to);

/// The mail that brings the file to the agent: to his address, from
/// `sender`, subject "Grafiks dd.mm.yyyy - dd.mm.yyyy", the file attached as
/// text/calendar. Refused (with the text to show) when the agent or the
/// sender has no address.
service::NoticeResult ScheduleMail(const service::AgentContact& agent,
                                   const service::AgentContact& sender, const QDate& from,
                                   const QDate& to, const QByteArray& file);

}  // namespace dx::planning
