// The rules of the request's side dialogs: the client's confirmation with
// the status it sets and the sent-to-client sheet, and the planned duration
// made of the work items.
#include <gtest/gtest.h>

#include "ServiceDb.h"
#include "util/Text.h"
#include "service/logic/ControlNames.h"
#include "service/logic/SideDialogs.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::service;

// Tests the rules behind the request's client-confirmation and planned-duration dialogs, plus one
// database test that records the sent-to-client sheet. StatusAfterConfirmation maps an answer and
// the current status to a new status; the "Ir izpildīts." status and unknown answers keep the
// status they had. CheckSentToClient and CheckPlanDuration return a CheckResult that carries a
// message and the control to focus. DatesOnAnswer and ConfirmationPerson fill dialog fields
// without overwriting ones already filled. PlanDurationFromItems sums the item times into a text
// and a number of hours.
TEST(ClientConfirmation, StatusSetByTheAnswer) {
    const struct {
        int answer;
        QString before, after;
    } cases[] = {
        {AnswerNotProcessed, "Gaida apmaksu vai apstiprinājumu.", "Nav izpildīts"},
        {AnswerSentToClient, "Nav izpildīts", "Gaida apmaksu vai apstiprinājumu."},
        {AnswerAccepted, "", "Nav izpildīts"},
        {AnswerRejected, "Nav izpildīts", "Klients noraidīja"},
        {AnswerInProgress, "Bija pildīts.", "Izpildes procesā..."},
        {AnswerRejected, "Ir izpildīts.", "Ir izpildīts."},  // a finished request keeps its status
        {AnswerInProgress, "Ir izpildīts.", "Ir izpildīts."},
        {7, "Bija pildīts.", "Bija pildīts."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusAfterConfirmation(c.answer, c.before), c.after)
            << c.answer << " " << qPrintable(c.before);
}

// Only the sent-to-client answer needs a person and a valid date; every failure gives the same
// message and focuses ApstPersona, even when only the date is missing.
TEST(ClientConfirmation, SentToClientNeedsPersonAndDate) {
    const QString message = "Jāievada dati par personu, kam nodots pieprasījums uz apstiprinājumu!";
    const QDate day(2024, 3, 5);
    const struct {
        int answer;
        QString person;
        QDate sent;
        bool ok;
    } cases[] = {
        {AnswerSentToClient, "Pēteris", day, true},
        {AnswerSentToClient, "", day, false},
        {AnswerSentToClient, "Pēteris", QDate(), false},
        {AnswerAccepted, "", QDate(), true},
    };
    for (const auto& c : cases) {
        const CheckResult r = CheckSentToClient(c.answer, c.person, c.sent);
        EXPECT_EQ(r.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.message, message);
            EXPECT_EQ(r.focus, controls::ApstPersona);
        }
    }

    // Dates are filled once; a filled date is kept.
    const QDate today(2024, 3, 8);
    // From empty dates, sent-to-client sets the first date to today; a repeat on a later day keeps
    // it, accepting fills the second date, and rejecting fills neither.
    ConfirmationDates dates = DatesOnAnswer(AnswerSentToClient, {}, today);
    EXPECT_EQ(dates, (ConfirmationDates{today, QDate()}));
    EXPECT_EQ(DatesOnAnswer(AnswerSentToClient, dates, today.addDays(3)), dates);
    dates = DatesOnAnswer(AnswerAccepted, dates, today.addDays(3));
    EXPECT_EQ(dates, (ConfirmationDates{today, today.addDays(3)}));
    EXPECT_EQ(DatesOnAnswer(AnswerRejected, {}, today), ConfirmationDates{});

    // An empty first argument falls back to the second; a non-empty one is kept.
    EXPECT_EQ(ConfirmationPerson("", "Pēteris"), "Pēteris");
    EXPECT_EQ(ConfirmationPerson("Ilze", "Pēteris"), "Ilze");
}

// Suite fixture on the service test database, holding the agent, client and kind that the recorded
// sheet refers to.
class SentToClient : public dx::service::test::ServiceDb {
protected:
    // Runs once for the suite; the commit makes the added rows available to every test in it.
    static void SetUpTestSuite() {
        ServiceDb::SetUpTestSuite();
        addAgent(2, "Jānis");
        addClient(5, "SIA Klients");
        addKind(3, "Apkope");
        database().defaultTransaction().commitRetaining();
    }
};

