// Each tile's figures on the fixture firm, against the lists a click opens
// and the hours reports; the printed page through the engine's dump.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "OverviewFixture.h"
#include "data/RecordWrite.h"
#include "overview/logic/Overview.h"
#include "report/Layout.h"
#include "report/Render.h"
#include "reports/logic/HoursReports.h"
#include "sales/logic/SalesFilters.h"
#include "schema/OwnSettings.h"
#include "service/logic/RequestFilter.h"
#include "support/FirmDatabase.h"
#include "support/QStringPrinter.h"

namespace dx::overview::test {
namespace {

using Counts = std::array<int, kAgeGroups>;

// The four groups cover the past without gaps: each group's last day is the day before the next
// younger group's first. For today, 13.03.2024, group 0 holds today and the two days before it.
// Group 1 holds days 3 to 7 back, and group 2 days 8 to 30 back; across the 29 days of February
// 2024, 30 days back is 12.02. Group 3 holds everything older, from 01.01.1900.
TEST(AgeGroups, EdgesCountBackFromToday) {
    const struct {
        int group;
        QDate from, to;
    } cases[] = {
        {0, QDate(2024, 3, 11), QDate(2024, 3, 13)},
        {1, QDate(2024, 3, 6), QDate(2024, 3, 10)},
        {2, QDate(2024, 2, 12), QDate(2024, 3, 5)},
        {3, QDate(1900, 1, 1), QDate(2024, 2, 11)},
    };
    for (const auto& c : cases) {
        const DateRange r = AgeGroupDates(c.group, kToday);
        // The group number streamed after each check names the failing case.
        EXPECT_EQ(r.from, c.from) << c.group;
        EXPECT_EQ(r.to, c.to) << c.group;
    }
}

using Figures = OverviewFixture;

// Each executor's counts run from group 0 to group 3. Anna, for example, has one request 3 to 7
// days old and two 8 to 30 days old. The rows add up to 3 + 3 + 1 + 1 = 8 open requests.
TEST_F(Figures, ServiceRequestsByAgeAndExecutor) {
    const struct {
        const char* allowed;
        QStringList names;
        std::vector<Counts> counts;
    } cases[] = {
        // The future request, the finished and the rejected one never count.
        {"",
         {"Anna", "Jānis", "Pēteris", "Bez izpildītāja"},
         {{0, 1, 2, 0}, {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}}},
        {"0",
         {"Anna", "Jānis", "Pēteris", "Bez izpildītāja"},
         {{0, 1, 2, 0}, {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}}},
        // Another agent's requests, and those of none, are not the user's to see.
        {"2,3", {"Anna", "Jānis"}, {{0, 1, 2, 0}, {1, 1, 0, 1}}},
        {"3", {"Anna"}, {{0, 1, 2, 0}}},
    };
    // An allowed list of "0" reads like the empty one. "2,3" keeps Anna and Jānis, and "3" keeps
    // only Anna; the row without an executor goes with the other agents.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allowed);
        const ServiceAges ages = ReadServiceAges(db(), c.allowed, kToday);
        EXPECT_EQ(ages.names, c.names);
        EXPECT_EQ(ages.counts, c.counts);
    }
    // Planned before today and open: 101 and 105 (Jānis); 103 is planned today.
    EXPECT_EQ(ReadServiceAges(db(), "", kToday).overdueVisits, 2);
    // Both overdue visits are Jānis's, so limiting the read to Anna's id leaves none.
    EXPECT_EQ(ReadServiceAges(db(), "3", kToday).overdueVisits, 0);
}

// Every bar counts what the service list lists with the filter its click
// opens.
TEST_F(Figures, EveryBarCountsTheListItsClickOpens) {
    const ServiceAges ages = ReadServiceAges(db(), "", kToday);
    // Counts rows under the same WHERE fragment and parameters that the service list builds from
    // the filter, so the tile and the list agree on what is open.
    auto listed = [&](const service::RequestFilter& f) {
        const service::SqlFragment where = service::BuildRequestFilter(f);
        return count("SELECT COUNT(*) FROM O_SERVIS_PIET WHERE " + where.text, where.params);
    };
    for (size_t e = 0; e < ages.executors.size(); ++e) {
        // Those without an executor are listed under "Bez izpildītāja", done or not.
        if (ages.executors[e] == 0) continue;
        // Each age group's date range goes into the filter together with the executor's id, as a
        // click on that bar passes them.
        for (int g = 0; g < kAgeGroups; ++g) {
            const DateRange r = AgeGroupDates(g, kToday);
            EXPECT_EQ(listed(service::OpenRequestsFilter(r.from, r.to, ages.executors[e])),
                      ages.counts[e][g])
                << qPrintable(ages.names[int(e)]) << " " << g;
        }
    }
    // The overdue button's list uses request dates from 01.01.1900 to today, -1 in the executor's
    // place, and yesterday as the fourth argument. A visit planned for today, as 103 is, therefore
    // stays out, and the count matches the 2 above.
    EXPECT_EQ(
        listed(service::OpenRequestsFilter(QDate(1900, 1, 1), kToday, -1, kToday.addDays(-1))),
        ages.overdueVisits);
}

TEST_F(Figures, HoursPerAgentAsTheHoursReportsCountThem) {
    // With today in March, thisMonth covers March and lastMonth covers February.
    const HoursByAgent all = ReadHoursByAgent(db(), "", kToday);
    ASSERT_EQ(all.agents.size(), 3u);
    const struct {
        QString name;
        double thisMonth, lastMonth;
    } expected[] = {{"Anna", 0, 2.25}, {"Jānis", 2.5, 4.5}, {"Pēteris", 2, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(all.agents[i].name, expected[i].name);
        EXPECT_DOUBLE_EQ(all.agents[i].thisMonth, expected[i].thisMonth) << i;
        EXPECT_DOUBLE_EQ(all.agents[i].lastMonth, expected[i].lastMonth) << i;
    }
    // Every start and end time in the fixture reads as a time.
    EXPECT_EQ(all.unreadable, 0);

    // February's hours are the summary report's over the same month.
    reports::HoursInput february;
    february.from = QDate(2024, 2, 1);
    // February 2024 has 29 days, so the month ends on the 29th.
    february.to = QDate(2024, 2, 29);
    const report::Rows summary = reports::ReadHoursSummary(db(), february);
    std::map<QString, double> reported;
    // A name can appear in more than one summary row, so the four hour columns of every row are
    // added up per name. Pēteris has no February rows and reads 0 from the map's default, which
    // matches his expected 0.
    for (int r = 0; r < summary.count(); ++r)
        for (const char* f : {"Stundas", "StundasCela", "StundasVirs", "StundasVirsCela"})
            reported[summary.value(r, "DARBINIEKS").toString()] += summary.value(r, f).toDouble();
    for (const AgentHours& a : all.agents)
        EXPECT_DOUBLE_EQ(a.lastMonth, reported[a.name]) << qPrintable(a.name);

    // Limited to ids 2 and 3, Pēteris drops out and Anna stays first.
    const HoursByAgent limited = ReadHoursByAgent(db(), "2,3", kToday);
    ASSERT_EQ(limited.agents.size(), 2u);
    EXPECT_EQ(limited.agents[1].name, "Jānis");
}

TEST_F(Figures, AnUnreadableTimeIsLeftOutAndCounted) {
    // Adds a March time record for agent 3 whose end is the empty mask. It must be counted as
    // unreadable, and Anna's March hours must stay 0.
    db::Statement(db(),
                  "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS,"
                  " TIME_START, TIME_END) VALUES (299, 10, 3, '04.03.2024', 5, '09:00', '  :  ')")
        .execute();
    // The row is committed before the read, and the transaction stays open for the rest of the
    // test.
    db().defaultTransaction().commitRetaining();
    const HoursByAgent h = ReadHoursByAgent(db(), "", kToday);
    EXPECT_EQ(h.unreadable, 1);
    EXPECT_DOUBLE_EQ(h.agents[0].thisMonth, 0);
}

TEST_F(Figures, SalesByStatusAndOpenOffers) {
    const SalesState all = ReadSalesState(db(), "", kToday);
    // The status bars count from 01.04.2023, the first of the month eleven months before today's
    // March.
    EXPECT_EQ(all.from, QDate(2023, 4, 1));
    EXPECT_EQ(all.statuses, (QStringList{"Nav izpildīts", "Nosūtīts piedāvājums", "Noslēgts līgums",
                                         "Ir izpildīts."}));
    // The four counts line up with the statuses above; their sum, 6, is every request since that
    // date.
    EXPECT_EQ(all.counts, (std::vector<int>{1, 3, 1, 1}));
    // 10 × 2 + 3.333 × 3 (10.00) + 100 × 1.5 + 7; the heading, the sheets of
    // the finished request and of the concluded contract, and the rejected
    // sheet left out.
    EXPECT_EQ(all.openOfferSheets, 3);
    EXPECT_DOUBLE_EQ(all.openOffers, 187);
    // The amount is written with a decimal comma and two decimals, followed by the currency.
    EXPECT_EQ(OffersText(all), QString::fromUtf8("Atvērtie piedāvājumi: 3 (187,00 EUR)"));
    // The currency is the system settings' one.
    data::WriteAndCommit(db(), [&] { schema::WriteOwnSettings(db(), {{"VALUTA", "USD"}}); });
    EXPECT_EQ(OffersText(ReadSalesState(db(), "", kToday)),
              QString::fromUtf8("Atvērtie piedāvājumi: 3 (187,00 USD)"));

    const SalesState limited = ReadSalesState(db(), "2,3", kToday);
    // Limited to ids 2 and 3, one request of the second status drops out, and one open sheet worth
    // 187 − 180 = 7 drops out too.
    EXPECT_EQ(limited.counts, (std::vector<int>{1, 2, 1, 1}));
    EXPECT_EQ(limited.openOfferSheets, 2);
    EXPECT_DOUBLE_EQ(limited.openOffers, 180);

    // Each bar counts what the sales list lists with its click's filter.
    for (int i = 0; i < all.statuses.size(); ++i) {
        // The status filter spans from the tile's start date to today and names one status, as
        // that bar's click does.
        const data::SqlFragment where = sales::BuildSalesRequestFilter(
            sales::SalesStatusFilter(all.from, kToday, all.statuses[i]));
        EXPECT_EQ(count("SELECT COUNT(*) FROM O_REALIZ_PIET WHERE " + where.text, where.params),
                  all.counts[i])
            << qPrintable(all.statuses[i]);
    }
}

TEST_F(Figures, ContractsAndWarrantiesEndingInThirtyDays) {
    const Endings e = ReadEndings(db(), kToday);
    // 13.03.2024 plus 30 days is 12.04.2024: 18 days to the end of March and 12 in April.
    EXPECT_EQ(e.range.to, QDate(2024, 4, 12));
    EXPECT_EQ(e.clientContracts, 2);
    EXPECT_EQ(e.itemContracts, 1);
    EXPECT_EQ(e.warranties, 2);
}

TEST_F(Figures, TilesFollowTheRights) {
    core::Session s;
    // With an empty rights matrix and IsAdmin not yet set, every tile stays empty.
    s.RightsMatrix = core::Rights();
    Overview none = ReadOverview(db(), s, kToday);
    EXPECT_FALSE(none.service || none.hours || none.sales || none.endings);
    // An admin session fills all four tiles, whatever the matrix holds.
    s.IsAdmin = true;
    const Overview all = ReadOverview(db(), s, kToday);
    EXPECT_TRUE(all.service && all.hours && all.sales && all.endings);
}

// The firm's own database (character set NONE, no indexes but the keys)
// reads alike.
TEST(FirmDatabase, TheOverviewReadsTheFirmsTables) {
    // Reads the firm's database instead of the fixture. The date is fixed at 13.03.2024 because no
    // fixture supplies kToday here.
    dx::test::TestDatabase file(dx::test::firmDatabasePath());
    auto database = file.connect();
    core::Session s;
    s.IsAdmin = true;
    const Overview o = ReadOverview(*database, s, QDate(2024, 3, 13));
    ASSERT_TRUE(o.service && o.hours && o.sales && o.endings);
    // Counts open requests independently, dated before 14.03.2024, that is, up to today. In SQL a
    // comparison with NULL is never true, so each condition admits NULL explicitly.
    db::Statement st(*database, database->readTransaction(),
                     "SELECT COUNT(*) FROM O_SERVIS_PIET WHERE DATUMS < '14.03.2024'"
                     " AND (STATUSS <> 'Ir izpildīts.' OR STATUSS IS NULL)"
                     " AND (NOR_STATUS <> 'T' OR NOR_STATUS IS NULL)");
    st.execute();
    ASSERT_TRUE(st.next());
    // The service tile's total must equal that count.
    EXPECT_EQ(o.service->total(), st.value(0).toInt());
}

TEST_F(Figures, ThePrintedPageHoldsEveryTileOnOneLandscapeSheet) {
    core::Session s;
    s.IsAdmin = true;
    const Overview o = ReadOverview(db(), s, kToday);
    // The timestamp, 11:00 today, must reappear in the dump as "13.03.2024 plkst. 11:00".
    const report::Document doc = report::Lay(OverviewReport(o, "SIA Dorvinex"), OverviewRows(),
                                             QDateTime(kToday, QTime(11, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);
    EXPECT_TRUE(doc.unfit.empty()) << qPrintable(report::DescribeUnfit(doc));
    const QString dump = report::Dump(doc);
    // The bar lines agree with the figures read above. Series 3, category 1 holding 1 is Jānis's
    // oldest group. Series 0, category 1 holding 3 is the second sales status. Series 1, category
    // 2 holding 2 matches Pēteris's 2 hours. On a miss, the whole dump is printed.
    for (const char* text :
         {"Pārskats", "SIA Dorvinex", "13.03.2024 plkst. 11:00",
          ": Atvērtie servisa pieteikumi pēc vecuma", "Darba stundas: marts pret februāris",
          "Realizācijas pieteikumi pēc statusa", "Nokavēti plānotie apmeklējumi: 2",
          "Atvērtie piedāvājumi: 3 (187,00 EUR)", "Garantijas: 2",
          "bar s3 c1 1:", "bar s0 c1 3:", "bar s1 c2 2:"})
        EXPECT_TRUE(dump.contains(QString::fromUtf8(text))) << text << "\n" << qPrintable(dump);
    // Counts the chart items on the single page and checks that each lies inside the margins.
    int charts = 0;
    for (const report::PlacedItem& p : doc.pages[0].items) {
        if (p.kind != report::ItemKind::Chart) continue;
        ++charts;
        // Within the sheet's margins.
        EXPECT_GE(p.rect.left(), 10 - 1e-6);
        EXPECT_LE(p.rect.right(), 297 - 10 + 1e-6);
        EXPECT_LE(p.rect.bottom(), 210 - 10 + 1e-6);
    }
    // Three of the four tiles hold a chart.
    EXPECT_EQ(charts, 3);

    // The PDF: one page, its texts readable back.
    QTemporaryDir dir;
    const QString path = dir.filePath("parskats.pdf");
    report::WritePdf(doc, path);
    // Runs a command-line tool, waits up to 30 seconds and returns its standard output. A tool
    // that cannot start or prints nothing leaves the output empty, so the checks on it fail.
    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(30'000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // pdfinfo reports the page count on a "Pages:" line.
    EXPECT_TRUE(run("pdfinfo", {path}).contains(QRegularExpression("Pages:\\s+1\\n")));
    // The "-" argument makes pdftotext write the text to standard output.
    const QString text = run("pdftotext", {path, "-"});
    EXPECT_TRUE(text.contains(QString::fromUtf8("Nokavēti plānotie apmeklējumi: 2")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains("Anna")) << qPrintable(text);
}

}  // namespace
}  // namespace dx::overview::test
