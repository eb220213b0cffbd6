// The sales request and execution sheet saves: their checks in order with
// message and focus, numbering over a real database, the sheet's time span
// and what a saved sheet passes on.
#include <gtest/gtest.h>

#include "SalesDb.h"
#include "db/Statement.h"
#include "sales/logic/ControlNames.h"
#include "sales/logic/GoodsLines.h"
#include "sales/logic/SalesSave.h"
#include "support/QStringPrinter.h"
#include "util/Clock.h"

using namespace dx;
using namespace dx::sales;
namespace c = dx::sales::controls;

namespace {

// Passes every request check, so each case changes one value and expects that value's message.
SalesRequestValues validRequest() {
    SalesRequestValues v;
    v.number = "7";
    v.client = 2;
    v.phone = "67000000";
    v.planTime = "09:00";
    v.time = "10:15:30";  // a new request's time carries seconds
    v.department = 1;
    v.executor = 3;
    v.requester = 2;
    v.date = QDate(2024, 3, 5);
    v.planDate = QDate(2024, 3, 6);
    return v;
}

// Passes every sheet check; 09:30 to 11:15 is a valid period.
SalesSheetValues validSheet() {
    SalesSheetValues v;
    v.client = 2;
    v.agent = 2;
    v.department = 1;
    v.date = QDate(2024, 3, 5);
    v.status = "Gaidām atbildi";
    v.km = 12;
    v.start = "09:30";
    v.end = "11:15";
    return v;
}

// Expected notice for a taken number; the argument is the number padded to 15 characters.
QString notice(const QString& padded) {
    return "Pieteikuma numurs '" + padded +
           "' datu bazē jau eksistē!\nTiks paņemts nakošais numurs!";
}

}  // namespace

class SalesSave : public dx::sales::test::SalesDb {
protected:
    static void SetUpTestSuite() {
        SalesDb::SetUpTestSuite();
        addAgent(2, "Anna");
        addAgent(3, "Juris");
        addClient(2, "Alfa");
        // The client's address, which a follow-up request is expected to copy.
        run("UPDATE N_KLIENT SET ADRESE = 'Rīgas iela 1' WHERE ISN = 2");
        database().defaultTransaction().commitRetaining();
    }
};

TEST_F(SalesSave, RequestChecksInOrderWithMessageAndFocus) {
    // 1 March is locked, so a date or planned date on that day fails.
    lockDay(QDate(2024, 3, 1));
    struct Case {
        const char* what;
        std::function<void(SalesRequestValues&)> change;
        QString message;
        QString focus;
    };
    // Key 1 is the "none" row for client, executor and requester, and a client of 0 is what a
    // search with no match leaves.
    const std::vector<Case> cases = {
        {"blank number", [](auto& v) { v.number = "  "; }, "Nav ievadīts numurs!", c::Numurs},
        {"client never chosen", [](auto& v) { v.client = 1; }, "Nav klienta nosaukuma!",
         c::Klients},
        {"search found no client", [](auto& v) { v.client = 0; }, "Nav klienta nosaukuma!",
         c::Klients},
        {"no telephone", [](auto& v) { v.phone.clear(); }, "Nav klienta telefona numura!",
         c::Telefons},
        {"planned 24:60", [](auto& v) { v.planTime = "24:60"; }, "Nekorekts laiks!", c::PlanLaiks},
        {"planned 25:00", [](auto& v) { v.planTime = "25:00"; }, "Nekorekts laiks!", c::PlanLaiks},
        {"empty masked time", [](auto& v) { v.time = "  :  "; }, "Nekorekts laiks!", c::Laiks},
        {"no department", [](auto& v) { v.department.reset(); }, "Nav nodaļas!", c::Nodala},
        {"executor is the none row", [](auto& v) { v.executor = 1; }, "Nav ievadīts izpilditājs!",
         c::Izpilditajs},
        {"requester is the none row", [](auto& v) { v.requester = 1; },
         "Nav ievadīts pieteicējs!", c::Pieteicejs},
        {"locked date", [](auto& v) { v.date = QDate(2024, 3, 1); }, "Datums nav atļauts!",
         c::Datums},
        {"locked planned date", [](auto& v) { v.planDate = QDate(2024, 3, 1); },
         "Plan. datums nav atļauts!", c::PlanDat},
        // The first failing check wins.
        {"client and telephone missing",
         [](auto& v) {
             // The client check runs before the telephone check, so only the client's message and
             // focus come back.
             v.client = 1;
             v.phone.clear();
         },
         "Nav klienta nosaukuma!", c::Klients},
    };
    for (const Case& k : cases) {
        SalesRequestValues v = validRequest();
        k.change(v);
        const SalesRequestSaveResult r = CheckSalesRequestSave(database(), v);
        EXPECT_EQ(r.check, CheckResult::Error(k.message, k.focus)) << k.what;
    }
    SalesRequestValues v = validRequest();
    // 24:00 passes although 24:60 and 25:00 fail.
    v.planTime = "24:00";
    const SalesRequestSaveResult ok = CheckSalesRequestSave(database(), v);
    EXPECT_TRUE(ok.check.ok());
    // The accepted number "7" is returned left-padded to 15 characters.
    EXPECT_EQ(ok.number, "              7");
}

