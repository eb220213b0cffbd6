// The execution sheet save: every validation step with its code, message
// and focus; the telephone-consultation step; what the save does to the
// request; the values a new sheet and a route sheet start with; the small
// reactions of the sheet page.
#include <gtest/gtest.h>

#include <limits>

#include "ServiceDb.h"
#include "service/logic/ControlNames.h"
#include "service/logic/SheetSave.h"
#include "settings/SettingsStore.h"
#include "support/QStringPrinter.h"
#include "util/Clock.h"

using namespace dx;
using namespace dx::service;
namespace c = dx::service::controls;

namespace {

// These are short names for the four indices into a sheet's times.
constexpr Period N = Period::Normal;
constexpr Period T = Period::Travel;
constexpr Period O = Period::Overtime;
constexpr Period OT = Period::OvertimeTravel;

// A period as the page shows it after its reactions.
PeriodTimes period(const QString& start, const QString& end) {
    // The duration is computed by PeriodDuration, so checks see the same duration the page would
    // show.
    return {start, end, PeriodDuration(start, end)};
}

// This sheet passes every check when the organisation flag is false. The cases below each change
// one field to trip a single step.
SheetValues validSheet() {
    SheetValues v;
    v.date = QDate(2024, 3, 5);
    v.orderDate = QDate(2024, 3, 5);
    v.client = 3;
    v.agent = 2;
    v.kind = 3;
    v.kindName = "Apkope";
    v.department = 1;
    v.notes = "Nomainīts toneris";
    // "-" counts as an order number and an order item, which is the value FillOrderFields puts
    // into empty fields.
    v.orderNumber = "-";
    v.orderItem = "-";
    // Only normal time is set, which is enough to pass the "some time" check (-19) and every
    // overlap check.
    v.times[N] = period("08:00", "12:00");
    v.km = 10;
    return v;
}

// A code of 1 means the save may go ahead. Each failing step has its own negative code, a Latvian
// message, and the name of the control to focus, which may be empty.
struct ValidationCase {
    const char* name;
    std::function<void(SheetValues&)> change;
    int code;
    QString message;
    QString focus;
};

}  // namespace

class SheetSave : public dx::service::test::ServiceDb {
protected:
    static void SetUpTestSuite() {
        ServiceDb::SetUpTestSuite();
        addAgent(2, "Darbinieks");
        addClient(3, "SIA Klients");
        addKind(3, "Apkope");
        // Both the kind and its name are set wherever a telephone consultation is tested.
        addKind(4, "Konsultācija pa telefonu");
        // Sheet 601 holds route-sheet number 77, which the duplicate rule must find.
        insert("O_SERVIS_IZP", {{"ISN", 601},
                                {"ISAGENTS", 2},
                                {"ISKLIENT", 3},
                                {"DATU_VEIDS", 3},
                                {"MARS_LAPAS_NUM", 77}});
        // The commit keeps these rows through each test's rollback.
        database().defaultTransaction().commitRetaining();
    }
    SheetSaveCheck check(const SheetValues& v, bool pelnaks = false) {
        // The flag selects the maker-organisation rules for route-sheet numbers and defaults to
        // off.
        return CheckSheetSave(database(), v, pelnaks);
    }
    void expectCase(const ValidationCase& tc, bool pelnaks = false) {
        SheetValues v = validSheet();
        tc.change(v);
        const SheetSaveCheck r = check(v, pelnaks);
        EXPECT_EQ(r.check.code, tc.code) << tc.name;
        EXPECT_EQ(r.check.message, tc.message) << tc.name;
        EXPECT_EQ(r.check.focus, tc.focus) << tc.name;
        // ok() must agree with the code, being true exactly when the code is 1.
        EXPECT_EQ(r.check.ok(), tc.code == 1) << tc.name;
    }
};

