// The execution sheet filter: its WHERE fragment for every choice, the
// fragment run against a real database, and storing, loading and presetting
// its choices.
#include <gtest/gtest.h>

#include "ServiceDb.h"
#include "util/Text.h"
#include "service/logic/RequestFilter.h"
#include "service/logic/SheetFilter.h"
#include "settings/SettingsStore.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::service;

namespace {

// Inner joins attach the client, agent and kind names to each sheet. The base already ends inside
// a WHERE clause, so a fragment is appended after " AND ".
const QString kSheetBase =
    "SELECT O_SERVIS_IZP.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS AGENTS, N_VEIDI.GNOS LapasVeids "
    "FROM "
    "O_SERVIS_IZP, N_KLIENT, N_AGENTS, N_VEIDI WHERE O_SERVIS_IZP.ISKLIENT = N_KLIENT.ISN AND "
    "O_SERVIS_IZP.ISAGENTS = N_AGENTS.ISN AND O_SERVIS_IZP.DATU_VEIDS = N_VEIDI.ISN";
// Every fragment contains this period test. Working, travel and overtime bounds come before it,
// and every other condition comes after it, as the expected strings below show.
const QString kPeriod = "DATUMS >= :IF_DAT_NO AND DATUMS <= :IF_DAT_LIDZ";
// Hiding day marks drops kinds 0, 1 and 2. The leading and trailing spaces belong to the expected
// text, because fragments are compared character for character.
const QString kNoDayMarks = " AND DATU_VEIDS<>0 AND DATU_VEIDS<>1 AND DATU_VEIDS<>2 ";

// March 2024 with the day marks shown, so that a case adds only its own text.
SheetFilter march2024() {
    SheetFilter f;
    f.dateFrom = QDate(2024, 3, 1);
    f.dateTo = QDate(2024, 3, 31);
    // DayMarksShow adds nothing to the text, which is why the cases start from it.
    f.dayMarks = DayMarksShow;
    return f;
}

// Each case is a filter change applied to march2024() together with the exact fragment text it
// must produce. The database suite reuses the same list to prove that every one of these texts
// runs as SQL.
struct FragmentCase {
    const char* name;
    std::function<void(SheetFilter&)> choose;
    QString text;
};

std::vector<FragmentCase> fragmentCases() {
    return {
        {"nothing chosen, day marks shown", [](SheetFilter&) {}, kPeriod},
        {"day marks hidden", [](SheetFilter& f) { f.dayMarks = DayMarksHide; },
         kPeriod + kNoDayMarks},
        {"neither day-marks item selected", [](SheetFilter& f) { f.dayMarks = -1; }, kPeriod},
        {"a working start alone", [](SheetFilter& f) { f.times[0].from = "08:00"; },
         "TIME_START >= :IF_TIME_START AND " + kPeriod},
        {"blank mask texts set nothing",
         [](SheetFilter& f) {
             // Mask placeholders such as "  :  ", "__:__" and ":", and the empty string, all count
             // as blank. Neither bound of these pairs adds a condition.
             f.times[0] = {"  :  ", "__:__"};
             f.times[3] = {":", ""};
         },
         kPeriod},
        {"all eight times, in order",
         [](SheetFilter& f) {
             // The four pairs are working, travel, overtime and overtime travel, in that order.
             // Each "from" adds a >= test and each "to" adds a <= test, on columns without a
             // suffix and with the _CELA, _VIRS and _CELA_VIRS suffixes.
             f.times = {TimeBounds{"08:00", "17:00"},
                        {"07:00", "08:00"},
                        {"17:00", "20:00"},
                        {"20:00", "21:00"}};
         },
         "TIME_START >= :IF_TIME_START AND TIME_END <= :IF_TIME_END AND TIME_START_CELA >= "
         ":IF_TIME_START_CELA AND "
         "TIME_END_CELA <= :IF_TIME_END_CELA AND TIME_START_VIRS >= :IF_TIME_START_VIRS AND "
         "TIME_END_VIRS <= "
         ":IF_TIME_END_VIRS AND TIME_START_CELA_VIRS >= :IF_TIME_START_CELA_VIRS AND "
         "TIME_END_CELA_VIRS <= "
         ":IF_TIME_END_CELA_VIRS AND " +
             kPeriod},
        {"check period",
         [](SheetFilter& f) {
             // A sheet passes if either check date falls inside the range. Without the
             // useCheckPeriod tick, the check dates add nothing, as the next case shows.
             f.useCheckPeriod = true;
             f.checkFrom = QDate(2024, 3, 1);
             f.checkTo = QDate(2024, 3, 10);
         },
         kPeriod + " AND ((PARB_D1 between :IF_PARB_NO AND :IF_PARB_LIDZ) OR (PARB_D2 between "
                   ":IF_PARB_NO AND "
                   ":IF_PARB_LIDZ))"},
        {"check period dates without the tick",
         [](SheetFilter& f) { f.checkFrom = QDate(2024, 3, 1); }, kPeriod},
        {"agent, client, kind",
         [](SheetFilter& f) {
             // List keys are written into the text as literals, in the order agent, client, kind.
             // Only typed values travel as parameters.
             f.agent = 4;
             f.client = 5;
             f.kind = 6;
         },
         kPeriod + " AND O_SERVIS_IZP.isagents = 4 AND O_SERVIS_IZP.isklient = 5 AND "
                   "O_SERVIS_IZP.datu_veids = 6"},
        {"kind 0 is a kind", [](SheetFilter& f) { f.kind = 0; },
         kPeriod + " AND O_SERVIS_IZP.datu_veids = 0"},
        {"not checked", [](SheetFilter& f) { f.checkState = CheckNotChecked; },
         kPeriod + " AND (O_SERVIS_IZP.parb_ok1 = 0 OR O_SERVIS_IZP.parb_ok2 = 0)"},
        {"checked", [](SheetFilter& f) { f.checkState = CheckChecked; },
         kPeriod + " AND O_SERVIS_IZP.parb_ok1 = 1 AND O_SERVIS_IZP.parb_ok2 = 1"},
        {"write-outs and orders, each with its blank",
         [](SheetFilter& f) {
             // The agent condition comes before the two tick conditions, and each tick adds its
             // own "= 1" test.
             f.agent = 5;
             f.writeOutsOnly = true;
             f.ordersOnly = true;
         },
         kPeriod + " AND O_SERVIS_IZP.isagents = 5 AND O_SERVIS_IZP.IR_VEIDOTS_IZR = 1 AND "
                   "O_SERVIS_IZP.IR_VEIDOTS_PAS = 1"},
        {"order number, as typed or padded as a request's",
         [](SheetFilter& f) { f.orderNumber = "42"; },
         kPeriod + " AND O_SERVIS_IZP.PASUT_NR IN (:IF_PASUT_NR, :IF_PASUT_NR_15)"},
        {"an order number longer than a request's", [](SheetFilter& f) {
             // Sixteen characters is longer than the 15-character padded form, so only the number
             // as typed is compared and no _15 parameter is made.
             f.orderNumber = "1234567890123456";
         },
         kPeriod + " AND O_SERVIS_IZP.PASUT_NR = :IF_PASUT_NR"},
        {"blank order number", [](SheetFilter& f) { f.orderNumber = "   "; }, kPeriod},
    };
}

}  // namespace