TEST_F(SalesSave, NumberingOfRequests) {
    // An empty table starts at 1.
    EXPECT_EQ(NextSalesNumber(database(), SalesRequestNumbers()), "1");
    // The sheet numbering has its own source, and it also starts at 1.
    EXPECT_EQ(NextSalesNumber(database(), SalesSheetNumbers()), "1");

    addSalesRequest({{"ISN", 301}, {"NUMURS", "9"}});
    addSalesRequest({{"ISN", 302}, {"NUMURS", "10"}});
    // The next number is the numeric maximum plus one: 10 + 1 = 11.
    addSalesRequest({{"ISN", 303}, {"NUMURS", "A-1"}});  // not a number: ignored
    // Numeric maximum: "10" is above "9" although "A-1" sorts above both.
    EXPECT_EQ(NextSalesNumber(database(), SalesRequestNumbers()), "11");

    SalesRequestValues v = validRequest();
    v.inserting = true;
    v.number = "007";  // leading zeros kept, not renumbered
    SalesRequestSaveResult r = CheckSalesRequestSave(database(), v);
    ASSERT_TRUE(r.check.ok());
    // "007" is not taken, so it is kept as typed, only padded, and no notice is given.
    EXPECT_EQ(r.number, "            007");
    EXPECT_TRUE(r.notices.isEmpty());

    // 9 is taken, so the next number, 11, is used and the notice names the padded "9".
    v.number = "9";  // taken: the next free number, with the notice
    r = CheckSalesRequestSave(database(), v);
    ASSERT_TRUE(r.check.ok());
    EXPECT_EQ(r.number, "             11");
    EXPECT_EQ(r.notices, QStringList{notice("              9")});

    v.inserting = false;  // an edited request keeps its number
    EXPECT_EQ(CheckSalesRequestSave(database(), v).number, "              9");
}

// When the test's only stored number, "X", is taken, no next number can be worked out; the check
// ends with an error that has no focus, while the taken-number notice is still returned.
TEST_F(SalesSave, TakenNumberWithNoNumberToGoOnEndsWithTheError) {
    addSalesRequest({{"ISN", 311}, {"NUMURS", "X"}});
    SalesRequestValues v = validRequest();
    v.inserting = true;
    v.number = "X";
    const SalesRequestSaveResult r = CheckSalesRequestSave(database(), v);
    EXPECT_EQ(r.check, CheckResult::Error("Nevaru aprēķināt nakošo numuru!"));
    EXPECT_EQ(r.notices.size(), 1);
}