TEST_F(SheetSave, EveryValidationStep) {
    const ValidationCase cases[] = {
        {"valid", [](SheetValues&) {}, 1, "", ""},
        {"no date", [](SheetValues& v) { v.date = QDate(); }, -1, "Nav ievadīts datums !!!",
         c::IzpDatums},
        {"no order date", [](SheetValues& v) { v.orderDate = QDate(); }, -2,
         "Nav ievadīts pasūtījuma datums !!!", c::IzpPasutDat},
        {"client 1 is no client", [](SheetValues& v) { v.client = 1; }, -3,
         "Nav ievadīts klients !!!", c::IzpKlientaMekl},
        {"no client", [](SheetValues& v) { v.client.reset(); }, -3, "Nav ievadīts klients !!!",
         c::IzpKlientaMekl},
        {"agent 1", [](SheetValues& v) { v.agent = 1; }, -4, "Nav izvēlēts darbinieks !!!",
         c::IzpAgents},
        {"day-mark kind", [](SheetValues& v) { v.kind = 1; }, -4, "Nav izvēlēts datu veids !!!",
         c::IzpVeids},
        {"department 0", [](SheetValues& v) { v.department = 0; }, -5, "Nav izvēlēta nodaļa !",
         c::IzpNodala},
        {"no work description", [](SheetValues& v) { v.notes = " \n"; }, -6,
         "Nav ievadīts darba apraksts !!!", c::IzpPiezimes},
        {"a telephone consultation needs no description",
         [](SheetValues& v) {
             // The description is emptied, yet the check passes because the sheet is a telephone
             // consultation.
             v.notes.clear();
             v.kind = 4;
             v.kindName = "Konsultācija pa telefonu";
         },
         1, "", ""},
        {"no order number", [](SheetValues& v) { v.orderNumber = " "; }, -7,
         "Nav ievadīts Pasūtījuma Nr !!!", c::IzpPasutNr},
        {"no order item", [](SheetValues& v) { v.orderItem.clear(); }, -8,
         "Nav ievadīts Pasūtījuma punkts !!!", c::IzpPasutPunkts},
        {"a whole day of normal time",
         [](SheetValues& v) { v.times[N] = period("00:00", "24:00"); }, -9,
         "Sumarais laiks ir liels!", c::NormIlgums},
        {"12:00 and 12:00",
         [](SheetValues& v) {
             // Normal 12:00 plus travel 12:00 makes 24 hours, which fails with code -10. The next
             // case's 23:59 passes, so the limit on this sum lies below a full day.
             v.times[N] = period("08:00", "20:00");
             v.times[T] = period("00:00", "12:00");
         },
         -10, "Sumarais laiks ir liels!", c::NormIlgums},
        {"12:00 and 11:59 pass",
         [](SheetValues& v) {
             v.times[N] = period("08:00", "20:00");
             v.times[T] = period("00:00", "11:59");
         },
         1, "", ""},
        {"too much overtime",
         [](SheetValues& v) {
             // Normal 12:00 plus overtime 12:00 makes 24 hours, and this sum has its own code,
             // -11.
             v.times[N] = period("08:00", "20:00");
             v.times[O] = period("00:00", "12:00");
         },
         -11, "Sumarais laiks ir liels!", c::NormIlgums},
        {"one minute too much overtime travel",
         [](SheetValues& v) {
             // Travel 06:00 plus overtime travel 02:01 makes 08:01. The case expects this extra
             // minute to trip the travel-sum check, -12. Codes -13 and -14 belong to the
             // route-sheet rules tested separately.
             v.times[N] = period("08:00", "20:00");
             v.times[T] = period("02:00", "08:00");
             v.times[O] = period("20:00", "23:59");
             v.times[OT] = period("00:00", "02:01");
         },
         -12, "Sumarais ceļa laiks ir liels!", c::NormIlgums},
        {"normal end missing",
         [](SheetValues& v) {
             // The mask text counts as a missing end. A half-filled period is refused with the
             // period's start control as the focus, even when it is the end that is missing.
             v.times[N] = {"08:00", "  :  ", ""};
         },
         -15, "Norm. laika periods jānorāda līdz galam!", c::TimeStart},
        {"travel start missing",
         [](SheetValues& v) {
             // The same half-filled rule applies to each period, each with its own code from -15
             // to -18 and focus on its start field.
             v.times[T] = {"", "07:00", ""};
         },
         -16, "Ceļa laika periods jānorāda līdz galam!", c::TimeStartCela},
        {"overtime end missing",
         [](SheetValues& v) {
             v.times[O] = {"18:00", "", ""};
         },
         -17, "Virsst. laika periods jānorāda līdz galam!", c::TimeStartVirs},
        {"overtime travel end missing",
         [](SheetValues& v) {
             v.times[OT] = {"18:00", "", ""};
         },
         -18, "Virsst. ceļa laika periods jānorāda līdz galam!", c::TimeStartCelaVirs},
        {"no time at all", [](SheetValues& v) { v.times = SheetTimes{}; }, -19,
         "Kaut kāds laiks jānorāda!!!", ""},
        {"normal start no time",
         [](SheetValues& v) {
             // A minute value of 75 is not a time. A bad start focuses the start control, and a
             // bad end focuses the end control.
             v.times[N] = {"8:75", "12:00", ""};
         },
         -20, "Nekorekts norm. laiks!", c::TimeStart},
        {"normal end no time",
         [](SheetValues& v) {
             v.times[N] = {"08:00", "25:00", ""};
         },
         -21, "Nekorekts norm. laiks!", c::TimeEnd},
        {"24:30 is refused, not a conversion error",
         [](SheetValues& v) {
             // 24:30 gets the same code and focus as any malformed end. Only 24:00 itself is
             // accepted as the end of the day.
             v.times[N] = {"08:00", "24:30", ""};
         },
         -21, "Nekorekts norm. laiks!", c::TimeEnd},
        {"24:00 ends the day", [](SheetValues& v) { v.times[N] = period("20:00", "24:00"); }, 1, "",
         ""},
        {"normal start after end", [](SheetValues& v) { v.times[N] = period("12:00", "08:00"); },
         -22, "Nekorekts norm. laika periods!", c::TimeStart},
        {"23:00 with two hours wraps to 01:00",
         [](SheetValues& v) {
             // Periods do not cross midnight. An end of 01:00 comes before a start of 23:00, so
             // the period counts as reversed even though the duration agrees with it.
             v.times[N] = {"23:00", "01:00", "02:00"};
         },
         -22, "Nekorekts norm. laika periods!", c::TimeStart},
        {"travel start no time",
         [](SheetValues& v) {
             // Each remaining period repeats the pattern of malformed start, malformed end and
             // reversed. The samples include a letter, minute 60, hour 99, "19:xx", a negative
             // hour and a missing minute part.
             v.times[T] = {"x", "07:00", ""};
         },
         -23, "Nekorekts ceļa laiks!", c::TimeStartCela},
        {"travel end no time",
         [](SheetValues& v) {
             v.times[T] = {"06:00", "7:60", ""};
         },
         -24, "Nekorekts ceļa laiks!", c::TimeEndCela},
        {"travel backwards", [](SheetValues& v) { v.times[T] = period("07:00", "06:00"); }, -25,
         "Nekorekts ceļa laika periods!", c::TimeStartCela},
        {"overtime start no time",
         [](SheetValues& v) {
             v.times[O] = {"99:00", "19:00", ""};
         },
         -26, "Nekorekts virsst. laiks!", c::TimeStartVirs},
        {"overtime end no time",
         [](SheetValues& v) {
             v.times[O] = {"18:00", "19:xx", ""};
         },
         -27, "Nekorekts virsst. laiks!", c::TimeEndVirs},
        {"overtime backwards", [](SheetValues& v) { v.times[O] = period("19:00", "18:00"); }, -28,
         "Nekorekts virsst. laika periods!", c::TimeStartVirs},
        {"overtime travel start no time",
         [](SheetValues& v) {
             v.times[OT] = {"-1:00", "19:00", ""};
         },
         -29, "Nekorekts virsst. ceļa laiks!", c::TimeStartCelaVirs},
        {"overtime travel end no time",
         [](SheetValues& v) {
             v.times[OT] = {"18:00", "19", ""};
         },
         -30, "Nekorekts virsst. ceļa laiks!", c::TimeEndCelaVirs},
        {"overtime travel backwards",
         [](SheetValues& v) { v.times[OT] = period("20:00", "19:00"); }, -31,
         "Nekorekts virsst. ceļa laika periods!", c::TimeStartCelaVirs},
        {"travel running into normal time passes",
         [](SheetValues& v) { v.times[T] = period("07:00", "09:00"); }, 1, "", ""},
        {"travel starting at the normal end passes",
         [](SheetValues& v) { v.times[T] = period("12:00", "13:00"); }, 1, "", ""},
        {"travel inside normal time", [](SheetValues& v) { v.times[T] = period("09:00", "10:00"); },
         -32, "Norm. laiks nevar pārklāties ar ceļa laiku!", c::TimeStartCela},
        {"overtime inside normal time",
         [](SheetValues& v) { v.times[O] = period("11:00", "13:00"); }, -33,
         "Norm. laiks nevar pārklāties ar virsst. laiku!", c::TimeStartVirs},
        {"overtime travel inside normal time",
         [](SheetValues& v) { v.times[OT] = period("08:00", "08:30"); }, -34,
         "Norm. laiks nevar pārklāties ar virsst. ceļa laiku!", c::TimeStartCelaVirs},
        {"overtime inside travel",
         [](SheetValues& v) {
             // The earlier cases show that a period merely running into another passes, while one
             // starting inside it is refused. Here overtime starts at 14:00, inside travel
             // 13:00–15:00.
             v.times[T] = period("13:00", "15:00");
             v.times[O] = period("14:00", "16:00");
         },
         -35, "Ceļas laiks nevar pārklāties ar virsst. laiku!", c::TimeStartVirs},
        {"overtime travel inside travel",
         [](SheetValues& v) {
             v.times[T] = period("13:00", "15:00");
             // A start equal to the other period's start counts as inside it.
             v.times[OT] = period("13:00", "13:10");
         },
         -36, "Ceļas laiks nevar pārklāties ar virsst. ceļa laiku!", c::TimeStartCelaVirs},
        {"overtime travel inside overtime",
         [](SheetValues& v) {
             v.times[O] = period("18:00", "20:00");
             // 19:59 is one minute before overtime ends, which is enough to count as an overlap.
             v.times[OT] = period("19:59", "21:00");
         },
         -37, "Virsst. laiks nevar pārklāties ar virsst. ceļa laiku!", c::TimeStartCelaVirs},
        {"negative kilometres", [](SheetValues& v) { v.km = -5; }, -38, "Kilometri nevar but < 0!",
         c::IzpKm},
    };
    for (const auto& tc : cases) expectCase(tc);
}