// Each case starts from a fresh March filter. The case name is streamed into a failure so the
// broken choice is identified.
TEST(SheetFilterText, EveryChoice) {
    for (const FragmentCase& c : fragmentCases()) {
        SheetFilter f = march2024();
        c.choose(f);
        EXPECT_EQ(BuildSheetFilter(f).text, c.text) << c.name;
    }
}

TEST(SheetFilterText, TypedValuesTravelAsParameters) {
    SheetFilter f = march2024();
    f.times[1] = {"07:30", "09:00"};
    f.orderNumber = " 4'2";
    f.useCheckPeriod = true;
    f.checkFrom = QDate(2024, 2, 1);
    f.checkTo = QDate(2024, 2, 29);
    const SqlFragment w = BuildSheetFilter(f);
    // The typed order number contains an apostrophe. A quote-free text shows that the number was
    // not spliced into the SQL.
    EXPECT_FALSE(w.text.contains('\'')) << qPrintable(w.text);
    // The padded value is the typed text, leading space included, left-padded to 15 characters: 12
    // spaces followed by "4'2". The blank check trims the number, but the parameters keep it
    // untrimmed.
    const QVariantMap expected{{"IF_DAT_NO", QDate(2024, 3, 1)},
                               {"IF_DAT_LIDZ", QDate(2024, 3, 31)},
                               {"IF_TIME_START_CELA", "07:30"},
                               {"IF_TIME_END_CELA", "09:00"},
                               {"IF_PASUT_NR", " 4'2"},
                               {"IF_PASUT_NR_15", "            4'2"},
                               {"IF_PARB_NO", QDate(2024, 2, 1)},
                               {"IF_PARB_LIDZ", QDate(2024, 2, 29)}};
    // Comparing whole maps also proves that no parameter appears for bounds, ticks or keys that
    // were not set.
    EXPECT_EQ(w.params, expected);
}