TEST_F(SalesSave, SheetChecksInOrder) {
    lockDay(QDate(2024, 3, 1));
    struct Case {
        const char* what;
        std::function<void(SalesSheetValues&)> change;
        QString message;
        QString focus;
        // True only for the time-period checks, which are expected to show an error box instead of
        // only moving focus.
        bool errorBox;
    };
    const std::vector<Case> cases = {
        {"no client", [](auto& v) { v.client = 1; }, "Nav ievadīts klients!", c::IzpKlients, false},
        {"no agent", [](auto& v) { v.agent.reset(); }, "Nav izpildītāja!", c::IzpIzpilditajs,
         false},
        {"no department", [](auto& v) { v.department = 0; }, "Nav nodaļas!", c::IzpNodala, false},
        {"date before 2000", [](auto& v) { v.date = QDate(1999, 12, 31); },
         "Nav ievadīts izpildes datums!", c::IzpDatums, false},
        {"no date", [](auto& v) { v.date = QDate(); }, "Nav ievadīts izpildes datums!",
         c::IzpDatums, false},
        {"no status", [](auto& v) { v.status.clear(); }, "Nav izvēlēts pieteikuma statuss!",
         c::IzpStatuss, false},
        {"next date without action",
         [](auto& v) {
             // A blank action with a date fails, so a blank action counts as none.
             v.nextAction = "  ";
             v.nextActionDate = QDate(2024, 3, 9);
         },
         "Nav ievadīta nākošā darbība!", c::IzpNextAction, false},
        {"action without date", [](auto& v) { v.nextAction = "Sazvanīties"; },
         "Nav ievadīts nākošās darbības datums!", c::IzpNextActDate, false},
        {"negative kilometres", [](auto& v) { v.km = -1; }, "Kilometri nevar būt < 0 !", c::IzpKm,
         false},
        {"start without end", [](auto& v) { v.end = "  :  "; },
         "Laika periods jānorāda līdz galam!", c::IzpLaiksNo, true},
        {"start not a time", [](auto& v) { v.start = "25:00"; }, "Nekorekts laika perioda sakums!",
         c::IzpLaiksNo, true},
        {"end not a time", [](auto& v) { v.end = "11:60"; }, "Nekorekts laika perioda beigums!",
         c::IzpLaiksLidz, true},
        {"23:30 plus an hour wraps to 00:30",
         [](auto& v) {
             v.start = "23:30";
             // 23:30 plus one hour wraps to 00:30, which is before the start, so the period is
             // refused.
             v.end = *SheetEnd("23:30", "01:00");
         },
         "Nekorekts laika periods!", c::IzpLaiksNo, true},
        {"locked day", [](auto& v) { v.date = QDate(2024, 3, 1); }, "Datums nav atļauts!",
         c::IzpDatums, false},
    };
    for (const Case& k : cases) {
        SalesSheetValues v = validSheet();
        k.change(v);
        const SalesSheetSaveCheck r = CheckSalesSheetSave(database(), v);
        EXPECT_EQ(r.check, CheckResult::Error(k.message, k.focus)) << k.what;
        EXPECT_EQ(r.errorBox, k.errorBox) << k.what;
    }

    SalesSheetValues v = validSheet();
    v.km.reset();  // empty kilometres are saved as 0
    v.start = v.end = "  :  ";  // no period at all passes
    SalesSheetSaveCheck r = CheckSalesSheetSave(database(), v);
    EXPECT_TRUE(r.check.ok());
    // kmToZero is set only when kilometres are empty; the valid sheet's 12 km leaves it false.
    EXPECT_TRUE(r.kmToZero);
    EXPECT_FALSE(CheckSalesSheetSave(database(), validSheet()).kmToZero);
}

TEST(SalesSheetTimes, SpanArithmetic) {
    // The end is start plus duration: 09:30 + 01:45 = 11:15, and a sum past midnight wraps.
    EXPECT_EQ(SheetEnd("09:30", "01:45"), "11:15");
    EXPECT_EQ(SheetEnd("23:30", "01:00"), "00:30");
    EXPECT_EQ(SheetEnd("  :  ", "01:00"), "01:00");  // a blank start counts from 00:00
    // 75 minutes is not a valid duration, so no end is given.
    EXPECT_EQ(SheetEnd("09:30", "1:75"), std::nullopt);
    EXPECT_EQ(SheetDuration("09:30", "11:15"), "01:45");
    // SheetDuration is end minus start, and it gives an empty string when either time is blank or
    // not a time.
    EXPECT_EQ(SheetDuration("09:30", "  :  "), "");
    EXPECT_EQ(SheetDuration("xx", "11:15"), "");
}

