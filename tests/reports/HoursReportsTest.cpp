// The hours summary, the hours per client and month and the kilometres per
// client and month on a small fixture: their totals against sums the
// database makes over the same entries, and what the pages print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ReportFixture.h"
#include "report/Layout.h"
#include "reports/logic/HoursReports.h"
#include "reports/logic/OwnForms.h"
#include "reports/logic/SelectionPages.h"
#include "service/logic/SheetClashes.h"
#include "support/QStringPrinter.h"
#include "util/Times.h"

using namespace dx;
using namespace dx::reports;
using dx::reports::test::kFrom;
using dx::reports::test::kTo;
using dx::reports::test::ReportFixture;

namespace {

// Adds the field's value over every row as a double, so a report's column total can be compared
// with a sum the database makes over the same entries.
double Sum(const report::Rows& rows, const QString& field) {
    double total = 0;
    for (int i = 0; i < rows.count(); ++i) total += rows.value(i, field).toDouble();
    return total;
}

// Rounds hours to the nearest whole minute, so a double sum such as 6.4999999 h still compares as
// 390 minutes; 4.5 h gives 270 and 6.5 h gives 390.
int Minutes(double hours) { return int(std::lround(hours * 60)); }

// The base input covers the fixture's period kFrom..kTo under the summary title; tests for other
// reports overwrite in.title and keep the rest.
HoursInput Input() {
    HoursInput in;
    in.from = kFrom;
    in.to = kTo;
    in.organisation = "SIA Testa firma";
    in.title = SummaryTitle(kFrom, kTo);
    return in;
}

// The print time is fixed at 13.03.2024 10:00, so the laid-out pages don't depend on the clock.
// Joining every page's texts with newlines lets a single contains() find a text on any page.
QString Texts(const report::Definition& d, const report::Rows& rows) {
    const report::Document doc = report::Lay(d, rows, QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p) all << report::PageTexts(doc, p);
    return all.join("\n");
}

// Adds a way to turn row names into a selection, as a user ticking names on a selection page
// would.
class Summary : public ReportFixture {
protected:
    /// The page's rows chosen by name, in the order given.
    Collected Choose(SelectionPage page, const QStringList& names) {
        // Every row whose name equals a given name is chosen, walking the names in the order
        // given.
        const std::vector<ListRow> rows = ReadPageRows(*db, SetupOf(page));
        std::vector<int> chosen;
        for (const QString& name : names)
            for (int i = 0; i < int(rows.size()); ++i)
                if (rows[i].name == name) chosen.push_back(i);
        // The count check catches a name that matches no row, which gives fewer indices, and a
        // name that matches several rows, which gives more.
        EXPECT_EQ(chosen.size(), size_t(names.size()));
        // The page's own quoted flag is passed on, so keys are collected in the form that page's
        // statement expects.
        return CollectSelection(rows, chosen, SetupOf(page).quoted);
    }
};

TEST_F(Summary, TotalsEqualTheDatabaseSumOfWorkEntries) {
    const report::Rows rows = ReadHoursSummary(*db, Input());
    // Rejected, day mark and entries outside the period left out.
    ASSERT_EQ(rows.count(), 5);
    // Each kind of hours (normal, travel, overtime and overtime travel) is checked against the
    // database's minute sum over its own start and end columns.
    EXPECT_EQ(Minutes(Sum(rows, "Stundas")), sqlMinutes("TIME_START", "TIME_END"));
    EXPECT_EQ(Minutes(Sum(rows, "StundasCela")), sqlMinutes("TIME_START_CELA", "TIME_END_CELA"));
    EXPECT_EQ(Minutes(Sum(rows, "StundasVirs")), sqlMinutes("TIME_START_VIRS", "TIME_END_VIRS"));
    EXPECT_EQ(Minutes(Sum(rows, "StundasVirsCela")),
              sqlMinutes("TIME_START_CELA_VIRS", "TIME_END_CELA_VIRS"));
    // 390 minutes is 6:30. This is the report total the printed pages are checked for, and it
    // equals 330 for SIA Ābols plus 60 for Bērziņa skola.
    EXPECT_EQ(Minutes(Sum(rows, "Stundas")), 390);
    // 64 km is 52 + 5 + 7, the per-month kilometres the kilometre test finds for the two clients.
    EXPECT_EQ(Sum(rows, "KM"), 64);
}

TEST_F(Summary, PrintsEachEntryAndTheClientAndReportTotals) {
    const report::Rows rows = ReadHoursSummary(*db, Input());
    const QString texts = Texts(HoursSummaryReport(Input()), rows);
    // Each text only has to appear somewhere on the pages. On failure, the message shows the
    // missing text and all printed text.
    for (const char* expected :
         {"SIA Testa firma", "LAIKA PATĒRIŅŠ PA KLIENTIEM (SUMMĀRĀ FORMA) 15.01.2024-10.03.2024",
          "Izlietotās stundas (norm., ceļā, virsst., virsst. ceļā)", "Kopā klientam",
          "Kopā atskaitē", "4:30", "0:30", "1:15", "6:30", "64"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                  << qPrintable(texts);
}

TEST_F(Summary, SelectionNarrowsTheEntries) {
    // Gives, for each case, the page the names are chosen on, the names, and the expected total
    // minutes and number of entry rows.
    struct Case {
        const char* name;
        SelectionPage page;
        QStringList chosen;
        int minutes;
        int entries;
    };
    // The database's own client and agent "-" make four clients and three
    // agents.
    const std::vector<Case> cases{
        {"agent Jānis", SelectionPage::Agents, {"Jānis Ērglis"}, 60, 2},
        {"client Bērziņa skola", SelectionPage::Clients, {"Bērziņa skola"}, 60, 1},
        {"client SIA Ābols", SelectionPage::Clients, {"SIA Ābols"}, 330, 3},
        {"2 of 4 clients", SelectionPage::Clients, {"SIA Ābols", "Bērziņa skola"}, 390, 4},
        {"3 of 4 clients (NOT IN)", SelectionPage::Clients, {"-", "SIA Ābols", "Bērziņa skola"},
         390, 4},
        {"group Veikali", SelectionPage::ClientGroups, {"Veikali"}, 330, 4},
    };
    // Each case starts from a fresh Input, so the selection of an earlier case never narrows a
    // later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoursInput in = Input();
        // For the "NOT IN" case, adding "-" to the two clients leaves the minutes and entries
        // equal to the two-client case, because "-" has no entries.
        in.selection.set(c.page, Choose(c.page, c.chosen));
        const report::Rows rows = ReadHoursSummary(*db, in);
        EXPECT_EQ(rows.count(), c.entries);
        EXPECT_EQ(Minutes(Sum(rows, "Stundas")), c.minutes);
    }
}

// With invoicedOnly, only entries flagged for invoicing of work or transport remain; in the
// fixture that is a single entry.
TEST_F(Summary, InvoicedOnlyKeepsTheEntriesToBeInvoiced) {
    HoursInput in = Input();
    in.invoicedOnly = true;
    const report::Rows rows = ReadHoursSummary(*db, in);
    ASSERT_EQ(rows.count(), 1);
    // The database sum applies the same flag condition, so both sides count the same entry.
    EXPECT_EQ(Minutes(Sum(rows, "Stundas")),
              sqlMinutes("TIME_START", "TIME_END", "AND (REK_DARBS = 1 OR REK_TRANSP = 1)"));
}

// Entry 20 (client 10, agent 2) has a blank time mask as its end. Every reader must throw
// UnreadableTime carrying the raw text and a sheet description of date, client and employee, so
// the user can find the sheet.
TEST_F(Summary, AnEndThatIsNoTimeStopsTheReportNamingItsSheet) {
    run("INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
        " TIME_END) VALUES (20, 10, 2, '20.01.2024', 5, '08:00', '  :  ')");
    const std::vector<std::pair<const char*, std::function<void()>>> readers{
        {"summary", [&] { ReadHoursSummary(*db, Input()); }},
        {"expanded", [&] { ReadExpanded(*db, Input()); }},
        {"own expanded", [&] { ReadOwnExpanded(*db, Input()); }},
    };
    // An exception of any other type escapes the try block, and gtest reports the case as failed.
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        try {
            read();
            // This is reached only when the reader returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const UnreadableTime& e) {
            EXPECT_EQ(e.text(), "  :  ");
            EXPECT_EQ(e.sheet(), "darba lapa 20.01.2024, klients SIA Ābols, darbinieks Anna Kalniņa");
        }
    }
}

// Entry 20 for client 12 (Cits klients) runs from 23:30 to 00:30. Every report must count it as 60
// minutes, not as a negative span.
TEST_F(Summary, AnEntryOverMidnightCountsIntoTheNextMorningInEveryReport) {
    run("INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
        " TIME_END) VALUES (20, 12, 3, '20.01.2024', 5, '23:30', '00:30')");
    // Only the rows whose key column holds "Cits klients" are summed. That client's fixture entry
    // has no hours, so the 60 minutes come from the new entry alone.
    const auto hoursOf = [](const report::Rows& rows, const QString& key, const QString& field) {
        double total = 0;
        for (int i = 0; i < rows.count(); ++i)
            if (rows.value(i, key) == "Cits klients") total += rows.value(i, field).toDouble();
        return Minutes(total);
    };
    EXPECT_EQ(hoursOf(ReadHoursSummary(*db, Input()), "KLIENTS", "Stundas"), 60);
    EXPECT_EQ(hoursOf(ReadExpanded(*db, Input()), "KLIENTS", "Stundas"), 60);
    // The client-months report names its client column ShKlients and puts the total in KOPA, so
    // different field names are passed here.
    EXPECT_EQ(hoursOf(ReadClientMonths(*db, Input()), "ShKlients", "KOPA"), 60);
    EXPECT_EQ(hoursOf(ReadOwnExpanded(*db, Input()), "KLIENTS", "Stundas"), 60);
}

// A start that is null or a blank mask yields 0 even when the end is valid. 08:00 to 12:30 gives
// exactly 4.5, which a double represents exactly. ValidIntervalHours also yields 0 for a blank or
// out-of-range end such as 25:00.
TEST(IntervalHours, EmptyStartCountsNothing) {
    EXPECT_EQ(IntervalHours(QVariant(), "10:00"), 0);
    EXPECT_EQ(IntervalHours("  :  ", "10:00"), 0);
    EXPECT_EQ(IntervalHours("  :  ", "  :  "), 0);
    EXPECT_EQ(IntervalHours("08:00", "12:30"), 4.5);
    EXPECT_EQ(ValidIntervalHours("08:00", "  :  "), 0);
    EXPECT_EQ(ValidIntervalHours("08:00", "25:00"), 0);
}

// Both hour functions must agree with service::PeriodSpan, which the sheet-clash check uses,
// including spans over midnight and the full day 00:00 to 24:00. Only the difference in minutes is
// compared, so the date only serves PeriodSpan.
TEST(IntervalHours, CountedAsTheSheetClashCheckCountsThePeriod) {
    const std::pair<const char*, const char*> periods[] = {
        {"08:00", "12:30"}, {"23:30", "00:30"}, {"12:30", "08:00"}, {"22:00", "06:15"},
        {"00:00", "24:00"}, {"23:59", "00:00"}};
    for (const auto& [start, end] : periods) {
        SCOPED_TRACE(std::string(start) + "-" + end);
        const auto span = service::PeriodSpan(QDate(2024, 1, 16), start, end);
        // If PeriodSpan refuses a period, this ASSERT ends the whole test, and the periods after
        // it are not checked.
        ASSERT_TRUE(span);
        EXPECT_EQ(Minutes(IntervalHours(start, end)), span->to - span->from);
        EXPECT_EQ(Minutes(ValidIntervalHours(start, end)), span->to - span->from);
    }
}

// MonthCaptions always gives twelve captions. Months past the period's end become "-", and pad
// chooses two-digit months ("01.2024" rather than "1.2024"). A 14-month period fills all twelve,
// ending at 12.2024, and is flagged as too long. A period whose start is after its end gives only
// dashes.
TEST(MonthCaptions, PeriodsOverAYearEndAndLongerThanTwelveMonths) {
    struct Case {
        QDate from, to;
        bool pad;
        QStringList first;
        int dashes;
        bool tooLong;
    };
    const std::vector<Case> cases{
        {{2024, 1, 15}, {2024, 3, 10}, true, {"01.2024", "02.2024", "03.2024"}, 9, false},
        {{2024, 11, 1}, {2025, 2, 28}, false, {"11.2024", "12.2024", "1.2025", "2.2025"}, 8, false},
        {{2024, 1, 1}, {2025, 2, 28}, false, {"1.2024", "2.2024"}, 0, true},
        {{2024, 3, 1}, {2024, 2, 1}, true, {"-"}, 12, false},
    };
    for (const Case& c : cases) {
        const QStringList got = MonthCaptions(c.from, c.to, c.pad);
        // The size is asserted first, because mid() and count() below assume twelve captions.
        ASSERT_EQ(got.size(), 12);
        EXPECT_EQ(got.mid(0, c.first.size()), c.first);
        EXPECT_EQ(got.count("-"), c.dashes);
        EXPECT_EQ(LongerThanTwelveMonths(c.from, c.to), c.tooLong);
    }
    EXPECT_EQ(MonthCaptions({2024, 1, 1}, {2025, 2, 28}, false).last(), "12.2024");
}

using ClientMonths = Summary;

TEST_F(ClientMonths, OneLinePerClientWithHoursEntriesOfOneMonthInOneColumn) {
    HoursInput in = Input();
    // The monthly title replaces the summary title, which the printed headings rely on.
    in.title = MonthlyTitle(kFrom, kTo);
    const report::Rows rows = ReadClientMonths(*db, in);
    // "Cits klients" has an entry of no hours: not printed.
    ASSERT_EQ(rows.count(), 2);
    // Clients come in name order, so Bērziņa skola, with its hour in March (MEN_3), is first.
    EXPECT_EQ(rows.value(0, "ShKlients").toString(), "Bērziņa skola");
    EXPECT_EQ(rows.value(0, "MEN_3").toDouble(), 1);
    EXPECT_EQ(rows.value(1, "ShKlients").toString(), "SIA Ābols");
    // MEN_n is the n-th month of the period, counted from January 2024.
    EXPECT_EQ(rows.value(1, "MEN_1").toDouble(), 5.5);  // the 16th and the 31st
    EXPECT_EQ(rows.value(1, "MEN_2").toDouble(), 0);
    // Nr is the running number of the client line, so the second line has 2.
    EXPECT_EQ(rows.value(1, "Nr").toInt(), 2);
    EXPECT_EQ(Minutes(Sum(rows, "KOPA")), sqlMinutes("TIME_START", "TIME_END"));
    const QString texts = Texts(ClientMonthsReport(in), rows);
    for (const char* expected : {"01.2024", "02.2024", "03.2024", "Kopā klientam", "Kopā :",
                                 "5:30", "6:30", "Klientu grupa(-s) :", "Darbinieks(-i) :"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                  << qPrintable(texts);
    // The client left out of the rows is also absent from the printed pages.
    EXPECT_FALSE(texts.contains("Cits klients"));
}

// Jānis Ērglis's hour falls on SIA Ābols, which is in the group Veikali. With both filters applied
// together, one line with 1 hour remains.
TEST_F(ClientMonths, AgentsAndGroupsNarrowInOneStatement) {
    HoursInput in = Input();
    in.selection.set(SelectionPage::Agents, Choose(SelectionPage::Agents, {"Jānis Ērglis"}));
    in.selection.set(SelectionPage::ClientGroups, Choose(SelectionPage::ClientGroups, {"Veikali"}));
    const report::Rows rows = ReadClientMonths(*db, in);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.value(0, "KOPA").toDouble(), 1);
}

using Kilometres = ReportFixture;

TEST_F(Kilometres, EveryClientWithItsMonthsAndTotalsAsTheDatabaseSumsThem) {
    // The third field is an optional client; std::nullopt lists every client.
    KilometreInput in{kFrom, kTo, std::nullopt, KilometreTitle(kFrom, kTo), "SIA Testa firma"};
    const report::Rows rows = ReadKilometres(*db, in);
    // Every client, also those without kilometres (the database's own "-").
    ASSERT_EQ(rows.count(), 4);
    // Rows come in client-name order, starting with the database's "-".
    EXPECT_EQ(rows.value(0, "ShKlients").toString(), "-");
    EXPECT_EQ(rows.value(1, "ShKlients").toString(), "Bērziņa skola");
    EXPECT_EQ(rows.value(1, "MEN_3").toInt(), 7);
    EXPECT_EQ(rows.value(1, "MEN_2").toInt(), 0);  // rejected 100 km left out
    // Row 2 has no kilometres but is still listed; its name "Cits klients" is expected on the
    // printed pages.
    EXPECT_EQ(rows.value(2, "KOPA").toInt(), 0);
    EXPECT_EQ(rows.value(3, "MEN_1").toInt(), 52);
    EXPECT_EQ(rows.value(3, "MEN_2").toInt(), 5);
    // The upper bound '11.03.2024' is the day after kTo, so entries of 10.03 count at any time of
    // day. NOR_STATUS IS NULL keeps the rejected 100 km out of the sum, as the report does.
    EXPECT_EQ(Sum(rows, "KOPA"),
              scalar("SELECT SUM(KM) FROM O_SERVIS_IZP WHERE DATUMS >= '15.01.2024' AND DATUMS < "
                     "'11.03.2024' AND NOR_STATUS IS NULL")
                  .toInt());
    const QString texts = Texts(KilometreReport(in), rows);
    // The title has two spaces before its dates, and this exact text is searched for.
    for (const char* expected :
         {"KILOMETRU PATĒRIŅŠ PA KLIENTIEM (MĒNEŠU GRIEZUMĀ)  15.01.2024-10.03.2024", "1.2024",
          "2.2024", "3.2024", "Klienta nosaukums", "Kopā klientam", "Kopā :", "64", "Cits klients"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                  << qPrintable(texts);
}

TEST_F(Kilometres, OverAYearEndAndPastTwelveMonthsAndOneClient) {
    // Client 11 alone over November 2024 to February 2025: MEN_2 is December and MEN_4 is
    // February, even though the period crosses a year end.
    KilometreInput winter{{2024, 11, 1}, {2025, 2, 28}, 11, {}, {}};
    report::Rows rows = ReadKilometres(*db, winter);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.value(0, "MEN_2").toInt(), 40);
    EXPECT_EQ(rows.value(0, "MEN_4").toInt(), 9);
    // Fourteen months: the 13th and 14th are counted nowhere.
    KilometreInput longer{{2024, 1, 1}, {2025, 2, 28}, 11, {}, {}};
    rows = ReadKilometres(*db, longer);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.value(0, "MEN_12").toInt(), 40);
    // 47 = 7 (March 2024) + 40 (December 2024). February 2025's 9 km fall in the 14th month and
    // are left out.
    EXPECT_EQ(rows.value(0, "KOPA").toInt(), 47);
}

}  // namespace

namespace {

using Expanded = ReportFixture;

TEST_F(Expanded, OneLinePerWorkEntryWithDevicesAndTotals) {
    // Item 50 with serial 60 becomes a detail of sheet 1's repair, so exactly one entry carries an
    // equipment text.
    run("INSERT INTO N_KLPREC (ISN, GNOS) VALUES (50, 'Kases aparāts')");
    run("INSERT INTO O_SN (ISN, ISPRECE, IEN_SN) VALUES (60, 50, 'SN-123')");
    run("INSERT INTO O_DETALAS (ISN, ISSIZP_REMONTS, ISPRECE, ISSN) VALUES (70, 1, 50, 60)");
    HoursInput in = Input();
    in.title = ExpandedTitle(kFrom, kTo);
    report::Rows rows = ReadExpanded(*db, in);
    ASSERT_EQ(rows.count(), 5);  // no day mark, nothing rejected
    EXPECT_EQ(Minutes(Sum(rows, "Stundas")), sqlMinutes("TIME_START", "TIME_END"));
    EXPECT_EQ(Minutes(Sum(rows, "StundasCelaVirs")),
              sqlMinutes("TIME_START_CELA_VIRS", "TIME_END_CELA_VIRS"));
    // The index of the last row with an equipment text is kept, or -1 if none has one.
    int withDevice = -1;
    for (int i = 0; i < rows.count(); ++i)
        if (!rows.value(i, "IEKARTA").toString().isEmpty()) withDevice = i;
    ASSERT_GE(withDevice, 0);
    // The text is the item name, three spaces, the serial, then "; ".
    EXPECT_EQ(rows.value(withDevice, "IEKARTA").toString(), "Kases aparāts   SN-123; ");
    const QString texts = Texts(ExpandedReport(in), rows);
    for (const char* expected : {"LAIKA PATĒRIŅŠ PA KLIENTIEM (IZVĒRSTĀ FORMA)", "Kopā atskaitē:",
                                 "6:30", "64", "Pasūtījuma nr.:", "O'Hara-7"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                  << qPrintable(texts);
    // Order numbers (one holding a quote) and equipment narrow the list.
    in.selection.set(SelectionPage::OrderNumbers,
                     CollectSelection({{"O'Hara-7", "O'Hara-7"}, {"A1", "A1"}, {"B", "B"}}, {0},
                                      true));
    rows = ReadExpanded(*db, in);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.value(0, "PASUT_NR").toString(), "O'Hara-7");
    // The selection is cleared, so the equipment filter is not combined with the order-number
    // filter.
    in.selection = {};
    in.selection.set(SelectionPage::Equipment,
                     CollectSelection({{"50", "Kases aparāts"}, {"51", "Cits"}, {"52", "Vēl"}},
                                      {0}, false));
    rows = ReadExpanded(*db, in);
    ASSERT_EQ(rows.count(), 1);
    // Choosing item 50 leaves only sheet 1, the entry of 4.5 hours.
    EXPECT_EQ(rows.value(0, "Stundas").toDouble(), 4.5);
}

TEST_F(Expanded, SortedByDateOrByClient) {
    // The same entries; "pēc datuma" lists them by date, "pēc klienta" by
    // client (and date within a client's agent).
    HoursInput in = Input();
    // The lambda writes in.byDate through its reference capture, so each call reads the same input
    // with one ordering switch.
    const auto order = [&](bool byDate) {
        in.byDate = byDate;
        const report::Rows rows = ReadExpanded(*db, in);
        std::vector<std::pair<QDate, QString>> listed;
        for (int i = 0; i < rows.count(); ++i)
            listed.emplace_back(rows.value(i, "DATUMS").toDate(),
                                rows.value(i, "KLIENTS").toString());
        return listed;
    };
    const auto byDate = order(true);
    const auto byClient = order(false);
    ASSERT_EQ(byDate.size(), byClient.size());
    // The order by date compares dates only. The order by client compares names with QString's
    // code-point order.
    EXPECT_TRUE(std::is_sorted(byDate.begin(), byDate.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    EXPECT_TRUE(std::is_sorted(byClient.begin(), byClient.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; }));
    // If both orders came out equal, the two sortedness checks could pass without the switch
    // having any effect.
    EXPECT_NE(byDate, byClient) << "the fixture's dates and clients must differ in order";
}

}  // namespace


namespace {

TEST(ChangedSystems, EachFlagSetInItsOrder) {
    // Five flags map by position to five system names; each set flag appends its name and a space.
    // A null QVariant counts as unset, giving the empty text.
    EXPECT_EQ(ChangedSystems(1, 0, 0, 0, 1), "Grevo KASVIO ");
    EXPECT_EQ(ChangedSystems(0, 1, 1, 1, 0), "TALMOR VESKO BRUDIN ");
    EXPECT_EQ(ChangedSystems(QVariant(), 0, QVariant(), 0, 0), "");
}

using OwnForms = ReportFixture;

TEST_F(OwnForms, ExpandedListWithChangedSystemsAndTotal) {
    // Setting two change flags on sheet 1 means exactly one listed row shows both system names.
    run("UPDATE O_SERVIS_IZP SET IZMGREVO = 1, IZMKASVIO = 1 WHERE ISN = 1");
    HoursInput in = Input();
    in.title = ExpandedTitle(kFrom, kTo);
    const report::Rows rows = ReadOwnExpanded(*db, in);
    ASSERT_EQ(rows.count(), 5);
    EXPECT_EQ(Minutes(Sum(rows, "Stundas")), sqlMinutes("TIME_START", "TIME_END"));
    QStringList systems;
    for (int i = 0; i < rows.count(); ++i) systems << rows.value(i, "LabotasSist").toString();
    EXPECT_EQ(systems.count("Grevo KASVIO "), 1);
    const QString texts = Texts(OwnExpandedReport(in), rows);
    for (const char* expected : {"Labotās sistēmas", "Grevo KASVIO", "Kopā atskaitē", "6:30",
                                 "Darba veids(-i):", "Remonts"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                  << qPrintable(texts);
}

TEST_F(OwnForms, RouteSheetsInNumberOrder) {
    // Sheets 2 and 4 get route sheet numbers 17 and 9, in reverse of their ISN order.
    run("UPDATE O_SERVIS_IZP SET MARS_LAPAS_NUM = 17 WHERE ISN = 2");
    run("UPDATE O_SERVIS_IZP SET MARS_LAPAS_NUM = 9 WHERE ISN = 4");
    HoursInput in = Input();
    in.title = RouteSheetsTitle(kFrom, kTo);
    const report::Rows rows = ReadRouteSheets(*db, in);
    ASSERT_EQ(rows.count(), 5);  // work only, nothing rejected
    int at9 = -1, at17 = -1;
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.value(i, "MARS_LAPAS_NUM").toInt() == 9) at9 = i;
        if (rows.value(i, "MARS_LAPAS_NUM").toInt() == 17) at17 = i;
    }
    ASSERT_GE(at9, 0);
    // The row of 17 directly follows the row of 9, which shows the rows are ordered by sheet
    // number rather than by ISN.
    EXPECT_EQ(at17, at9 + 1);
    // LAIKS joins start and end with " - ".
    EXPECT_EQ(rows.value(at17, "LAIKS").toString(), "09:00 - 10:00");
    // Texts that break into lines read as one line here.
    const QString texts = Texts(RouteSheetsReport(in), rows).replace('\n', ' ');
    for (const char* expected :
         {"LAIKA PATĒRIŅŠ PA DARBINIEKIEM AR MARŠR. LAPU NUMURIEM 15.01.2024-10.03.2024",
          "Mars. lapas num.", "Laika periods", "09:00 - 10:00", "17"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                  << qPrintable(texts);
}

}  // namespace

namespace {

class OwnMonths : public ReportFixture {
protected:
    void SetUp() override {
        // The fixture's data must exist before the invoices are added on top of it.
        ReportFixture::SetUp();
        // Invoices: one per client in the period, one of agent 3, one after it.
        run("INSERT INTO O_PAVOUT (ISN, ISKLIENT, ISAGENTS, DATUMS, KOPSUMMA)"
            " VALUES (1, 10, 2, '20.01.2024', 100.5)");
        run("INSERT INTO O_PAVOUT (ISN, ISKLIENT, ISAGENTS, DATUMS, KOPSUMMA)"
            " VALUES (2, 12, 3, '05.02.2024 11:00', 30)");
        run("INSERT INTO O_PAVOUT (ISN, ISKLIENT, ISAGENTS, DATUMS, KOPSUMMA)"
            " VALUES (3, 10, 2, '10.03.2024', 9.25)");
        run("INSERT INTO O_PAVOUT (ISN, ISKLIENT, ISAGENTS, DATUMS, KOPSUMMA)"
            " VALUES (4, 11, 2, '11.03.2024', 1000)");
    }
    static HoursInput In() {
        HoursInput in = Input();
        in.title = MonthlyTitle(kFrom, kTo);
        return in;
    }
    // Collects the client names in row order, so the whole list and its order are compared at
    // once.
    QStringList Names(const report::Rows& rows) {
        QStringList names;
        for (int i = 0; i < rows.count(); ++i) names << rows.value(i, "ShKlients").toString();
        return names;
    }
};

TEST_F(OwnMonths, HoursAndInvoiceSumsPerClientAndMonthAsTheDatabaseSumsThem) {
    const report::Rows rows = ReadOwnClientMonths(*db, In(), false);
    // Clients with hours only; rejected entries and the day mark count nothing.
    ASSERT_EQ(Names(rows), (QStringList{"Bērziņa skola", "SIA Ābols"}));
    EXPECT_EQ(Minutes(Sum(rows, "KOPA")), sqlMinutes("TIME_START", "TIME_END"));
    EXPECT_EQ(rows.value(1, "MEN_1").toDouble(), 5.5);  // the 16th and the 31st
    // The invoice sums per month are taken from O_PAVOUT: 100.5 in January and 9.25 in March,
    // totalling 109.75.
    EXPECT_EQ(rows.value(1, "PavMEN_1").toDouble(), 100.5);
    EXPECT_EQ(rows.value(1, "PavMEN_3").toDouble(), 9.25);
    EXPECT_EQ(rows.value(1, "PavKOPA").toDouble(), 109.75);
    EXPECT_EQ(rows.value(0, "PavKOPA").toDouble(), 0);  // its invoice is after the period
    // NrKlients prefixes the client's running number to the name.
    EXPECT_EQ(rows.value(1, "NrKlients").toString(), "2. SIA Ābols");
    const QString texts = Texts(OwnClientMonthsReport(In()), rows);
    for (const char* expected :
         {"LAIKA PATĒRIŅŠ PA KLIENTIEM (MĒNEŠU GRIEZUMĀ) 15.01.2024-10.03.2024", "1.2024",
          "2.2024", "3.2024", "Klienta nosaukums", "Kopā klientam", "Nr.", "1. Bērziņa skola",
          "stundas:", "Izr. pavadz.:", "5:30", "6:30", "100.50", "109.75", "Kopā :"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                  << qPrintable(texts);
}

TEST_F(OwnMonths, ZeroHoursFlagListsOnlyClientsWithoutHoursWithTheirInvoices) {
    // With the zero-hours flag, the list turns around: it shows only clients that have no hours in
    // the period.
    const report::Rows rows = ReadOwnClientMonths(*db, In(), true);
    // Every client without hours, also one without any entry (the database's "-").
    ASSERT_EQ(Names(rows), (QStringList{"-", "Cits klients"}));
    EXPECT_EQ(rows.value(1, "KOPA").toDouble(), 0);
    // Invoice 2 of 05.02 lands in month 2 for Cits klients.
    EXPECT_EQ(rows.value(1, "PavMEN_2").toDouble(), 30);
    EXPECT_EQ(rows.value(1, "Nr").toInt(), 2);
}

TEST_F(OwnMonths, AgentsNarrowHoursAndInvoicesGroupsTheClients) {
    HoursInput in = In();
    // Key "3" is Jānis. His hour is on SIA Ābols, and his only invoice belongs to client 12, so
    // SIA Ābols shows 1 hour and no invoice sum.
    in.selection.set(SelectionPage::Agents, CollectSelection({{"3", "Jānis"}, {"2", "Anna"}, {"1", "-"}},
                                                             {0}, false));
    report::Rows rows = ReadOwnClientMonths(*db, in, false);
    ASSERT_EQ(Names(rows), QStringList{"SIA Ābols"});
    EXPECT_EQ(rows.value(0, "KOPA").toDouble(), 1);
    EXPECT_EQ(rows.value(0, "PavKOPA").toDouble(), 0);
    // With the zero-hours flag, the same agent filter lists the clients without his hours; Cits
    // klients carries his 30 invoice.
    rows = ReadOwnClientMonths(*db, in, true);
    EXPECT_EQ(Names(rows), (QStringList{"-", "Bērziņa skola", "Cits klients"}));
    EXPECT_EQ(rows.value(2, "PavKOPA").toDouble(), 30);
    in.selection = {};
    // Group key "2" (Skolas) keeps only Bērziņa skola.
    in.selection.set(SelectionPage::ClientGroups,
                     CollectSelection({{"2", "Skolas"}, {"1", "Veikali"}, {"3", "L"}}, {0}, false));
    rows = ReadOwnClientMonths(*db, in, false);
    EXPECT_EQ(Names(rows), QStringList{"Bērziņa skola"});
}

TEST(ClockSum, MinutesBroughtIntoAnHourWithTheirCarry) {
    struct Case {
        int hours, minutes;
        const char* h;
        const char* m;
    };
    // ClockSum brings minutes into 0..59 and carries into the hours, rounding down. For example, 7
    // h 95 min gives 8:35, 2 h −30 min gives 1:30, and −90 min gives "-2 :" "30", that is −2 h +
    // 30 min.
    for (const Case& c : std::vector<Case>{{7, 95, "8 :", "35"},
                                           {2, -30, "1 :", "30"},
                                           {0, 0, "0 :", "00"},
                                           {1, -60, "0 :", "00"},
                                           {0, 5, "0 :", "05"},
                                           {3, 120, "5 :", "00"},
                                           {0, -90, "-2 :", "30"}}) {
        const auto [h, m] = ClockSum(c.hours, c.minutes);
        EXPECT_EQ(h, c.h) << c.hours << " " << c.minutes;
        EXPECT_EQ(m, c.m) << c.hours << " " << c.minutes;
    }
}

class AgentColumns : public ReportFixture {
protected:
    // Uses the agent-hours title, which the printed heading is checked against.
    static HoursInput In() {
        HoursInput in = Input();
        in.title = AgentHoursTitle(kFrom, kTo);
        return in;
    }
    /// Hours and minutes of column k over all rows, as minutes.
    static int ColumnMinutes(const report::Rows& rows, int k) {
        int total = 0;
        for (int i = 0; i < rows.count(); ++i)
            total += rows.value(i, QStringLiteral("REZ%1").arg(k)).toInt() * 60 +
                     rows.value(i, QStringLiteral("REZ%1%1").arg(k)).toInt();
        return total;
    }
};

TEST_F(AgentColumns, EachAgentsColumnSumsItsWorkEntriesAsTheDatabaseDoes) {
    const AgentHours out = ReadAgentHours(*db, In());
    ASSERT_EQ(out.captions.size(), kAgentColumns);
    // Columns go to the agents with entries, by name. A column left without an agent is captioned
    // "-    ".
    EXPECT_EQ(out.captions[0], "Anna Kalniņa");
    EXPECT_EQ(out.captions[1], "Jānis Ērglis");
    EXPECT_EQ(out.captions[2], "-    ");
    // Work entries only: no rejected sheet, no day mark.
    ASSERT_EQ(out.rows.count(), 5);
    // Each time text counts on its own here: entry 3's empty start is 0:00,
    // so its end 10:00 counts whole (the other reports count it nothing).
    EXPECT_EQ(ColumnMinutes(out.rows, 0),
              sqlMinutes("TIME_START", "TIME_END", "AND ISAGENTS = 2") + 10 * 60);
    EXPECT_EQ(ColumnMinutes(out.rows, 1), sqlMinutes("TIME_START", "TIME_END", "AND ISAGENTS = 3"));
    // In date order, each with its month and week; the last row carries the report's sums.
    EXPECT_EQ(out.rows.value(0, "DATUMS").toDate(), QDate(2024, 1, 16));
    // DIENA counts weekdays from 1 for Sunday, so Tuesday is 3.
    EXPECT_EQ(out.rows.value(0, "DIENA").toInt(), 3);  // a Tuesday
    EXPECT_EQ(out.rows.value(1, "MENES").toInt(), 1);
    EXPECT_EQ(out.rows.value(1, "WEEK").toInt(), 2);  // January's second week with entries
    EXPECT_EQ(out.rows.value(2, "WEEK").toInt(), 1);  // 01.02: that week, but February's
    EXPECT_EQ(out.rows.value(4, "WEEK").toInt(), 1);  // March begins its weeks anew
    EXPECT_EQ(out.rows.value(4, "TH0").toString(), "15 :");  // 4:30 + 10:00 + 1:00
    EXPECT_EQ(out.rows.value(4, "TM0").toString(), "30");
    const QString texts = Texts(AgentHoursReport(In(), out.captions), out.rows);
    for (const char* expected :
         {"LAIKA PATĒRIŅŠ PA DARBINIEKIEM 15.01.2024 - 10.03.2024", "Anna Kalniņa", "Jānis Ērglis",
          "Periods", "Nr.", "Janvāris", "Februāris", "Marts", "31.01", "Kopā :", "5 :"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                  << qPrintable(texts);
}

// The running week: a new one with the first entry, when the day of the
// month has advanced by 7 or more since the entry before, or when the weekday
// (1 Sunday ... 7 Saturday) is lower than that entry's. Within a month these
// are the weeks from Sunday to Saturday, however far apart the entries are.
TEST(WeekCounter, GrowsByTheDayOrTheWeekdayOfTheEntryBefore) {
    struct Case {
        QDate date;
        int week;
    };
    const std::vector<Case> cases = {
        {{2024, 1, 1}, 1},   // Monday: the first entry
        {{2024, 1, 1}, 1},   // the same day again
        {{2024, 1, 6}, 1},   // Saturday of the same week
        {{2024, 1, 7}, 2},   // Sunday: a lower weekday
        {{2024, 1, 10}, 2},  // Wednesday
        {{2024, 1, 15}, 3},  // Monday after a Wednesday: lower
        {{2024, 1, 22}, 4},  // a week later to the day: advanced by 7
        {{2024, 1, 31}, 5},  // Wednesday, 9 days on
        {{2024, 2, 2}, 5},   // Friday of the same week, the next month
        {{2024, 2, 12}, 6},  // Monday after a Friday
        {{2024, 2, 13}, 6},
    };
    // Tracing the cases: from 22.01 to 31.01 the day advances by 9, so week 5 begins. At 02.02 the
    // day of month falls from 31 to 2 and Friday (6) is not below Wednesday (4), so the week stays
    // 5.
    WeekCounter weeks;
    for (const Case& c : cases) {
        weeks.Next(c.date);
        EXPECT_EQ(weeks.Week(), c.week) << qPrintable(c.date.toString("dd.MM.yyyy"));
    }
    // Sunday 07.01.2024 is 1 and Saturday 13.01.2024 is 7.
    EXPECT_EQ(WeekDay(QDate(2024, 1, 7)), 1);
    EXPECT_EQ(WeekDay(QDate(2024, 1, 13)), 7);
}

// A time left empty counts 0 hours and 0 minutes on its own: an entry with
// only an end counts up to it, one with only a start counts below zero.
TEST_F(AgentColumns, AnEmptyTimeCountsAsNoughtOnItsOwn) {
    // Entry 31 has no start, so it counts 0:00 up to 02:15, giving 2 and 15.
    run("INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
        " TIME_END) VALUES (31, 12, 3, '05.03.2024', 5, NULL, '02:15')");
    // Entry 32 has only a start, so it counts 0:00 minus 1:30, giving −1 and −30. Hours and
    // minutes are differenced on their own.
    run("INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
        " TIME_END) VALUES (32, 12, 3, '06.03.2024', 5, '01:30', '  :  ')");
    HoursInput in = In();
    // The week of 4 to 9 March holds only these entries.
    in.from = {2024, 3, 4};
    in.to = {2024, 3, 9};
    const AgentHours out = ReadAgentHours(*db, in);
    ASSERT_EQ(out.rows.count(), 2);
    EXPECT_EQ(out.rows.value(0, "REZ0").toInt(), 2);
    EXPECT_EQ(out.rows.value(0, "REZ00").toInt(), 15);
    EXPECT_EQ(out.rows.value(1, "REZ0").toInt(), -1);
    EXPECT_EQ(out.rows.value(1, "REZ00").toInt(), -30);
}

TEST_F(AgentColumns, NegativeMinutesOfAnEntryCarryInTheWeeksSum) {
    // From 08:45 to 10:15, hours give 10 − 8 = 2 and minutes give 15 − 45 = −30. The week's sum
    // carries this through ClockSum to 1:30.
    run("INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
        " TIME_END) VALUES (30, 12, 3, '06.03.2024', 5, '08:45', '10:15')");
    HoursInput in = In();
    in.from = {2024, 3, 4};
    in.to = {2024, 3, 9};
    const AgentHours out = ReadAgentHours(*db, in);
    ASSERT_EQ(out.rows.count(), 1);
    // Only Jānis Ērglis has an entry that week, so he takes column 0.
    EXPECT_EQ(out.captions[0], "Jānis Ērglis");
    EXPECT_EQ(out.rows.value(0, "REZ0").toInt(), 2);
    EXPECT_EQ(out.rows.value(0, "REZ00").toInt(), -30);
    EXPECT_EQ(out.rows.value(0, "WH0").toString(), "1 :");
    EXPECT_EQ(out.rows.value(0, "WM0").toString(), "30");
    const QString texts = Texts(AgentHoursReport(in, out.captions), out.rows);
    EXPECT_TRUE(texts.contains("-30")) << qPrintable(texts);
    EXPECT_TRUE(texts.contains("1 :")) << qPrintable(texts);
}

TEST_F(AgentColumns, AnEleventhAgentHasNoColumnAndCountsInNoSum) {
    // Ten more agents with an hour each on 01.02: Aģents 01 ... Aģents 10.
    for (int i = 1; i <= 10; ++i) {
        run(QStringLiteral("INSERT INTO N_AGENTS (ISN, GNOS) VALUES (%1, 'Aģents %2')")
                .arg(100 + i)
                .arg(i, 2, 10, QChar('0')));
        run(QStringLiteral("INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS,"
                           " TIME_START, TIME_END) VALUES (%1, 10, %2, '01.02.2024', 5, '08:00',"
                           " '09:00')")
                .arg(100 + i)
                .arg(100 + i));
    }
    const AgentHours out = ReadAgentHours(*db, In());
    // Twelve agents by name: the first ten have a column, the other two none.
    ASSERT_EQ(out.captions.size(), kAgentColumns);
    EXPECT_FALSE(out.captions.contains("-    "));
    QStringList withoutColumn{"Anna Kalniņa", "Jānis Ērglis"};
    for (int i = 1; i <= 10; ++i)
        withoutColumn << QStringLiteral("Aģents %1").arg(i, 2, 10, QChar('0'));
    for (const QString& c : out.captions) withoutColumn.removeOne(c);
    // Removing every caption from the twelve names must leave exactly two. This also shows that
    // each caption is one of those names.
    ASSERT_EQ(withoutColumn.size(), 2);
    // Every entry prints a line; those of agents without a column print no hours, and the
    // report's sums are those of the columns.
    EXPECT_EQ(out.rows.count(), 15);
    int printed = 0;
    for (int k = 0; k < kAgentColumns; ++k) printed += ColumnMinutes(out.rows, k);
    // An empty start counts 0:00 here (entry 3's), so its end counts whole.
    const auto reportMinutes = [&](const QString& where) {
        return sqlMinutes("TIME_START", "TIME_END", where) +
               sqlMinutes("'00:00'", "TIME_END",
                          "AND (TIME_START IS NULL OR TRIM(TIME_START) = ':') " + where);
    };
    const int all = reportMinutes({});
    // The two agents without a column drop out of the report's sums, so the printed total is
    // smaller.
    EXPECT_LT(printed, all);
    int left = 0;
    for (const QString& name : withoutColumn)
        left += reportMinutes(
            QStringLiteral("AND ISAGENTS = (SELECT ISN FROM N_AGENTS WHERE GNOS = '%1')").arg(name));
    // The printed columns plus those two agents' minutes give back the full database total.
    EXPECT_EQ(printed + left, all);
}

TEST_F(AgentColumns, ClientGroupsTestTheJoinedClient) {
    HoursInput in = In();
    // Group key "2" (Skolas) is tested on each entry's client, leaving only Bērziņa skola's hour
    // on 10.03.
    in.selection.set(SelectionPage::ClientGroups,
                     CollectSelection({{"2", "Skolas"}, {"1", "Veikali"}, {"3", "L"}}, {0}, false));
    const AgentHours out = ReadAgentHours(*db, in);
    ASSERT_EQ(out.rows.count(), 1);  // Bērziņa skola's hour of 10.03, once
    EXPECT_EQ(out.rows.value(0, "REZ0").toInt(), 1);
    // That hour is Anna Kalniņa's, so the second column stays without an agent.
    EXPECT_EQ(out.captions[1], "-    ");
}

}  // namespace