TEST(SheetFilterSettings, RoundTripThroughTheStore) {
    // ScopedSettings gives the test its own store, so stored choices do not leak between tests.
    dx::test::ScopedSettings store;
    SheetFilter f = march2024();
    f.kind = 6;
    f.agent = 7;
    f.client = 8;
    f.times = {
        TimeBounds{"08:00", "17:00"}, {"07:00", "08:00"}, {"17:00", "20:00"}, {"20:00", "21:00"}};
    f.writeOutsOnly = true;
    f.ordersOnly = true;
    f.orderNumber = " 42";
    f.checkState = CheckChecked;
    f.useCheckPeriod = true;
    f.checkFrom = QDate(2024, 1, 2);
    f.checkTo = QDate(2024, 1, 3);
    f.dayMarks = DayMarksHide;
    StoreSheetFilter(f);

    SheetFilter loaded;
    // The date passed here lies outside the stored period. Getting March 2024 back shows that
    // stored dates take precedence over the month of the given date.
    LoadSheetFilter(loaded, QDate(2030, 7, 15));
    EXPECT_EQ(loaded, f);
    // Dates are stored as dd.MM.yyyy text under the plain "Filtrs" section.
    EXPECT_EQ(settings::ReadSettingString("dat_no", "Filtrs"), "01.03.2024");
    EXPECT_EQ(settings::ReadSettingString("virs_cela_time_end", "Filtrs"), "21:00");
    // The agent is read from the database-specific section, unlike the other keys checked here.
    EXPECT_EQ(settings::ReadSettingInt("isdarb", settings::DatabaseSection("Filtrs")), 7);
    EXPECT_EQ(settings::ReadSettingInt("laika_kontr", "Filtrs"), DayMarksHide);
}

TEST(SheetFilterSettings, LoadingAnEmptyStore) {
    dx::test::ScopedSettings store;
    SheetFilter f;
    // With nothing stored, the given day picks the month: 14 March 2007 gives 1 to 31 March for
    // both the sheet period and the check period.
    LoadSheetFilter(f, QDate(2007, 3, 14));
    SheetFilter expected;
    expected.dateFrom = expected.checkFrom = QDate(2007, 3, 1);
    expected.dateTo = expected.checkTo = QDate(2007, 3, 31);
    expected.dayMarks = -1;  // nothing stored: neither item, so the day marks are listed
    EXPECT_EQ(f, expected);
    EXPECT_EQ(BuildSheetFilter(f).text, kPeriod);
    EXPECT_EQ(BuildSheetFilter(f).params.value("IF_DAT_NO").toDate(), QDate(2007, 3, 1));
    EXPECT_EQ(BuildSheetFilter(f).params.value("IF_DAT_LIDZ").toDate(), QDate(2007, 3, 31));
}

TEST(SheetFilterSettings, LoadingKeepsWhatTheStoreDoesNotSet) {
    dx::test::ScopedSettings store;
    SheetFilter stored = march2024();  // nothing chosen, no ticks, blank times
    stored.agent = 0;                  // a key that is not above 0 is not chosen
    StoreSheetFilter(stored);
    // Blank times are stored as the mask text "  :  ", and that text loads back as blank.
    EXPECT_EQ(settings::ReadSettingString("norm_time_start", "Filtrs"), "  :  ");

    SheetFilter f = march2024();
    f.agent = 3;
    f.client = 4;
    f.kind = 5;
    f.writeOutsOnly = f.ordersOnly = f.useCheckPeriod = true;
    f.times[2] = {"17:00", "19:00"};
    // Stored keys that are not above 0 overwrite the filter's keys with -1. The ticks and the
    // third time pair keep the values set just above.
    LoadSheetFilter(f, QDate(2024, 3, 10));
    EXPECT_EQ(f.agent, -1);
    EXPECT_EQ(f.client, -1);
    EXPECT_EQ(f.kind, -1);
    // Boxes are only ever ticked by loading, and blank times leave the fields.
    EXPECT_TRUE(f.writeOutsOnly && f.ordersOnly && f.useCheckPeriod);
    EXPECT_EQ(f.times[2], (TimeBounds{"17:00", "19:00"}));
}