TEST_F(SheetSave, BlankKilometresBecomeZero) {
    SheetValues v = validSheet();
    // Blank kilometres pass, but the result asks the caller to store 0. A typed value leaves
    // setKmToZero false.
    v.km.reset();
    const SheetSaveCheck r = check(v);
    EXPECT_TRUE(r.check.ok());
    EXPECT_EQ(r.check.code, 1);
    EXPECT_TRUE(r.setKmToZero);
    EXPECT_FALSE(check(validSheet()).setKmToZero);
}

TEST_F(SheetSave, LockedDayIsRefused) {
    // The locked day is rolled back in TearDown. It shares code -1 with the missing date but has
    // its own message.
    lockDay(QDate(2024, 3, 5));
    const SheetSaveCheck r = check(validSheet());
    EXPECT_EQ(r.check.code, -1);
    EXPECT_EQ(r.check.message, "Datums nav atļauts!");
    EXPECT_EQ(r.check.focus, c::IzpDatums);
}

TEST_F(SheetSave, RouteSheetNumberRulesOfTheMaker) {
    const ValidationCase cases[] = {
        {"kind 3 needs a route-sheet number", [](SheetValues&) {}, -13,
         "Nav ievadīta maršruta lapas numurs !!!", ""},
        {"other kinds do not",
         [](SheetValues& v) {
             v.kind = 4;
             v.kindName = "Konsultācija pa telefonu";
         },
         1, "", ""},
        {"a free number", [](SheetValues& v) { v.routeSheetNumber = 78; }, 1, "", ""},
        {"a number of another sheet", [](SheetValues& v) { v.routeSheetNumber = 77; }, -14,
         "Šāds maršruta lapas numurs jau ir ievadīts!", ""},
        {"the sheet's own number",
         [](SheetValues& v) {
             v.routeSheetNumber = 77;
             // Giving the sheet's own key lets it keep its number when edited. Any other sheet
             // holding 77 makes the save fail.
             v.isn = 601;
         },
         1, "", ""},
    };
    for (const auto& tc : cases) expectCase(tc, true);
    // Outside the maker's organisation neither rule applies.
    SheetValues v = validSheet();
    v.routeSheetNumber = 77;
    // With the flag off, neither a duplicate number nor a missing number is refused.
    EXPECT_TRUE(check(v, false).check.ok());
    EXPECT_TRUE(check(validSheet(), false).check.ok());
}

