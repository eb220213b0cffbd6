// An agent's calendar file on a small firm planned around the change to
// summer time (Riga, 29.03.2026 03:00 -> 04:00), read back with libical and
// with a second parser (Python's icalendar), and mailed through a real SMTP
// server on loopback.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <map>

#include "../mail/SmtpServer.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "mail/Smtp.h"
#include "planning/logic/AgentCalendar.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

namespace dx::planning::test {
namespace {

// Notes for request 100, set by parameter in SetUp. They hold a semicolon, commas, a line break,
// double quotes and non-ASCII letters, and are long enough that the description must be folded
// over several lines. Any escaping or folding fault in the writer therefore shows as a mismatch
// when the parsed text is compared whole.
const QString kProblem = QStringLiteral(
    "Nestrādā kase; printeris drukā, bet čeki tukši.\nJāpārbauda arī \"galva\", "
    "lentes un ŪDEŅA bojājumi — ilgs teksts, kas noteikti jāsalauž vairākās rindās.");

// Seed rows, committed by SetUp. The calendar is written for agent 2; agent 3 owns request 103,
// which must be left out, and is the sender in the mail test. As the tests expect it, each event's
// UID is a prefix for the row's table plus the row's ISN: SP for service requests, RP for sales
// requests and SI for sheets.
const char* const kRows[] = {
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE) VALUES (10, 'SIA Ābols; Ķekava, filiāle', "
    "'Rīgas iela 1, Ķekava')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE) VALUES (11, 'Bērziņa skola', 'Skolas iela 3, Cēsis')",
    "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (5, 'Remonts')",
    "INSERT INTO N_AGENTS (ISN, GNOS, MAIL) VALUES (2, 'Anna Ērgle', 'anna@firma.lv')",
    "INSERT INTO N_AGENTS (ISN, GNOS, MAIL) VALUES (3, 'Jānis', 'janis@firma.lv')",
    // Anna's requests: before the change (two hours), after it and
    // rejected, without a time (all day); Jānis's and one outside the period.
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, KONS_VEIDS,"
    " PLAN_DAT, PLAN_LAIKS, PLAN_ILGUMS, ADRESE, TELEFONS, PERSONA) VALUES (100, '  100', 10, 1,"
    " 2, 5, '28.03.2026', '10:00', 2, 'Dārza iela 5-12, Ķekava', '29123456', 'Ģirts Ēķis')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, PLAN_DAT,"
    " PLAN_LAIKS, NOR_STATUS) VALUES (101, '  101', 11, 1, 2, '30.03.2026', '10:00', 'T')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, PLAN_DAT)"
    " VALUES (102, '  102', 11, 1, 2, '31.03.2026')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, PLAN_DAT,"
    " PLAN_LAIKS) VALUES (103, '  103', 11, 1, 3, '30.03.2026', '10:00')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, PLAN_DAT,"
    " PLAN_LAIKS) VALUES (104, '  104', 11, 1, 2, '02.04.2026', '10:00')",
    // A sales request in the night before the change.
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " PLAN_DAT, PLAN_LAIKS, KONT_VEIDS) VALUES (500, '  5', 11, 1, 2, 1, '29.03.2026', '01:00',"
    " 'Tikšanās')",
    // Sheets: across the change (02:00 to 05:00 on the clock is two hours),
    // one of request 100 running past midnight, and a day mark.
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END)"
    " VALUES (200, 11, 2, '29.03.2026', 5, '02:00', '05:00')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISAGENTS, DATUMS,"
    " TIME_START, TIME_END) VALUES (201, 100, 'SP', 10, 2, '31.03.2026', '22:00', '01:30')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END)"
    " VALUES (202, 1, 2, '30.03.2026', 1, '09:00', '12:00')",
};

// Start of the period handed to the writer, the day before the change to summer time; request 104,
// planned after kTo, must be missing from the file.
const QDate kFrom(2026, 3, 28);
const QDate kTo(2026, 4, 1);

// One event as read back: UTC times as seconds since the epoch (dates for
// all-day events), texts and status.
struct ReadEvent {
    // Timed events come from the file's own zone rules. All-day dates are converted without a
    // zone, so only their difference counts, one day being 86400 s.
    qint64 start = 0;
    qint64 end = 0;
    bool allDay = false;
    // The status holds libical's string form of STATUS, such as CONFIRMED or CANCELLED.
    QString summary, location, description, status;
};

// Expected instants are written as UTC wall times, with the Riga offset applied by hand in each
// case: 10:00 local in winter time (UTC+2) is utc(..., 8, 0), and 10:00 in summer time (UTC+3) is
// utc(..., 7, 0).
qint64 utc(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toSecsSinceEpoch();
}

// Deleter so the unique_ptr frees the parsed calendar through libical on every return, including
// the early ones after a failed expectation.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// Parses the file with libical; the times are converted with the file's own
// VTIMEZONE, so a wrong zone definition shows as a wrong instant.
std::map<QString, ReadEvent> parseWithLibical(const QByteArray& file) {
    // icalparser_parse_string yields null when no component parses; the failure is then recorded
    // and an empty map returned, so the test's lookups fail instead of reading through null.
    std::unique_ptr<icalcomponent, ComponentFree> cal(icalparser_parse_string(file.constData()));
    EXPECT_TRUE(cal);
    if (!cal) return {};
    // libical keeps going past malformed lines and records them as X-LIC-ERROR properties in the
    // component, so their count must be zero for the file to count as well formed.
    EXPECT_EQ(icalcomponent_count_errors(cal.get()), 0);
    icalcomponent* vtimezone =
        icalcomponent_get_first_component(cal.get(), ICAL_VTIMEZONE_COMPONENT);
    EXPECT_TRUE(vtimezone);
    if (!vtimezone) return {};
    // The zone is built from a clone of the file's VTIMEZONE, so it owns a copy separate from cal.
    icaltimezone* zone = icaltimezone_new();
    icaltimezone_set_component(zone, icalcomponent_new_clone(vtimezone));
    // Each timed DTSTART must refer to this same TZID, which is checked per event below.
    EXPECT_STREQ(icaltimezone_get_tzid(zone), "Europe/Riga");
    std::map<QString, ReadEvent> events;
    for (icalcomponent* ev = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
         ev; ev = icalcomponent_get_next_component(cal.get(), ICAL_VEVENT_COMPONENT)) {
        ReadEvent r;
        icalproperty* dtstart = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
        icalproperty* dtend = icalcomponent_get_first_property(ev, ICAL_DTEND_PROPERTY);
        const icaltimetype start = icalproperty_get_dtstart(dtstart);
        const icaltimetype end = icalproperty_get_dtend(dtend);
        // is_date is set for VALUE=DATE values; such events carry no TZID and are converted with
        // no zone.
        r.allDay = start.is_date;
        if (!r.allDay) {
            icalparameter* tzid = icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER);
            EXPECT_TRUE(tzid && QByteArray(icalparameter_get_tzid(tzid)) == "Europe/Riga");
        }
        // Times go through the file's own rules: sheet 200's 02:00, still UTC+2, gives 00:00 UTC,
        // and its 05:00, already UTC+3, gives 02:00 UTC, two hours apart though three on the
        // clock.
        r.start = icaltime_as_timet_with_zone(start, r.allDay ? nullptr : zone);
        r.end = icaltime_as_timet_with_zone(end, r.allDay ? nullptr : zone);
        r.summary = QString::fromUtf8(icalcomponent_get_summary(ev));
        if (const char* l = icalcomponent_get_location(ev)) r.location = QString::fromUtf8(l);
        if (const char* d = icalcomponent_get_description(ev)) r.description = QString::fromUtf8(d);
        r.status = QString::fromUtf8(icalproperty_status_to_string(icalcomponent_get_status(ev)));
        // Keyed by UID, so events come out sorted by it; a repeated UID would overwrite the
        // earlier event and show as a missing one.
        events[QString::fromUtf8(icalcomponent_get_uid(ev))] = r;
    }
    // Frees the cloned VTIMEZONE together with the zone; the calendar itself goes with its
    // unique_ptr.
    icaltimezone_free(zone, 1);
    return events;
}