TEST(SheetFilterSettings, PresetToOneSheet) {
    SheetFilter f = march2024();
    f.times[0] = {"08:00", ""};
    f.checkState = CheckChecked;
    f.dayMarks = DayMarksHide;
    f.useCheckPeriod = true;
    f.orderNumber = "12";
    f.writeOutsOnly = f.ordersOnly = true;
    f.agent = 9;
    // The arguments are client 5, agent 0 and kind 7, followed by the day to show. An agent of 0
    // becomes -1, and the time bounds survive the preset unchanged.
    const SheetFilter p = PresetSheetFilter(f, 5, 0, 7, QDate(2024, 5, 6), QDate(2024, 5, 6));
    SheetFilter expected = f;
    expected.dateFrom = expected.dateTo = QDate(2024, 5, 6);
    expected.checkState = CheckAll;
    expected.dayMarks = DayMarksShow;
    expected.useCheckPeriod = false;
    expected.orderNumber.clear();
    expected.writeOutsOnly = expected.ordersOnly = false;
    expected.client = 5;
    expected.agent = -1;
    expected.kind = 7;
    EXPECT_EQ(p, expected);
}

// Rows are added once for the suite and committed, so each test's rollback in TearDown returns to
// them.
class SheetFilterOnDatabase : public dx::service::test::ServiceDb {
protected:
    static void SetUpTestSuite() {
        ServiceDb::SetUpTestSuite();
        addAgent(2, "Darbinieks");
        addClient(3, "SIA Klients");
        // This client has PIRCEJS "F", which keeps it out of the client list that
        // ClearMissingChoices checks against.
        addClient(4, "Piegādātājs", "F");
        addKind(3, "Apkope");
        const QDate d(2024, 3, 5);
        // Every sheet belongs to agent 2 and client 3. Kind 3 and 5 March apply unless the values
        // given override them.
        auto sheet = [&](int isn, QVariantMap v) {
            v.insert("ISN", isn);
            v.insert("ISAGENTS", 2);
            v.insert("ISKLIENT", 3);
            v.insert("DATU_VEIDS", v.value("DATU_VEIDS", 3));
            v.insert("DATUMS", v.value("DATUMS", d));
            insert("O_SERVIS_IZP", v);
        };
        // Sheet 201 has both check marks, both ticks, order "-" and a first check date of 8 March.
        sheet(201, {{"TIME_START", "08:00"},
                    {"TIME_END", "12:00"},
                    {"PARB_OK1", 1},
                    {"PARB_OK2", 1},
                    {"IR_VEIDOTS_IZR", 1},
                    {"IR_VEIDOTS_PAS", 1},
                    {"PASUT_NR", "-"},
                    {"PARB_D1", QDate(2024, 3, 8)}});
        // Sheet 202 has one check mark of 0, the write-out tick only, order 42 padded to 15
        // characters, and a second check date of 20 March.
        sheet(202, {{"TIME_START", "13:00"},
                    {"TIME_END", "15:00"},
                    {"PARB_OK1", 0},
                    {"PARB_OK2", 1},
                    {"IR_VEIDOTS_IZR", 1},
                    {"PASUT_NR", util::PadLeft15("42")},
                    {"PARB_D2", QDate(2024, 3, 20)}});
        // Sheet 203 has travel time only and order "42" unpadded. It leaves PARB_OK1 and PARB_OK2
        // unset, and the not-checked case shows that such empty marks are not listed.
        sheet(203, {{"TIME_START_CELA", "07:00"}, {"TIME_END_CELA", "08:00"}, {"PASUT_NR", "42"}});
        // Kind 0 is a day-mark kind, so hiding day marks drops sheet 204.
        sheet(204, {{"DATU_VEIDS", 0}, {"TIME_START", "09:00"}, {"TIME_END", "18:00"}});
        // Sheet 205 is dated in April, outside the March period, so no case lists it.
        sheet(205, {{"DATUMS", QDate(2024, 4, 1)}, {"TIME_START", "08:00"}, {"TIME_END", "09:00"}});
        database().defaultTransaction().commitRetaining();
    }

    static QList<int> listed(const SheetFilter& f) {
        const SqlFragment w = BuildSheetFilter(f);
        QList<int> keys;
        // The fragment is appended after the base's joins and its parameters are bound. Ordering
        // by ISN makes the key list comparable with a fixed expected list.
        for (const QVariant& v :
             column(kSheetBase + " AND " + w.text + " ORDER BY O_SERVIS_IZP.ISN", w.params))
            keys << v.toInt();
        return keys;
    }
};

