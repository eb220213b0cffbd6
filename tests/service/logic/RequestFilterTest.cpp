// The request filter: its WHERE text for every choice in both modes, the
// same text run against a real database (valid SQL that lists the right
// requests), storing and restoring its choices, the sort texts, and the
// client search.
#include <gtest/gtest.h>

#include "ServiceDb.h"
#include "util/Text.h"
#include "service/logic/RequestFilter.h"
#include "settings/SettingsStore.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::service;

namespace {

// The service-mode list query that the database tests extend. It joins each request to its
// client's and executor's names, and `listed` appends " AND " plus the built filter text to it,
// the same way the list does.
const QString kServiceBase =
    "SELECT O_SERVIS_PIET.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS IZPILDITAJS FROM O_SERVIS_PIET, "
    "N_KLIENT, "
    "N_AGENTS WHERE O_SERVIS_PIET.ISKLIENT = N_KLIENT.ISN AND O_SERVIS_PIET.ISIZPILDITAJS = "
    "N_AGENTS.ISN";
// The sales-mode list query. It joins the sales request table to the client and to the requester
// (ISPIETEICEJS) rather than the executor.
const QString kSalesBase =
    "SELECT O_REALIZ_PIET.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS PIETEICEJS FROM O_REALIZ_PIET, "
    "N_KLIENT, "
    "N_AGENTS WHERE O_REALIZ_PIET.ISKLIENT = N_KLIENT.ISN AND O_REALIZ_PIET.ISPIETEICEJS = "
    "N_AGENTS.ISN";

// Every built filter text starts with this date range. The two dates are never written into the
// text; they are bound as PF_DAT_NO and PF_DAT_LIDZ.
const QString kDates = "DATUMS between :PF_DAT_NO AND :PF_DAT_LIDZ";
// The default tail that leaves out rejected requests and keeps rows whose nor_status is null. Its
// leading space is needed because the tests join it directly after the middle text.
const QString kNotRejected = " AND (nor_status <> 'T' or nor_status is null)";

// The starting filter for almost every case: only the request date range, 1 to 31 March 2024, and
// the mode are set. Every other field keeps its default, which the "nothing chosen" cases show
// adds no clause.
RequestFilter march2024(RequestFilterMode mode = RequestFilterMode::Service) {
    RequestFilter f;
    f.dateFrom = QDate(2024, 3, 1);
    f.dateTo = QDate(2024, 3, 31);
    f.mode = mode;
    return f;
}

// One expected filter text, checked as kDates + middle + tail against what BuildRequestFilter
// returns after `choose` has changed a fresh filter.
struct WhereCase {
    const char* name;
    std::function<void(RequestFilter&)> choose;
    QString middle;  // what comes between the date range and the rejection clause
    // Only the rejected status overrides this tail. It swaps the "not rejected" clause for " AND
    // nor_status = 'T' ", which has a trailing space.
    QString tail = kNotRejected;
};

// Every choice of the service mode, with the text it adds.
std::vector<WhereCase> serviceCases() {
    // The table prefix that every clause except the plan-date range and the rejection tail
    // carries.
    const QString t = "O_SERVIS_PIET";
    // Several cases mark edge values. A client key of 0 still adds a clause, while kind 0 and a
    // blank number add none. StatusRejected in this mode adds its own prefixed nor_status clause
    // and also replaces the tail.
    return {
        {"nothing chosen", [](RequestFilter&) {}, ""},
        {"plan dates",
         [](RequestFilter& f) {
             // The plan dates show up only as the PF_PLAN_NO/PF_PLAN_LIDZ placeholders, so the
             // dates set here are never compared as text.
             f.usePlanDates = true;
             f.planFrom = {2024, 3, 2};
             f.planTo = {2024, 3, 9};
         },
         " AND PLAN_DAT between :PF_PLAN_NO AND :PF_PLAN_LIDZ"},
        {"requester, executor, client",
         [](RequestFilter& f) {
             // The expected text lists these clauses as requester, executor, client.
             f.requester = 5;
             f.executor = 6;
             f.client = 7;
         },
         " AND " + t + ".ispieteicejs = 5 AND " + t + ".isizpilditajs = 6 AND " + t +
             ".isklient = 7"},
        {"key 0 counts as chosen", [](RequestFilter& f) { f.client = 0; },
         " AND " + t + ".isklient = 0"},
        {"number", [](RequestFilter& f) { f.number = " 42 "; },
         " AND " + t + ".NUMURS = :PF_NUMURS"},
        {"blank number", [](RequestFilter& f) { f.number = "   "; }, ""},
        {"kind", [](RequestFilter& f) { f.kind = 3; }, " AND " + t + ".KONS_VEIDS = 3"},
        {"kind 0 is no kind", [](RequestFilter& f) { f.kind = 0; }, ""},
        {"status Visi", [](RequestFilter& f) { f.status = StatusAll; }, ""},
        {"status Bez izpildītāja", [](RequestFilter& f) { f.status = StatusNoExecutor; },
         " AND " + t + ".isizpilditajs IS NULL"},
        {"status Nav izpildīts", [](RequestFilter& f) { f.status = StatusNotDone; },
         " AND (" + t + ".statuss = 'Nav izpildīts' OR " + t + ".statuss IS NULL OR " + t +
             ".statuss = 'Gaida apmaksu vai apstiprinājumu.' OR " + t +
             ".statuss = 'Izpildes procesā...')"},
        {"status Bija pildīts", [](RequestFilter& f) { f.status = StatusWasDone; },
         " AND " + t + ".statuss = 'Bija pildīts.'"},
        {"status Ir izpildīts", [](RequestFilter& f) { f.status = StatusDone; },
         " AND " + t + ".statuss = 'Ir izpildīts.'"},
        {"status Nav izpildīts vai bija pildīts",
         [](RequestFilter& f) { f.status = StatusNotDoneOrWasDone; },
         " AND (" + t + ".statuss <> 'Ir izpildīts.' OR " + t + ".statuss IS NULL)"},
        {"status Noraidīts", [](RequestFilter& f) { f.status = StatusRejected; },
         " AND " + t + ".nor_status = 'T'", " AND nor_status = 'T' "},
        {"confirmation Visi", [](RequestFilter& f) { f.confirmation = ConfirmationAll; }, ""},
        {"confirmation Nav apstrādāts", [](RequestFilter& f) { f.confirmation = ConfirmationNone; },
         " AND (" + t + ".apst = 0 OR " + t + ".apst IS NULL)"},
        {"confirmation Aizsūtīts", [](RequestFilter& f) { f.confirmation = ConfirmationSent; },
         " AND " + t + ".apst = 1"},
        {"confirmation akceptēja", [](RequestFilter& f) { f.confirmation = ConfirmationAccepted; },
         " AND (" + t + ".apst = 2 OR " + t + ".apst = 4)"},
        {"confirmation noraidīja", [](RequestFilter& f) { f.confirmation = ConfirmationRejected; },
         " AND " + t + ".apst = 3"},
        {"confirmation Izpildes procesā",
         [](RequestFilter& f) { f.confirmation = ConfirmationInProgress; },
         " AND " + t + ".apst = 4"},
        {"everything at once",
         [](RequestFilter& f) {
             // The expected text below fixes the order in which all the clauses follow one
             // another: plan dates, requester, executor, client, number, kind, status,
             // confirmation.
             f.usePlanDates = true;
             f.requester = 2;
             f.executor = 3;
             f.client = 4;
             f.number = "7";
             f.kind = 5;
             f.status = StatusDone;
             f.confirmation = ConfirmationSent;
         },
         " AND PLAN_DAT between :PF_PLAN_NO AND :PF_PLAN_LIDZ AND " + t + ".ispieteicejs = 2 AND " +
             t + ".isizpilditajs = 3 AND " + t + ".isklient = 4 AND " + t +
             ".NUMURS = :PF_NUMURS AND " + t + ".KONS_VEIDS = 5 AND " + t +
             ".statuss = 'Ir izpildīts.' AND " + t + ".apst = 1"},
    };
}

// The sales mode: no kind, no confirmation, its own status clauses.
std::vector<WhereCase> salesCases() {
    // The sales-mode prefix. In the expected texts it also appears in front of isizpilditajs for
    // the "no executor" status.
    const QString t = "O_REALIZ_PIET";
    // Sales mode ignores kind and confirmation even when they are set. Its "not done" status has
    // two alternatives instead of four. Its rejected status adds no middle clause, only the
    // replacing tail.
    return {
        {"nothing chosen", [](RequestFilter&) {}, ""},
        {"client and number",
         [](RequestFilter& f) {
             // The number is again bound as PF_NUMURS, so only the client key appears literally.
             f.client = 7;
             f.number = "12";
         },
         " AND " + t + ".isklient = 7 AND " + t + ".NUMURS = :PF_NUMURS"},
        {"kind and confirmation are ignored",
         [](RequestFilter& f) {
             // Both values add clauses in service mode; here the expected middle is empty.
             f.kind = 3;
             f.confirmation = ConfirmationSent;
         },
         ""},
        {"status Bez izpildītāja", [](RequestFilter& f) { f.status = StatusNoExecutor; },
         " AND " + t + ".isizpilditajs IS NULL"},
        {"status Nav izpildīts", [](RequestFilter& f) { f.status = StatusNotDone; },
         " AND (" + t + ".statuss = 'Nav izpildīts' OR " + t + ".statuss IS NULL)"},
        {"status Bija pildīts", [](RequestFilter& f) { f.status = StatusWasDone; },
         " AND " + t + ".statuss <> 'Ir izpildīts.' and " + t + ".statuss <> 'Nav izpildīts'"},
        {"status Ir izpildīts", [](RequestFilter& f) { f.status = StatusDone; },
         " AND " + t + ".statuss = 'Ir izpildīts.'"},
        {"status Nav izpildīts vai bija pildīts",
         [](RequestFilter& f) { f.status = StatusNotDoneOrWasDone; },
         " AND " + t + ".statuss <> 'Ir izpildīts.'"},
        {"status Noraidīts", [](RequestFilter& f) { f.status = StatusRejected; }, "",
         " AND nor_status = 'T' "},
    };
}

}  // namespace