TEST_F(SentToClient, RecordedOnceAsASheetOfTheRequest) {
    SentToClientRequest r;
    r.isn = 701;
    r.client = 5;
    r.executor = 2;
    r.date = QDate(2024, 3, 1);
    r.number = util::PadLeft15("42");
    r.description = "Nestrādā kase";
    r.address = "Rīga";
    r.kind = 3;
    const QDate today(2024, 3, 8);
    ASSERT_TRUE(RecordSentToClient(database(), r, today));

    // Reads every sheet row; exactly one must exist after the first recording.
    db::Statement sheet(
        database(),
        "SELECT ISN, ISKLIENT, ISAGENTS, ISNODALA, DATUMS, PASUT_DAT, TIME_START, TIME_END, "
        "PASUT_NR, "
        "PASUT_PUNKTS, NAV_IZPILD, KM, PIEZIMES, ADRESE, DATU_VEIDS, ISPARENT, ISPARENT_FLAG FROM "
        "O_SERVIS_IZP");
    sheet.execute();
    ASSERT_TRUE(sheet.next());
    EXPECT_GT(sheet.value("ISN").toInt(), 0);  // given by the database
    EXPECT_EQ(sheet.value("ISKLIENT").toInt(), 5);
    EXPECT_EQ(sheet.value("ISAGENTS").toInt(), 2);
    EXPECT_EQ(sheet.value("ISNODALA").toInt(), 1);  // no department: 1
    EXPECT_EQ(sheet.value("DATUMS").toDate(), today);
    EXPECT_EQ(sheet.value("PASUT_DAT").toDate(), QDate(2024, 3, 1));
    // The recorded sheet carries no work of its own: both times are 00:00 and KM is 0.
    EXPECT_EQ(sheet.value("TIME_START").toString(), "00:00");
    EXPECT_EQ(sheet.value("TIME_END").toString(), "00:00");
    EXPECT_EQ(sheet.value("PASUT_NR").toString(), util::PadLeft15("42"));
    EXPECT_EQ(sheet.value("PASUT_PUNKTS").toString(), "-");
    EXPECT_EQ(sheet.value("NAV_IZPILD").toInt(), 1);
    EXPECT_EQ(sheet.value("KM").toInt(), 0);
    EXPECT_EQ(sheet.value("PIEZIMES").toString(), "Aizsūtīts klientam: Nestrādā kase");
    EXPECT_EQ(sheet.value("ADRESE").toString(), "Rīga");
    EXPECT_EQ(sheet.value("DATU_VEIDS").toInt(), 3);
    // The sheet points back to the request through ISPARENT = r.isn with ISPARENT_FLAG "SP".
    EXPECT_EQ(sheet.value("ISPARENT").toInt(), 701);
    EXPECT_EQ(sheet.value("ISPARENT_FLAG").toString(), "SP");
    EXPECT_FALSE(sheet.next());
    sheet.close();

    // The same request data recorded again, this time on a later day, is refused and adds no row.
    EXPECT_FALSE(
        RecordSentToClient(database(), r, today.addDays(1)));  // "Jau bija aizsutīts klientam!"
    // With only the number changed, recording goes through, so the refusal depends on the number;
    // the table then holds two rows.
    r.number = util::PadLeft15("43");
    EXPECT_TRUE(RecordSentToClient(database(), r, today));
    EXPECT_EQ(column("SELECT COUNT(*) FROM O_SERVIS_IZP").value(0).toInt(), 2);
}

// Hours and minutes of the three item times are summed with the minutes carried, so 10:75 becomes
// 11:15, or 11.25 hours. Blank and masked fields count as nothing. A zero total or a non-numeric
// part gives nullopt. The 30:00 case shows the sum may pass 24 hours.
TEST(PlannedExecution, DurationFromTheItemTimes) {
    const struct {
        QString a, b, c;
        std::optional<PlanDuration> duration;
    } cases[] = {
        {"01:40", "00:20", "", PlanDuration{"02:00", 2}},
        {"01:45", "00:30", "  :  ", PlanDuration{"02:15", 2.25}},
        {"00:00", "00:30", "__:__", PlanDuration{"00:30", 0.5}},
        {"10:75", "", "", PlanDuration{"11:15", 11.25}},
        {"20:00", "10:00", "", PlanDuration{"30:00", 30}},
        {"00:00", "", "  :  ", std::nullopt},  // nothing planned: the duration stays
        {"", "", "", std::nullopt},
        {"00:00", "00:00", "00:00", std::nullopt},
        {"ab:cd", "01:00", "", std::nullopt},  // not two numbers: nothing is changed
        // Stored absurdities add up past an int without wrapping.
        {"999999999:99", "999999999:99", "999999999:99",
         PlanDuration{"3000000001:57", 3000000001 + 57 / 60.0}},
    };
    // Three times 999999999:99 sum to 2999999997 hours plus 297 minutes; the 4:57 carried over
    // gives 3000000001:57, which is past the int range.
    for (const auto& c : cases)
        EXPECT_EQ(PlanDurationFromItems(c.a, c.b, c.c), c.duration)
            << qPrintable(c.a + " " + c.b + " " + c.c);
}

// Unlike the summed duration, a planned duration accepted at OK must be a valid time up to 24:00;
// 25:00 and 10:75 fail with zero hours and focus on DarbaIlgums.
TEST(PlannedExecution, DurationAcceptedAtOk) {
    const struct {
        QString text;
        bool ok;
        double hours;
    } cases[] = {{"24:00", true, 24},
                 {"02:15", true, 2.25},
                 {"10:75", false, 0},
                 {"  :  ", false, 0},
                 {"25:00", false, 0}};
    for (const auto& c : cases) {
        const PlanDurationCheck r = CheckPlanDuration(c.text);
        EXPECT_EQ(r.check.ok(), c.ok) << qPrintable(c.text);
        EXPECT_DOUBLE_EQ(r.hours, c.hours) << qPrintable(c.text);
        if (!c.ok) {
            EXPECT_EQ(r.check.message, "Kļūda. Darba ilgums nav korekts!");
            EXPECT_EQ(r.check.focus, controls::DarbaIlgums);
        }
    }
}