TEST(SheetSaveSteps, TelephoneConsultationGetsTenMinutes) {
    // Seconds are dropped from the current time: 10:05:40 becomes the start 10:05.
    const QTime now(10, 5, 40);
    const struct {
        const char* name;
        QString kind;
        PeriodTimes before, after;
        bool telephone;
    } cases[] = {
        {"start typed, no duration",
         "Konsultācija pa telefonu",
         {"10:05", "", "  :  "},
         {"10:05", "10:15", "00:10"},
         true},
        {"no start: now",
         "Konsultācija pa telefonu",
         {"", "", ""},
         {"10:05", "10:15", "00:10"},
         true},
        {"a zero duration",
         "Konsultācija pa telefonu",
         {"09:00", "09:00", "00:00"},
         {"09:00", "09:10", "00:10"},
         true},
        {"a real duration stays",
         "Konsultācija pa telefonu",
         {"09:00", "09:30", "00:30"},
         {"09:00", "09:30", "00:30"},
         true},
        {"late in the evening",
         "Konsultācija pa telefonu",
         {"23:55", "", ""},
         {"23:55", "00:05", "23:50"},
         true},
        {"another kind", "Apkope", {"", "", ""}, {"", "", ""}, false},
    };
    for (const auto& tc : cases) {
        SheetTimes times;
        times[N] = tc.before;
        // Only a telephone consultation returns true. A blank, masked or zero duration becomes ten
        // minutes, a real duration is left alone, and other kinds leave the times untouched.
        EXPECT_EQ(PrepareTelephoneConsultation(times, tc.kind, now), tc.telephone) << tc.name;
        EXPECT_EQ(times[N], tc.after) << tc.name;
    }
}