// Each case starts from a fresh march2024 filter, so no choice carries over into the next case or
// the next mode.
TEST(RequestFilterText, EveryChoiceOfBothModes) {
    for (RequestFilterMode mode : {RequestFilterMode::Service, RequestFilterMode::Sales}) {
        // The range-for binds the returned temporary vector, which lives until the loop ends.
        for (const WhereCase& c :
             mode == RequestFilterMode::Service ? serviceCases() : salesCases()) {
            RequestFilter f = march2024(mode);
            c.choose(f);
            // The case name goes into the failure message because the cases share a single
            // assertion.
            EXPECT_EQ(BuildRequestFilter(f).text, kDates + c.middle + c.tail) << c.name;
        }
    }
}

TEST(RequestFilterText, TypedAndChosenValuesTravelAsParameters) {
    RequestFilter f = march2024();
    f.usePlanDates = true;
    f.planFrom = QDate(2024, 4, 1);
    f.planTo = QDate(2024, 4, 30);
    // The typed number contains quotes. The assertions check that none of it reaches the text and
    // that it arrives trimmed and padded in PF_NUMURS.
    f.number = " 7' OR '1'='1 ";
    const SqlFragment w = BuildRequestFilter(f);
    EXPECT_FALSE(w.text.contains("7'")) << qPrintable(w.text);
    EXPECT_EQ(w.params.value("PF_DAT_NO").toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(w.params.value("PF_DAT_LIDZ").toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(w.params.value("PF_PLAN_NO").toDate(), QDate(2024, 4, 1));
    EXPECT_EQ(w.params.value("PF_PLAN_LIDZ").toDate(), QDate(2024, 4, 30));
    // Trimming " 7' OR '1'='1 " leaves 12 characters, and left-padding to the column width of 15
    // adds 3 spaces.
    EXPECT_EQ(w.params.value("PF_NUMURS").toString(), "   7' OR '1'='1");
    // At 16 characters, no parameter is bound. Instead " AND 1 = 0" makes the filter match
    // nothing.
    f.number = "1234567890123456";  // longer than the column: no request can have it
    EXPECT_FALSE(BuildRequestFilter(f).params.contains("PF_NUMURS"));
    EXPECT_TRUE(BuildRequestFilter(f).text.contains(" AND 1 = 0"));

    f.number = " 7 ";
    // " 7 " trims to "7", which is then padded with 14 spaces to 15 characters.
    EXPECT_EQ(BuildRequestFilter(f).params.value("PF_NUMURS").toString(), QString(14, ' ') + "7");
    f.usePlanDates = false;
    f.number.clear();
    // With plan dates off and the number cleared, only the two request-date parameters remain. The
    // expected list is written in alphabetical order.
    EXPECT_EQ(BuildRequestFilter(f).params.keys(), QStringList({"PF_DAT_LIDZ", "PF_DAT_NO"}));
}

// RequestFilterForOne trims the number to "12", sets both request dates to the given day, resets
// every key to -1, resets status and confirmation to All, and turns plan dates off. The mode and
// the plan range values are kept, as `expected` is a copy of f.
TEST(RequestFilterText, SetToOneRequestAndWidening) {
    RequestFilter f = march2024();
    f.client = 4;
    f.requester = 5;
    f.executor = 6;
    f.kind = 7;
    f.status = StatusRejected;
    f.confirmation = ConfirmationSent;
    f.usePlanDates = true;
    f.planFrom = QDate(2024, 1, 1);
    const RequestFilter one =
        RequestFilterForOne(f, "   12 ", QDate(2023, 5, 6), QDate(2023, 5, 6));
    RequestFilter expected = f;
    expected.number = "12";
    expected.dateFrom = expected.dateTo = QDate(2023, 5, 6);
    expected.client = expected.requester = expected.executor = expected.kind = -1;
    expected.status = StatusAll;
    expected.confirmation = ConfirmationAll;
    expected.usePlanDates = false;
    EXPECT_EQ(one, expected);

    // WidenRequestFilter stretches the request range to cover its first date and the plan range to
    // cover its second. Here 27 February moves dateFrom back, 25 March moves planTo forward, and
    // the other ends stay because those dates already fall inside.
    RequestFilter w = march2024();
    w.planFrom = QDate(2024, 3, 10);
    w.planTo = QDate(2024, 3, 20);
    WidenRequestFilter(w, QDate(2024, 2, 27), QDate(2024, 3, 25));
    EXPECT_EQ(w.dateFrom, QDate(2024, 2, 27));
    EXPECT_EQ(w.dateTo, QDate(2024, 3, 31));
    EXPECT_EQ(w.planFrom, QDate(2024, 3, 10));
    EXPECT_EQ(w.planTo, QDate(2024, 3, 25));
    // An invalid plan date leaves the plan range as it is, while 2 April extends dateTo.
    WidenRequestFilter(w, QDate(2024, 4, 2), QDate());
    EXPECT_EQ(w.dateTo, QDate(2024, 4, 2));
    EXPECT_EQ(w.planTo, QDate(2024, 3, 25));
}

// Each title field maps to an ORDER BY text for the request list and for the sheet list.
// std::nullopt means that list has no sort for the field.
TEST(RequestFilterText, SortTextsOfTitleClicks) {
    const struct {
        QString field;
        std::optional<QString> requests, sheets;
    } cases[] = {
        {"KLIENTS", "ISKLIENT,DATUMS,ISN", "ISKLIENT,DATUMS,ISN"},
        {"IZPILDITAJS", "ISIZPILDITAJS,DATUMS,ISN", std::nullopt},
        {"AGENTS", std::nullopt, "ISAGENTS,DATUMS,ISN"},
        {"DATUMS", "DATUMS DESC,ISN DESC", "DATUMS DESC,ISN DESC"},
        {"NUMURS", "NUMURS,DATUMS,ISN", std::nullopt},
        {"PLAN_DAT", "PLAN_DAT,ISN", std::nullopt},
        {"APST_DATUMS", "APST_DATUMS", std::nullopt},
        {"PASUT_NR", std::nullopt, "PASUT_NR,DATUMS,ISN"},
        {"PASUT_DAT", std::nullopt, "PASUT_DAT,DATUMS,ISN"},
        {"LAIKS", std::nullopt, std::nullopt},
        {"Izp_datums", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RequestSortText(c.field), c.requests) << qPrintable(c.field);
        EXPECT_EQ(SheetSortText(c.field), c.sheets) << qPrintable(c.field);
    }
}

// Every choice is stored and then read back. The restore date of 2030 would only show up if a
// stored value were ignored.
TEST(RequestFilterSettings, RoundTripThroughTheStore) {
    dx::test::ScopedSettings store;
    RequestFilter f = march2024();
    f.planFrom = QDate(2024, 2, 1);
    f.planTo = QDate(2024, 2, 29);
    f.usePlanDates = true;
    f.client = 11;
    f.requester = 12;
    f.executor = 13;
    f.kind = 14;
    f.number = "  77 ";
    f.status = StatusWasDone;
    f.confirmation = ConfirmationInProgress;
    StoreRequestFilter(f);

    RequestFilter expected = f;
    expected.number = "77";         // stored trimmed
    expected.usePlanDates = false;  // never stored
    // The stored date ranges take precedence over the month of the date given here.
    EXPECT_EQ(RestoreRequestFilter(QDate(2030, 7, 15)), expected);
    // Dates are stored as dd.MM.yyyy text in the "PietFiltrs" section.
    EXPECT_EQ(settings::ReadSettingString("dat_no", "PietFiltrs"), "01.03.2024");
    EXPECT_EQ(settings::ReadSettingString("plan_dat_lidz", "PietFiltrs"), "29.02.2024");
    // Confirmation is stored as an integer; ConfirmationInProgress reads back as 5.
    EXPECT_EQ(settings::ReadSettingInt("klienta_apstipr", "PietFiltrs"), 5);
    // The mode is not stored. It comes from the argument given to RestoreRequestFilter.
    EXPECT_EQ(RestoreRequestFilter(QDate(2030, 7, 15), RequestFilterMode::Sales).mode,
              RequestFilterMode::Sales);

    // Nothing chosen is stored as -1 and comes back as nothing chosen.
    RequestFilter none = march2024();
    StoreRequestFilter(none);
    none.planFrom = QDate(2030, 7, 1);  // an unset plan date reads as this month
    none.planTo = QDate(2030, 7, 31);
    EXPECT_EQ(RestoreRequestFilter(QDate(2030, 7, 15)), none);
}

// With an empty store, both the request range and the plan range become the month of the given
// day. February 2024 ends on the 29th.
TEST(RequestFilterSettings, AnEmptyStoreGivesTheCurrentMonth) {
    dx::test::ScopedSettings store;
    RequestFilter expected;
    expected.dateFrom = expected.planFrom = QDate(2024, 2, 1);
    expected.dateTo = expected.planTo = QDate(2024, 2, 29);
    EXPECT_EQ(RestoreRequestFilter(QDate(2024, 2, 14)), expected);
    // First start: the current month, rejected requests left out, no other condition.
    EXPECT_EQ(BuildRequestFilter(expected).text, kDates + kNotRejected);
}

// One agent, one client, one kind and seven requests, shared by every test in this suite. Six of
// the requests fall on 5 March 2024 and one falls in April.
class RequestFilterOnDatabase : public dx::service::test::ServiceDb {
protected:
    static void SetUpTestSuite() {
        ServiceDb::SetUpTestSuite();
        addAgent(2, "Izpildītājs");
        addClient(3, "SIA Klients");
        addKind(3, "Apkope");
        const QDate d(2024, 3, 5);
        auto request = [&](int isn, const QString& number, const QVariant& status,
                           const QVariant& apst, const QVariant& rejected, const QDate& date) {
            // Numbers are stored padded to 15 with PadLeft15, and each plan date is the day after
            // the request date, so the March rows all plan on 6 March.
            addRequest({{"ISN", isn},
                        {"NUMURS", util::PadLeft15(number)},
                        {"ISKLIENT", 3},
                        {"ISIZPILDITAJS", 2},
                        {"STATUSS", status},
                        {"APST", apst},
                        {"NOR_STATUS", rejected},
                        {"DATUMS", date},
                        {"PLAN_DAT", date.addDays(1)},
                        {"KONS_VEIDS", 3}});
        };
        // Only 103 has NOR_STATUS 'T', so only the rejected status lists it. 101's 'F' counts as
        // not rejected, and 107's April date keeps it out of every March filter.
        request(101, "10", "Ir izpildīts.", 2, "F", d);
        request(102, "9", "Nav izpildīts", QVariant(), QVariant(), d);
        request(103, "11", "Bija pildīts.", 1, "T", d);
        request(104, "12", QVariant(), 4, QVariant(), d);
        request(105, "13", "Gaida apmaksu vai apstiprinājumu.", 1, QVariant(), d);
        request(106, "14", "Klients noraidīja", 3, QVariant(), d);
        request(107, "15", "Nav izpildīts", QVariant(), QVariant(),
                QDate(2024, 4, 2));  // another month
        // Commits the rows so that the statements in each test of the suite can read them.
        database().defaultTransaction().commitRetaining();
    }

    // The numbers (trimmed) the request list shows for a filter, in list order.
    static QStringList listed(const RequestFilter& f, const QString& order = "NUMURS") {
        // The filtered list runs as a subquery that returns only NUMURS in the given order. The
        // numbers are trimmed so the expected lists can be written without padding.
        const SqlFragment w = BuildRequestFilter(f);
        const QString base = f.mode == RequestFilterMode::Service ? kServiceBase : kSalesBase;
        QStringList numbers;
        for (const QVariant& v :
             column("SELECT NUMURS FROM (" + base + " AND " + w.text + ") ORDER BY " + order,
                    w.params))
            numbers << v.toString().trimmed();
        // In service mode, the fragment is also appended straight to the base query and run. Only
        // the absence of an error matters there; its rows are not read.
        if (f.mode == RequestFilterMode::Service) {
            db::Statement direct(database(), base + " AND " + w.text + " ORDER BY " + order);
            for (auto it = w.params.cbegin(); it != w.params.cend(); ++it)
                direct.set(it.key(), it.value());
            direct.execute();  // the fragment also runs as the list appends it
        }
        return numbers;
    }
};

// The order "1" sorts by the first column, so each choice is tested on its own without needing a
// sort text.
TEST_F(RequestFilterOnDatabase, EveryChoiceIsValidSqlInBothModes) {
    for (RequestFilterMode mode : {RequestFilterMode::Service, RequestFilterMode::Sales}) {
        for (const WhereCase& c :
             mode == RequestFilterMode::Service ? serviceCases() : salesCases()) {
            RequestFilter f = march2024(mode);
            c.choose(f);
            EXPECT_NO_THROW(listed(f, "1")) << c.name;
        }
    }
    // Each of these fields has a request sort text, so dereferencing the optional is sound. Each
    // must run against the real table.
    for (const char* field :
         {"KLIENTS", "IZPILDITAJS", "DATUMS", "NUMURS", "PLAN_DAT", "APST_DATUMS"})
        EXPECT_NO_THROW(listed(march2024(), *RequestSortText(field))) << field;
}

TEST_F(RequestFilterOnDatabase, ListsTheRequestsOfEachChoice) {
    // Traced against the set-up rows: "not done" takes 9, 12 (null status) and 13, but not 14's
    // other status. "Was done" finds nothing, because its only row, 103, is rejected. "Not
    // handled" keeps only 102's null apst. "Accepted" takes apst 2 and 4, which are 10 and 12. All
    // March plan dates fall on 6 March.
    const struct {
        const char* name;
        std::function<void(RequestFilter&)> choose;
        QStringList numbers;
    } cases[] = {
        {"nothing chosen: the month, rejected left out",
         [](RequestFilter&) {},
         {"9", "10", "12", "13", "14"}},
        {"Noraidīts lists only rejected",
         [](RequestFilter& f) { f.status = StatusRejected; },
         {"11"}},
        {"Bez izpildītāja lists nothing",
         [](RequestFilter& f) { f.status = StatusNoExecutor; },
         {}},
        {"Nav izpildīts", [](RequestFilter& f) { f.status = StatusNotDone; }, {"9", "12", "13"}},
        {"Bija pildīts: the rejected one is not listed",
         [](RequestFilter& f) { f.status = StatusWasDone; },
         {}},
        {"Ir izpildīts", [](RequestFilter& f) { f.status = StatusDone; }, {"10"}},
        {"Nav vai bija",
         [](RequestFilter& f) { f.status = StatusNotDoneOrWasDone; },
         {"9", "12", "13", "14"}},
        {"Nav apstrādāts", [](RequestFilter& f) { f.confirmation = ConfirmationNone; }, {"9"}},
        {"akceptēja includes in progress",
         [](RequestFilter& f) { f.confirmation = ConfirmationAccepted; },
         {"10", "12"}},
        {"number typed without padding", [](RequestFilter& f) { f.number = "9"; }, {"9"}},
        {"number with a quote finds nothing", [](RequestFilter& f) { f.number = "9'"; }, {}},
        {"number longer than the column",
         [](RequestFilter& f) { f.number = "12345678901234567890"; },
         {}},
        {"plan dates",
         [](RequestFilter& f) {
             f.usePlanDates = true;
             f.planFrom = f.planTo = QDate(2024, 3, 6);
         },
         {"9", "10", "12", "13", "14"}},
        {"plan dates outside",
         [](RequestFilter& f) {
             f.usePlanDates = true;
             f.planFrom = f.planTo = QDate(2024, 3, 7);
         },
         {}},
        {"kind", [](RequestFilter& f) { f.kind = 3; }, {"9", "10", "12", "13", "14"}},
        {"another client", [](RequestFilter& f) { f.client = 1; }, {}},
    };
    // The default order NUMURS sorts the padded texts, so "9" comes before "10".
    for (const auto& c : cases) {
        RequestFilter f = march2024();
        c.choose(f);
        EXPECT_EQ(listed(f), c.numbers) << c.name;
    }
}

// Sorting padded numbers as text compares a leading space with a digit. With a space sorting below
// every digit, the padded "9" comes ahead of the padded "10".
TEST_F(RequestFilterOnDatabase, SortingByNumberPutsNineBeforeTen) {
    const SqlFragment w = BuildRequestFilter(march2024());
    db::Statement st(database(),
                     kServiceBase + " AND " + w.text + " ORDER BY " + *RequestSortText("NUMURS"));
    for (auto it = w.params.cbegin(); it != w.params.cend(); ++it) st.set(it.key(), it.value());
    st.execute();
    QStringList ordered;
    while (st.next()) ordered << st.value("NUMURS").toString().trimmed();
    EXPECT_EQ(ordered, QStringList({"9", "10", "12", "13", "14"}));
}

// The names test quotes, "%", "_", a letter with a macron and ordering. 26 is stored with a third
// argument of "F", which the search does not list.
class ClientSearch : public dx::service::test::ServiceDb {
protected:
    static void SetUpTestSuite() {
        ServiceDb::SetUpTestSuite();
        addClient(20, "O'Brien");
        addClient(21, "SIA Alfa");
        addClient(22, "Firma \"Zeta\"");
        addClient(23, "50% Atlaide");
        addClient(24, "500 Grādi");
        addClient(25, "Ābele");
        addClient(26, "Ābece", "F");  // not a buyer: the box does not list it
        addClient(27, "SIA Aaa");     // stored after "SIA Alfa", listed before it
        database().defaultTransaction().commitRetaining();
    }
};

// SearchClient returns the ISN of the first listed client whose name begins with the typed text,
// ignoring case (including "Ā"), and returns 0 when none matches. "sia" finds 27 because it is
// listed before 21.
TEST_F(ClientSearch, FindsNamesThatBeginWithTheTypedText) {
    const struct {
        QString typed;
        int isn;
    } cases[] = {
        {"o'br", 20},  // an apostrophe is searched for, not ignored
        {"O'BRIEN", 20}, {"sia", 27}, {"sia al", 21}, {"firma \"z", 22},  // so is a double quote
        {"50%", 23},  // "%" is a character, not a wildcard
        {"50_", 0},      {"500", 24}, {"ābe", 25},    {"ĀBE", 25},
        {"brien", 0},  // the name must begin with the text
        {"zzz", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchClient(database(), c.typed), c.isn) << qPrintable(c.typed);

    // A blank text does not filter: the first client of the whole list.
    EXPECT_GT(SearchClient(database(), "   "), 0);
    // Blank text binds no parameters.
    EXPECT_TRUE(ClientSearchQuery("  ").params.isEmpty());
    const SqlFragment q = ClientSearchQuery("o'br");
    // The typed text is not written into the query. It is uppercased, has "%" appended and is
    // bound as PATTERN.
    EXPECT_FALSE(q.text.contains("O'BR"));
    EXPECT_EQ(q.params.value("PATTERN").toString(), "O'BR%");
}