TEST_F(SheetFilterOnDatabase, EveryChoiceIsValidSql) {
    for (const FragmentCase& c : fragmentCases()) {
        SheetFilter f = march2024();
        c.choose(f);
        EXPECT_NO_THROW(listed(f)) << c.name;
    }
    // SheetSortText returns a dereferenceable result for each of these sort fields, and each
    // resulting ORDER BY must run against the base select.
    for (const char* field : {"KLIENTS", "AGENTS", "DATUMS", "PASUT_NR", "PASUT_DAT"}) {
        const SqlFragment w = BuildSheetFilter(march2024());
        EXPECT_NO_THROW(
            column(kSheetBase + " AND " + w.text + " ORDER BY " + *SheetSortText(field), w.params))
            << field;
    }
}

TEST_F(SheetFilterOnDatabase, ListsTheSheetsOfEachChoice) {
    const struct {
        const char* name;
        std::function<void(SheetFilter&)> choose;
        QList<int> keys;
    } cases[] = {
        {"the month with day marks", [](SheetFilter&) {}, {201, 202, 203, 204}},
        {"day marks hidden", [](SheetFilter& f) { f.dayMarks = DayMarksHide; }, {201, 202, 203}},
        {"not checked: two empty marks are not listed",
         [](SheetFilter& f) { f.checkState = CheckNotChecked; },
         {202}},
        {"checked needs both marks", [](SheetFilter& f) { f.checkState = CheckChecked; }, {201}},
        {"write-outs and orders",
         [](SheetFilter& f) { f.writeOutsOnly = f.ordersOnly = true; },
         {201}},
        {"write-outs", [](SheetFilter& f) { f.writeOutsOnly = true; }, {201, 202}},
        {"working time window",
         [](SheetFilter& f) {
             // Only sheet 201 lies within 08:00–12:00. Sheet 205 also does, but it is dated in
             // April. With a start bound of 10:00 alone, only 202 qualifies, since 204 starts at
             // 09:00.
             f.times[0] = {"08:00", "12:00"};
         },
         {201}},
        {"working start alone", [](SheetFilter& f) { f.times[0].from = "10:00"; }, {202}},
        {"travel end", [](SheetFilter& f) { f.times[1].to = "08:00"; }, {203}},
        {"order number as typed or as a request's padded number",
         [](SheetFilter& f) { f.orderNumber = "42"; }, {202, 203}},
        {"order number with its padding",
         [](SheetFilter& f) { f.orderNumber = util::PadLeft15("42"); },
         {202}},
        {"order number longer than the column",
         [](SheetFilter& f) { f.orderNumber = QString(21, '4'); },
         {}},
        {"order number with a quote", [](SheetFilter& f) { f.orderNumber = "4'2"; }, {}},
        {"check period",
         [](SheetFilter& f) {
             // Sheet 202's second check date of 20 March falls in the range. Sheet 201's first
             // check date of 8 March does not.
             f.useCheckPeriod = true;
             f.checkFrom = QDate(2024, 3, 15);
             f.checkTo = QDate(2024, 3, 25);
         },
         {202}},
        {"kind 0", [](SheetFilter& f) { f.kind = 0; }, {204}},
        {"another agent", [](SheetFilter& f) { f.agent = 1; }, {}},
    };
    for (const auto& c : cases) {
        SheetFilter f = march2024();
        c.choose(f);
        EXPECT_EQ(listed(f), c.keys) << c.name;
    }
}

TEST_F(SheetFilterOnDatabase, ChoicesMissingFromTheListsAreCleared) {
    SheetFilter f;
    f.agent = 2;
    f.client = 3;
    f.kind = 3;
    // Keys that exist in the agent, client and kind lists are kept as they are.
    ClearMissingChoices(f, database());
    EXPECT_EQ(f.agent, 2);
    EXPECT_EQ(f.client, 3);
    EXPECT_EQ(f.kind, 3);

    f.agent = 99;
    f.client = 4;  // not a buyer: not in the dialog's client list
    f.kind = 77;
    ClearMissingChoices(f, database());
    // A key missing from its list is set to -1, meaning not chosen.
    EXPECT_EQ(f.agent, -1);
    EXPECT_EQ(f.client, -1);
    EXPECT_EQ(f.kind, -1);
}