TEST_F(SheetSave, TheRequestMovesOn) {
    // Status 1 gives the "was performed" text and status 0 gives the "is performed" text.
    EXPECT_EQ(RequestStatusAfterSheet(1), "Bija pildīts.");
    EXPECT_EQ(RequestStatusAfterSheet(0), "Ir izpildīts.");
    addRequest({{"ISN", 501}, {"NUMURS", "1"}, {"STATUSS", "Nav izpildīts"}});
    auto status = [] {
        return column("SELECT STATUSS FROM O_SERVIS_PIET WHERE ISN = 501").value(0).toString();
    };

    // Only the "SP" type moves the request on. The other calls return false.
    EXPECT_TRUE(MoveRequestOn(database(), "SP", 501, 1));
    EXPECT_EQ(status(), "Bija pildīts.");
    EXPECT_TRUE(MoveRequestOn(database(), "SP", 501, 0));
    EXPECT_EQ(status(), "Ir izpildīts.");
    // The status is reset directly, so the final check shows that the refused calls wrote nothing.
    run("UPDATE O_SERVIS_PIET SET STATUSS = 'Nav izpildīts' WHERE ISN = 501");
    EXPECT_FALSE(MoveRequestOn(database(), "RP", 501, 0));  // not a service request
    EXPECT_FALSE(MoveRequestOn(database(), "", 501, 0));
    EXPECT_EQ(status(), "Nav izpildīts");
}

TEST_F(SheetSave, NewSheetFromTheRememberedValues) {
    dx::test::ScopedSettings store;
    // The fixed clock supplies both the sheet date and the 10:05 start of the prefilled
    // consultation.
    const util::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 5, 30)));
    ServiceDefaults defaults;
    defaults.sheetAgent = 2;
    defaults.sheetDepartment = 6;

    // The memory {4, 1} means kind 4 with the second flag set. The new sheet comes prefilled as a
    // ten-minute consultation for client 1, with "-" order fields.
    NewSheetValues v = NewSheet(database(), defaults, {4, 1});
    EXPECT_EQ(v.kind, 4);
    EXPECT_EQ(v.timeStart, "10:05");
    EXPECT_EQ(v.timeEnd, "10:15");
    EXPECT_EQ(v.notes, "Konsultācija pa telefonu");
    EXPECT_EQ(v.orderNumber, "-");
    EXPECT_EQ(v.orderItem, "-");
    EXPECT_EQ(v.date, QDate(2024, 3, 5));
    EXPECT_EQ(v.orderDate, QDate(2024, 3, 5));
    EXPECT_EQ(v.agent, 2);
    EXPECT_EQ(v.client, 1);
    EXPECT_EQ(v.department, 6);

    defaults.sheetAgent = 99;  // gone from the agents
    // Kind 77 and agent 99 do not exist, so both are left empty. Memory {77, 0} gives no
    // consultation prefill, so the end time and notes stay blank.
    v = NewSheet(database(), defaults, {77, 0});
    EXPECT_FALSE(v.kind.has_value());
    EXPECT_FALSE(v.agent.has_value());
    EXPECT_EQ(v.timeEnd, "");
    EXPECT_EQ(v.notes, "");

    // An empty store reads as {-1, -1}. Writing stores both values in the database section with an
    // empty name.
    EXPECT_EQ(ReadSheetKindMemory(), (SheetKindMemory{-1, -1}));
    WriteSheetKindMemory({4, 1});
    EXPECT_EQ(settings::ReadSettingInt("darbibas_veids", settings::DatabaseSection({})), 4);
    EXPECT_EQ(settings::ReadSettingInt("darb.v_kons.patel", settings::DatabaseSection({})), 1);
    EXPECT_EQ(ReadSheetKindMemory(), (SheetKindMemory{4, 1}));
}