TEST_F(SalesSave, SavedSheetPassesItsStatusOn) {
    addSalesRequest({{"ISN", 401}, {"STATUSS", "Nav izpildīts"}});
    // The sheet's status is written into request 401, and true is returned.
    EXPECT_TRUE(PassStatusToRequest(database(), "Ir izpildīts.", 401));
    EXPECT_EQ(column("SELECT STATUSS FROM O_REALIZ_PIET WHERE ISN = 401").value(0).toString(),
              "Ir izpildīts.");
    // A sheet without a request changes no request.
    EXPECT_FALSE(PassStatusToRequest(database(), "Gaidām atbildi", std::nullopt));
    EXPECT_EQ(column("SELECT COUNT(*) FROM O_REALIZ_PIET WHERE STATUSS = 'Gaidām atbildi'")
                  .value(0)
                  .toInt(),
              0);

    // A follow-up is asked for only when the first argument is true and the status is not "Ir
    // izpildīts.".
    EXPECT_FALSE(AsksForFollowUp(true, "Ir izpildīts."));
    EXPECT_TRUE(AsksForFollowUp(true, "Gaidām atbildi"));
    EXPECT_FALSE(AsksForFollowUp(false, "Gaidām atbildi"));
}

TEST_F(SalesSave, FollowUpRequestGetsTheNextNumberAndTheSheetsValues) {
    // Fixed time 14:07:30; the saved LAIKS is expected as "14:07", without seconds.
    util::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30)));
    addSalesRequest({{"ISN", 501}, {"NUMURS", "41"}});
    FollowUpSource s;
    s.client = 2;
    s.agent = 3;
    s.department = 1;
    s.phone = "2911";
    s.person = "Ilze";
    s.nextAction = "Sazvanīties";
    s.comments = "Grib piedāvājumu";
    s.nextActionDate = QDate(2024, 3, 8);
    s.nextActionTime = "10:00";
    const FollowUpResult r = CreateFollowUpRequest(database(), s);
    ASSERT_TRUE(r.ok);
    EXPECT_GT(r.isn, 501);
    // Next number after 41, padded to 15 characters.
    EXPECT_EQ(r.number, "             42");
    db::Statement row(database(),
                      "SELECT NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ADRESE, TELEFONS, "
                      "PERSONA, DATUMS, LAIKS, PIEZIMES, PLAN_DAT, PLAN_LAIKS, ISNODALA "
                      "FROM O_REALIZ_PIET WHERE ISN = :ISN");
    row.set("ISN", r.isn).execute();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value("NUMURS").toString(), r.number);
    // The source's agent 3 is expected as both requester and executor.
    EXPECT_EQ(row.value("ISPIETEICEJS").toInt(), 3);
    EXPECT_EQ(row.value("ISIZPILDITAJS").toInt(), 3);
    EXPECT_EQ(row.value("ADRESE").toString(), "Rīgas iela 1");
    EXPECT_EQ(row.value("PERSONA").toString(), "Ilze");
    EXPECT_EQ(row.value("DATUMS").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(row.value("LAIKS").toString(), "14:07");
    // The notes are the next action, a newline, then the comments.
    EXPECT_EQ(row.value("PIEZIMES").toString(), "Sazvanīties\nGrib piedāvājumu");
    EXPECT_EQ(row.value("PLAN_DAT").toDate(), QDate(2024, 3, 8));
}

TEST_F(SalesSave, SheetOfARequest) {
    addSalesRequest({{"ISN", 601}});
    EXPECT_EQ(SheetOfRequest(database(), 601), std::nullopt);
    // A parent flag of "SP" does not count, so the request still has no sheet.
    addSalesSheet({{"ISN", 701}, {"ISPARENT", 601}, {"ISPARENT_FLAG", "SP"}});
    EXPECT_EQ(SheetOfRequest(database(), 601), std::nullopt);
    addSalesSheet({{"ISN", 702}, {"ISPARENT", 601}, {"ISPARENT_FLAG", "RP"}});
    // Only a sheet whose parent flag is "RP" is returned for the request.
    EXPECT_EQ(SheetOfRequest(database(), 601), 702);
}