// Each test gets a fresh database file holding the seed rows and request 100's notes.
class AgentCalendar : public ::testing::Test {
protected:
    void SetUp() override {
        database = file.connect();
        for (const char* sql : kRows) db::Statement(*database, QString::fromUtf8(sql)).execute();
        // The notes go in as a parameter so that the quotes and line break in kProblem need no SQL
        // escaping.
        db::Statement(*database, "UPDATE O_SERVIS_PIET SET PIEZIMES = :TEXT WHERE ISN = 100")
            .set("TEXT", kProblem)
            .execute();
        // Commits the seed rows while keeping the default transaction open, so later statements a
        // test runs through database continue in it.
        database->defaultTransaction().commitRetaining();
    }
    // The stamp defaults to a fixed UTC moment, so two files written in one test differ only by
    // the data or by a stamp passed on purpose.
    QByteArray write(const QDateTime& stamp = QDateTime(QDate(2026, 3, 20), QTime(8, 0), Qt::UTC)) {
        return AgentCalendarFile(*database, 2, kFrom, kTo, stamp);
    }

    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> database;
};

TEST_F(AgentCalendar, EventsAndTimesAcrossTheChangeToSummerTime) {
    const QByteArray ics = write();
    const std::map<QString, ReadEvent> events = parseWithLibical(ics);
    // Jānis's request, the one after the period and the day mark are left out.
    std::vector<QString> uids;
    for (const auto& [uid, e] : events) uids.push_back(uid);
    EXPECT_EQ(uids, (std::vector<QString>{"RP500@dorvinex", "SI200@dorvinex", "SI201@dorvinex",
                                          "SP100@dorvinex", "SP101@dorvinex", "SP102@dorvinex"}));
    struct Case {
        QString uid;
        qint64 start, end;
        QString status;
    };
    // Each case is traced from the seed rows. Request 100 at 10:00 with PLAN_ILGUMS 2 ends two
    // hours later. Request 500 at 01:00 local is 23:00 UTC the evening before and, with no
    // duration given, ends an hour later, as request 101 does. Sheet 201, from 22:00 to 01:30 the
    // next day, becomes 19:00 to 22:30 UTC on one UTC date.
    const Case cases[] = {
        // Winter time, UTC+2.
        {"SP100@dorvinex", utc(2026, 3, 28, 8, 0), utc(2026, 3, 28, 10, 0), "CONFIRMED"},
        {"RP500@dorvinex", utc(2026, 3, 28, 23, 0), utc(2026, 3, 29, 0, 0), "CONFIRMED"},
        // 02:00 winter time to 05:00 summer time: two hours.
        {"SI200@dorvinex", utc(2026, 3, 29, 0, 0), utc(2026, 3, 29, 2, 0), "CONFIRMED"},
        // Summer time, UTC+3; rejected.
        {"SP101@dorvinex", utc(2026, 3, 30, 7, 0), utc(2026, 3, 30, 8, 0), "CANCELLED"},
        // Past midnight.
        {"SI201@dorvinex", utc(2026, 3, 31, 19, 0), utc(2026, 3, 31, 22, 30), "CONFIRMED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.uid));
        const ReadEvent& e = events.at(c.uid);
        EXPECT_FALSE(e.allDay);
        EXPECT_EQ(e.start, c.start);
        EXPECT_EQ(e.end, c.end);
        EXPECT_EQ(e.status, c.status);
    }
    const ReadEvent& allDay = events.at("SP102@dorvinex");
    EXPECT_TRUE(allDay.allDay);
    // An all-day event's DTEND is the following date, so converted without a zone it lies exactly
    // one day after DTSTART.
    EXPECT_EQ(allDay.end - allDay.start, 24 * 3600);
    // The raw text must show the date form of DTSTART for request 102's planned day; the whole
    // file is printed on failure.
    EXPECT_TRUE(ics.contains("DTSTART;VALUE=DATE:20260331")) << ics.constData();
}

TEST_F(AgentCalendar, TextsArriveWholeAndLinesAreFoldedBetweenCharacters) {
    const QByteArray ics = write();
    const std::map<QString, ReadEvent> events = parseWithLibical(ics);
    const ReadEvent& request = events.at("SP100@dorvinex");
    // The client's name keeps its semicolon and comma after parsing, which holds only if the
    // writer escaped them as iCalendar text requires; an en dash separates client and kind.
    EXPECT_EQ(request.summary, "SIA Ābols; Ķekava, filiāle – Remonts");
    EXPECT_EQ(request.location, "Dārza iela 5-12, Ķekava");
    // The heading shows the request number without the leading spaces stored in NUMURS ('  100'
    // gives "Nr. 100"), followed by the notes and the contact line.
    EXPECT_EQ(request.description,
              "Servisa pieteikums Nr. 100\n" + kProblem + "\nTel.: 29123456, Ģirts Ēķis");
    // A sheet of the request: the request's problem text; the client's
    // address where the record has none; the kind's name where none is set.
    const ReadEvent& sheet = events.at("SI201@dorvinex");
    EXPECT_EQ(sheet.summary, "SIA Ābols; Ķekava, filiāle – Izpildes lapa");
    EXPECT_EQ(sheet.location, "Rīgas iela 1, Ķekava");
    EXPECT_TRUE(sheet.description.contains(kProblem));
    // A sales request's summary takes its KONT_VEIDS text where a service request has its kind's
    // name.
    EXPECT_EQ(events.at("RP500@dorvinex").summary, "Bērziņa skola – Tikšanās");

    // Every line ends with CR LF, is at most 75 octets long and is whole
    // UTF-8 on its own.
    ASSERT_TRUE(ics.endsWith("\r\n"));
    // Every LF belongs to a CR LF pair, so kProblem's line break was written escaped and never as
    // a raw line end.
    EXPECT_EQ(ics.count('\n'), ics.count("\r\n"));
    bool folded = false;
    // chopped(2) drops the final CR LF so that split leaves no empty last piece; each piece still
    // ends with its CR, hence the size minus one.
    for (const QByteArray& line : ics.chopped(2).split('\n')) {
        EXPECT_LE(line.size() - 1, 75) << line.constData();
        // A fresh decoder per line stops an incomplete sequence at the end of one line from being
        // completed by the next, which would hide a character split by a fold.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(line);
        EXPECT_FALSE(utf8.hasError()) << "a character split by folding: " << line.constData();
        // Continuation lines begin with a single space; the long notes must have forced at least
        // one.
        folded = folded || line.startsWith(' ');
        Q_UNUSED(text);
    }
    EXPECT_TRUE(folded);
}

TEST_F(AgentCalendar, UidsAndContentsStayBetweenExports) {
    // The second export has a later stamp, and request 100 moves from 10:00 to 11:00; nothing else
    // changes.
    const QByteArray first = write(QDateTime(QDate(2026, 3, 20), QTime(8, 0), Qt::UTC));
    // The plan changes a little: a calendar importing again updates the event.
    db::Statement(*database, "UPDATE O_SERVIS_PIET SET PLAN_LAIKS = '11:00' WHERE ISN = 100")
        .execute();
    database->defaultTransaction().commitRetaining();
    const QByteArray second = write(QDateTime(QDate(2026, 3, 21), QTime(8, 0), Qt::UTC));
    const auto a = parseWithLibical(first);
    const auto b = parseWithLibical(second);
    ASSERT_EQ(a.size(), b.size());
    // Both maps are sorted by UID, so walking them together pairs equal keys whenever the two
    // files hold the same events.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        // Apart from the moved request, each start must stay the same whatever the stamp.
        if (ia->first != "SP100@dorvinex")
            EXPECT_EQ(ia->second.start, ib->second.start) << qPrintable(ia->first);
    }
    // 11:00 in winter time, UTC+2, is 09:00 UTC.
    EXPECT_EQ(b.at("SP100@dorvinex").start, utc(2026, 3, 28, 9, 0));
}

