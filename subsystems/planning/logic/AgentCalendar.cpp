/*
 * Builds one agent's calendar for a period from three kinds of records, each read by its own
 * statement whose columns follow the Column order, turning every row into a calendar::Event and
 * sorting all of them by start. AgentCalendarFile passes those events with the agent's name to
 * calendar::WriteCalendar. ScheduleFileName and ScheduleMail package the file for saving or
 * mailing: the name has characters that a file name cannot hold replaced, and the mail is refused
 * with a text to show when either address is empty.
 */
#include "planning/logic/AgentCalendar.h"

#include <QRegularExpression>
#include <optional>

#include "db/Database.h"
#include "db/Statement.h"
#include "util/Times.h"

namespace dx::planning {
namespace {

// Used for the dates in the file name, the mail subject and the mail body.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// The columns every statement gives, in this order.
enum Column {
    Key,
    Day,
    Start,
    End,
    Hours,
    // KindText is the consultation type's name for service requests and sheets (left-joined, so it
    // may be null) and the contact kind column for sales requests; Hours is given only by service
    // requests and End only by sheets.
    Client,
    KindText,
    Address,
    ClientAddress,
    Problem,
    Phone,
    Person,
    Number,
    Status
};

// uidPrefix keeps the keys of the three tables apart in the UID, so equal keys from different
// tables never give the same event.
struct Kind {
    QString uidPrefix;
    QString name;    // when the record names no kind of its own
    QString number;  // "Pieteikums Nr." ...
    QString sql;
};

const std::vector<Kind>& kinds() {
    // Built once on first call. The order here is the order events are appended, so after the
    // stable sort SP comes before RP before SI at equal starts. The sheet statement takes its
    // request's notes only when the parent is flagged 'SP', else its own notes.
    static const std::vector<Kind> all = {
        {"SP", QStringLiteral("Servisa pieteikums"), QStringLiteral("Servisa pieteikums Nr. "),
         "SELECT P.ISN, P.PLAN_DAT, P.PLAN_LAIKS, CAST(NULL AS VARCHAR(10)), P.PLAN_ILGUMS, "
         "K.GNOS, V.GNOS, P.ADRESE, K.ADRESE, P.PIEZIMES, P.TELEFONS, P.PERSONA, P.NUMURS, "
         "P.NOR_STATUS FROM O_SERVIS_PIET P JOIN N_KLIENT K ON K.ISN = P.ISKLIENT "
         "LEFT JOIN N_VEIDI V ON V.ISN = P.KONS_VEIDS "
         "WHERE P.ISIZPILDITAJS = :AGENT AND P.PLAN_DAT >= :DATE_FROM AND P.PLAN_DAT < :DATE_NEXT "
         "ORDER BY P.PLAN_DAT, P.ISN"},
        {"RP", QStringLiteral("Realizācijas pieteikums"),
         QStringLiteral("Realizācijas pieteikums Nr. "),
         "SELECT R.ISN, R.PLAN_DAT, R.PLAN_LAIKS, CAST(NULL AS VARCHAR(10)), "
         "CAST(NULL AS DOUBLE PRECISION), K.GNOS, R.KONT_VEIDS, R.ADRESE, K.ADRESE, R.PIEZIMES, "
         "R.TELEFONS, R.PERSONA, R.NUMURS, R.NOR_STATUS "
         "FROM O_REALIZ_PIET R JOIN N_KLIENT K ON K.ISN = R.ISKLIENT "
         "WHERE R.ISIZPILDITAJS = :AGENT AND R.PLAN_DAT >= :DATE_FROM AND R.PLAN_DAT < :DATE_NEXT "
         "ORDER BY R.PLAN_DAT, R.ISN"},
        {"SI", QStringLiteral("Izpildes lapa"), QStringLiteral("Izpildes lapa, pieteikums Nr. "),
         "SELECT I.ISN, I.DATUMS, I.TIME_START, I.TIME_END, CAST(NULL AS DOUBLE PRECISION), "
         "K.GNOS, V.GNOS, I.ADRESE, K.ADRESE, COALESCE(P.PIEZIMES, I.PIEZIMES), I.TELEFONS, "
         "I.PERSONA, P.NUMURS, I.NOR_STATUS FROM O_SERVIS_IZP I "
         "JOIN N_KLIENT K ON K.ISN = I.ISKLIENT LEFT JOIN N_VEIDI V ON V.ISN = I.DATU_VEIDS "
         "LEFT JOIN O_SERVIS_PIET P ON P.ISN = I.ISPARENT AND I.ISPARENT_FLAG = 'SP' "
         "WHERE I.ISAGENTS = :AGENT AND I.DATUMS >= :DATE_FROM AND I.DATUMS < :DATE_NEXT "
         "AND (I.DATU_VEIDS IS NULL OR I.DATU_VEIDS NOT IN (0, 1, 2)) "
         "ORDER BY I.DATUMS, I.ISN"},
    };
    return all;
}

// A date column that arrives as QDateTime gives its date part; anything else goes through toDate.
QDate dateOf(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// The QTime is used by placeInTime only as a validity test; the minutes themselves come from
// SplitTime, so a wall-clock value past 23:59 is not wrapped by QTime.
std::optional<QTime> timeOf(const QString& text) {
    if (!util::IsValidTime(text)) return std::nullopt;
    const util::HoursMinutes hm = util::SplitTime(text);
    return QTime(0, 0).addSecs(qint64(hm.hours) * 3600 + qint64(hm.minutes) * 60);
}

// Start and end as wall-clock times of the day; "24:00" is the next day's
// midnight.
void placeInTime(calendar::Event& e, const QDate& day, const QString& startText,
                 const QString& endText, const QVariant& hours) {
    // No valid start: the event covers the whole day, from its midnight to the next day's.
    const std::optional<QTime> start = timeOf(startText);
    if (!start) {
        e.allDay = true;
        e.start = QDateTime(day, QTime(0, 0));
        e.end = QDateTime(day.addDays(1), QTime(0, 0));
        return;
    }
    const int startMinutes =
        util::SplitTime(startText).hours * 60 + util::SplitTime(startText).minutes;
    // Adding seconds to midnight instead of building a QTime lets 1440 minutes ("24:00") land on
    // the next day at 00:00.
    e.start = QDateTime(day, QTime(0, 0)).addSecs(qint64(startMinutes) * 60);
    if (const std::optional<QTime> end = timeOf(endText)) {
        const util::HoursMinutes hm = util::SplitTime(endText);
        const int endMinutes = hm.hours * 60 + hm.minutes;
        // Start 22:00 (1320) and end 01:30 (90): 90 < 1320, so the end is 01:30 on the next day;
        // an end equal to the start stays on the same day and gives a zero-length event.
        const QDate endDay = endMinutes < startMinutes ? day.addDays(1) : day;
        e.end = QDateTime(endDay, QTime(0, 0)).addSecs(qint64(endMinutes) * 60);
        return;
    }
    // Without a valid end, a null, zero or negative duration gives one hour; otherwise hours round
    // to the nearest minute, e.g. 1.25 h gives 75 minutes and 0.333 h gives 20 (19.98 + 0.5
    // truncated).
    const double planned = hours.isNull() ? 0 : hours.toDouble();
    const qint64 minutes = planned > 0 ? qint64(planned * 60 + 0.5) : 60;
    e.end = e.start.addSecs(minutes * 60);
}

}  // namespace

// The period includes its last day: DATE_NEXT is the day after `to` and the statements compare
// with "<". Every text column is trimmed before use.
std::vector<calendar::Event> ReadAgentEvents(db::Database& db, int agent, const QDate& from,
                                             const QDate& to) {
    std::vector<calendar::Event> events;
    for (const Kind& kind : kinds()) {
        db::Statement st(db, db.readTransaction(), kind.sql);
        st.set("AGENT", agent);
        st.set("DATE_FROM", from);
        st.set("DATE_NEXT", to.addDays(1));
        st.execute();
        while (st.next()) {
            calendar::Event e;
            // The UID depends only on the kind and key, so a calendar opening a later file for the
            // same records updates those events instead of adding copies.
            e.uid = kind.uidPrefix + QString::number(st.value(Key).toInt()) + "@dorvinex";
            placeInTime(e, dateOf(st.value(Day)), st.value(Start).toString(),
                        st.value(End).toString(), st.value(Hours));
            const QString kindName = st.value(KindText).toString().trimmed();
            // The record's own kind name wins; Kind::name is used only when that column is empty
            // or null.
            e.summary = st.value(Client).toString().trimmed() + QStringLiteral(" – ") +
                        (kindName.isEmpty() ? kind.name : kindName);
            const QString address = st.value(Address).toString().trimmed();
            e.location = address.isEmpty() ? st.value(ClientAddress).toString().trimmed() : address;
            QStringList lines;
            const QString number = st.value(Number).toString().trimmed();
            if (!number.isEmpty()) lines << kind.number + number;
            const QString problem = st.value(Problem).toString().trimmed();
            if (!problem.isEmpty()) lines << problem;
            const QString phone = st.value(Phone).toString().trimmed();
            const QString person = st.value(Person).toString().trimmed();
            // The filter on "." drops empty strings, so with a phone but no person the line is
            // "Tel.: <phone>" with no trailing comma.
            if (!phone.isEmpty() || !person.isEmpty())
                lines
                    << QStringLiteral("Tel.: ") +
                           QStringList({phone, person}).filter(QRegularExpression(".")).join(", ");
            e.description = lines.join('\n');
            // Only a status exactly "T" (not trimmed) marks the event cancelled.
            e.cancelled = st.value(Status).toString() == QLatin1String("T");
            events.push_back(std::move(e));
        }
    }
    // stable_sort keeps, among equal starts, the kinds' order and each statement's own date and
    // key order.
    std::stable_sort(
        events.begin(), events.end(),
        [](const calendar::Event& a, const calendar::Event& b) { return a.start < b.start; });
    return events;
}

QByteArray AgentCalendarFile(db::Database& db, int agent, const QDate& from, const QDate& to,
                             const QDateTime& stamp) {
    const std::vector<calendar::Event> events = ReadAgentEvents(db, agent, from, to);
    // The trimmed agent name is passed as the calendar's name; the stamp is passed through
    // unchanged.
    const QString name = service::ReadAgentContact(db, agent).name.trimmed();
    return calendar::WriteCalendar(events, name, stamp);
}

QString ScheduleFileName(const QString& agentName, const QDate& from, const QDate& to) {
    QString name =
        QStringLiteral("grafiks %1 %2-%3.ics")
            .arg(agentName.trimmed(), from.toString(kDateFormat), to.toString(kDateFormat));
    // Compiled once. Slash, backslash, colon, asterisk, question mark, double quote, angle
    // brackets, bar and control characters 0x00 to 0x1F each become "_", so an agent "A/B" gives
    // "grafiks A_B ...".
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    name.replace(unsafe, QStringLiteral("_"));
    return name;
}

service::NoticeResult ScheduleMail(const service::AgentContact& agent,
                                   const service::AgentContact& sender, const QDate& from,
                                   const QDate& to, const QByteArray& file) {
    service::NoticeResult result;
    // The agent's address is checked before the sender's, so when both are missing only the
    // agent's refusal is shown.
    if (agent.mail.trimmed().isEmpty()) {
        result.refusal =
            "Grafiks netika nosūtīts - aģentam '" + agent.name.trimmed() + "' nav norādīts e-mail!";
        return result;
    }
    if (sender.mail.trimmed().isEmpty()) {
        // A sender with neither address nor name gets the text saying no agent with an address is
        // linked to the user; a named sender without an address is named in the text.
        result.refusal = sender.name.trimmed().isEmpty()
                             ? QStringLiteral(
                                   "Grafiks netika nosūtīts - lietotājam nav piesaistīts "
                                   "aģents ar e-mail adresi!")
                             : QString("Grafiks netika nosūtīts - lietotāja aģentam '" +
                                       sender.name.trimmed() + "' nav norādīts e-mail!");
        return result;
    }
    mail::MailMessage m;
    m.senderAddress = sender.mail.trimmed();
    m.recipients << agent.mail.trimmed();
    m.subject = "Grafiks " + from.toString(kDateFormat) + " - " + to.toString(kDateFormat);
    m.body << "Pielikumā " + agent.name.trimmed() + " plānotie darbi no " +
                  from.toString(kDateFormat) + " līdz " + to.toString(kDateFormat) + "."
           << QStringLiteral(
                  "Atverot failu, notikumi tiek pievienoti kalendāram vai atjaunoti tajā.");
    // The attachment's name comes from ScheduleFileName, the same name used when saving, and
    // carries the bytes of `file` as given.
    m.attachments.push_back({ScheduleFileName(agent.name, from, to),
                             "text/calendar; charset=UTF-8; method=PUBLISH", file});
    result.message = std::move(m);
    return result;
}

}  // namespace dx::planning