TEST(SheetSaveSteps, RouteSheetFromARequest) {
    const struct {
        const char* name;
        RouteSheetRequest request;
        QString message, focus;
    } checks[] = {
        {"no request", {0, 2, "Nav izpildīts"}, "Nav ko veidot!", ""},
        {"no executor", {5, std::nullopt, "Nav izpildīts"}, "Nav izpildītāja!", c::Izpilditajs},
        {"already done", {5, 2, "Ir izpildīts."}, "Pieteikums jau ir izpildīts!", ""},
        {"was done once", {5, 2, "Bija pildīts."}, "", ""},
    };
    for (const auto& tc : checks) {
        // A request key of 0 means there is nothing to make. A missing executor focuses the
        // executor control. A request already marked "Ir izpildīts." is refused, while "Bija
        // pildīts." is allowed.
        const CheckResult r = CheckRouteSheet(tc.request);
        EXPECT_EQ(r.message, tc.message) << tc.name;
        EXPECT_EQ(r.focus, tc.focus) << tc.name;
        EXPECT_EQ(r.ok(), tc.message.isEmpty()) << tc.name;
    }

    // Durations are in hours. For example, 1.75 is 1:45, giving 10:45, and 1.999 rounds to 2:00.
    // The end wraps past midnight, and a blank plan time or a missing duration gives "".
    const struct {
        QString planTime;
        std::optional<double> duration;
        QString end;
    } ends[] = {
        {"09:00", 1.75, "10:45"},
        {"23:00", 2, "01:00"},
        {"08:00", 1.999, "10:00"},
        {"00:00", 0, "00:00"},
        {"  :  ", 1, ""},
        {"09:00", std::nullopt, ""},
        // Stored durations of any size: only the hours past whole days count.
        {"09:00", 24000000001.5, "10:30"},
        {"09:00", 2147483648.0, "17:00"},
        {"09:00", -1000000000000.25, "16:45"},
        {"09:00", std::numeric_limits<double>::infinity(), ""},
        {"09:00", std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& e : ends)
        EXPECT_EQ(RouteSheetEnd(e.planTime, e.duration), e.end) << qPrintable(e.planTime);
}

TEST(SheetSaveSteps, SmallReactionsOfTheSheetPage) {
    // Ticking transport gives 100 percent and unticking it gives 0.
    EXPECT_EQ(TransportPercent(true), 100);
    EXPECT_EQ(TransportPercent(false), 0);
    const struct {
        QString text;
        std::optional<int> invoice;
    } percents[] = {{"50", 1},         {"100", 1}, {"0", 0},
                    {"-5", 0},         {"0.5", 1}, {"abc", std::nullopt},
                    {"", std::nullopt}};
    for (const auto& p : percents)
        EXPECT_EQ(InvoiceTransportFor(p.text), p.invoice) << qPrintable(p.text);

    const QDate day(2024, 3, 5);
    // Empty order fields get the sheet day and "-". Typed fields are returned unchanged.
    EXPECT_EQ(FillOrderFields({}, day), (OrderFields{day, "-", "-"}));
    const OrderFields typed{QDate(2024, 2, 1), "A-12", "3"};
    EXPECT_EQ(FillOrderFields(typed, day), typed);
}