TEST_F(AgentCalendar, ASecondParserReadsTheSameEvents) {
    QTemporaryDir dir;
    // The file goes to a temporary directory that is removed with dir when the test ends.
    const QString path = dir.filePath("grafiks.ics");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(write());
    out.close();
    QProcess python;
    // With -c, the path after the script is sys.argv[1]. The script gives each UID a list of
    // start, end, summary, description and status, with timed values as epoch seconds and dates as
    // ISO strings. It needs python3 with the icalendar package, or the nonzero exit fails the test
    // with Python's error text.
    python.start(
        "/usr/bin/python3",
        {"-c",
         "import icalendar, json, sys, datetime\n"
         "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
         "out = {}\n"
         "for e in cal.walk('VEVENT'):\n"
         "    s, t = e['DTSTART'].dt, e['DTEND'].dt\n"
         "    if isinstance(s, datetime.datetime):\n"
         "        s, t = int(s.timestamp()), int(t.timestamp())\n"
         "    else:\n"
         "        s, t = s.isoformat(), t.isoformat()\n"
         "    out[str(e['UID'])] = [s, t, str(e['SUMMARY']), str(e.get('DESCRIPTION', '')),\n"
         "                          str(e.get('STATUS'))]\n"
         "print(json.dumps(out, ensure_ascii=False))\n",
         path});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    // ensure_ascii=False leaves non-ASCII letters as UTF-8 in the output, which fromJson reads as
    // it is.
    const QJsonObject events = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_EQ(events.keys(), (QStringList{"RP500@dorvinex", "SI200@dorvinex", "SI201@dorvinex",
                                          "SP100@dorvinex", "SP101@dorvinex", "SP102@dorvinex"}));
    const QJsonArray sheet = events["SI200@dorvinex"].toArray();
    // These are the same instants libical gives for the sheet across the change.
    EXPECT_EQ(sheet[0].toInteger(), utc(2026, 3, 29, 0, 0));
    EXPECT_EQ(sheet[1].toInteger(), utc(2026, 3, 29, 2, 0));
    const QJsonArray request = events["SP100@dorvinex"].toArray();
    EXPECT_EQ(request[0].toInteger(), utc(2026, 3, 28, 8, 0));
    EXPECT_EQ(request[2].toString(), "SIA Ābols; Ķekava, filiāle – Remonts");
    EXPECT_EQ(request[3].toString(),
              "Servisa pieteikums Nr. 100\n" + kProblem + "\nTel.: 29123456, Ģirts Ēķis");
    EXPECT_EQ(events["SP101@dorvinex"].toArray()[4].toString(), "CANCELLED");
    EXPECT_EQ(events["SP102@dorvinex"].toArray()[0].toString(), "2026-03-31");
}

TEST_F(AgentCalendar, TheFileGoesToTheAgentAsAnAttachment) {
    dx::test::SmtpServer server;
    // start() returns an empty string when the server runs, else the reason, which is printed on
    // failure.
    const QString started = server.start();
    ASSERT_TRUE(started.isEmpty()) << qPrintable(started);
    const QByteArray ics = write();
    // Agent 2's contact is the recipient and agent 3's the sender, as the envelope checks below
    // show.
    const service::NoticeResult result =
        ScheduleMail(service::ReadAgentContact(*database, 2),
                     service::ReadAgentContact(*database, 3), kFrom, kTo, ics);
    ASSERT_TRUE(result.message) << qPrintable(result.refusal);
    ASSERT_TRUE(
        mail::SendMessage(mail::MailServer{"127.0.0.1", "", server.port()}, *result.message));
    // Each message the server took, as a JSON object with the fields read below.
    const QList<QJsonObject> received = server.messages();
    ASSERT_EQ(received.size(), 1);
    const QJsonObject m = received[0];
    EXPECT_EQ(m["rcpt_tos"].toArray()[0].toString(), "anna@firma.lv");
    EXPECT_EQ(m["from_addr"].toString(), "janis@firma.lv");
    EXPECT_EQ(m["subject"].toString(), "Grafiks 28.03.2026 - 01.04.2026");
    EXPECT_TRUE(m["body"].toString().contains("Anna Ērgle plānotie darbi"))
        << qPrintable(m["body"].toString());
    EXPECT_EQ(m["defects"].toArray().size(), 0)
        << qPrintable(QJsonDocument(m["defects"].toArray()).toJson());
    EXPECT_LE(m["max_line"].toInt(), 78);
    const QJsonArray files = m["attachments"].toArray();
    ASSERT_EQ(files.size(), 1);
    const QJsonObject a = files[0].toObject();
    // The filename carries the agent's name, with its non-ASCII letters, and the period.
    EXPECT_EQ(a["filename"].toString(), "grafiks Anna Ērgle 28.03.2026-01.04.2026.ics");
    EXPECT_EQ(a["content_type"].toString(), "text/calendar");
    // The decoded attachment must equal the written bytes exactly, CR LF line ends included.
    EXPECT_EQ(a["data"].toString().toUtf8(), ics);

    // Without an address nothing is composed, and the user is told whose is missing.
    db::Statement(*database, "UPDATE N_AGENTS SET MAIL = NULL WHERE ISN = 2").execute();
    const service::NoticeResult refused =
        ScheduleMail(service::ReadAgentContact(*database, 2),
                     service::ReadAgentContact(*database, 3), kFrom, kTo, ics);
    // No message is composed; the refusal names the agent whose address is missing.
    EXPECT_FALSE(refused.message);
    EXPECT_EQ(refused.refusal,
              "Grafiks netika nosūtīts - aģentam 'Anna Ērgle' nav norādīts e-mail!");
}

}  // namespace
}  // namespace dx::planning::test
