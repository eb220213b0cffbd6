// Every report laid out on rows that fill its boxes to the brim (the longest
// texts the columns hold, totals of six digits): no text leaves its box or
// is cut, no figure is cut; and a group's footer never stands alone at the
// top of a page.
#include <gtest/gtest.h>

#include <functional>

#include "report/Layout.h"
#include "report/TableExport.h"
#include "reports/logic/ClientReports.h"
#include "reports/logic/ContractsReport.h"
#include "reports/logic/HoursReports.h"
#include "reports/logic/OwnForms.h"
#include "reports/logic/RequestsReport.h"
#include "reports/logic/SalesReports.h"
#include "support/LongRows.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::reports;

namespace {

// A fixed print time keeps the page headers identical between runs.
const QDateTime kPrinted(QDate(2026, 12, 31), QTime(23, 59));

// The whole year 2026 and a long organisation name fill the heading boxes as fully as they can be
// filled.
HoursInput Hours() {
    HoursInput in;
    in.from = QDate(2026, 1, 1);
    in.to = QDate(2026, 12, 31);
    in.organisation = test::LongText();
    in.title = RouteSheetsTitle(in.from, in.to);  // the longest title
    return in;
}

struct Report {
    const char* name;
    std::function<report::Definition()> definition;
    // The map is keyed by field name, with the number of characters LongRows fills that field
    // with.
    QHash<QString, int> limits;  // fields shorter than 60 characters
};

// The [=] lambdas copy the headings, so each call builds a fresh definition from the same choices.
std::vector<Report> Reports() {
    SalesReportChoices sales;
    sales.clientName = test::LongText();
    core::Organisation organisation;
    organisation.name = test::LongText();
    organisation.address = test::LongText();
    RequestsHeading requests;
    requests.title = "ATSKAITE PAR PIETEIKUMIEM (Serviss)";
    requests.client = test::LongText();
    ContractsHeading contracts{"LĪGUMI", test::LongText(), test::LongText(), test::LongText(), {}};
    // The limits are shared by all hours reports, for the sheet fields that hold short texts.
    const QHash<QString, int> sheets{{"LIG_VEIDS", 3}, {"PASUT_NR", 20}, {"LAIKS", 13},
                                     {"DARBA_VEIDS", 50}, {"MARS_LAPAS_NUM", 10},
                                     {"DDMM", 11}};
    return {
        {"hours summary", [] { return HoursSummaryReport(Hours()); }, sheets},
        {"hours expanded", [] { return ExpandedReport(Hours()); }, sheets},
        {"hours per client and month", [] { return ClientMonthsReport(Hours()); }, sheets},
        {"kilometres", [] { return KilometreReport({Hours().from, Hours().to}); }, sheets},
        {"own expanded", [] { return OwnExpandedReport(Hours()); }, sheets},
        {"route sheets", [] { return RouteSheetsReport(Hours()); }, sheets},
        {"own client months", [] { return OwnClientMonthsReport(Hours()); }, sheets},
        {"agent hours", [] { return AgentHoursReport(Hours(), {"01.2026", "02.2026"}); }, sheets},
        {"persons", [] { return PersonsReport(); }, {}},
        {"passive clients", [] { return PassiveReport({}); }, {}},
        {"activities", [] { return ActivitiesReport({}); }, {}},
        {"clients and agents", [] { return ClientAgentsReport(); }, {}},
        {"contracts", [=] { return ContractsReport(contracts); }, {{"IEN_SN", 30}, {"LIG_NUMURS", 30}}},
        {"requests", [=] { return RequestsReport(requests, 40); }, {}},
        {"sales summary", [=] { return SalesReport(SalesReportForm::Summary, sales, organisation); }, {}},
        {"sales detailed", [=] { return SalesReport(SalesReportForm::Detailed, sales, organisation); }, {}},
        {"realised goods", [] { return RealisedGoodsReport({}); }, {}},
    };
}

TEST(ReportPages, NoTextLeavesItsBoxOrIsCutWithLongTextsAndLargeTotals) {
    for (const Report& r : Reports()) {
        SCOPED_TRACE(r.name);
        const report::Definition d = r.definition();
        // Each report gets 40 long rows. doc.unfit lists every item whose text did not fit its
        // box.
        const report::Document doc = report::Lay(d, test::LongRows(d, 40, r.limits), kPrinted);
        // On failure, the message gives the number of unfit items and the first 1500 characters of
        // their description.
        EXPECT_TRUE(doc.unfit.empty()) << doc.unfit.size() << " unfit, the first:\n"
                                       << DescribeUnfit(doc).left(1500).toStdString();
    }
}

TEST(ReportPages, AGroupFooterNeverStandsAloneAtThePageTop) {
    for (const Report& r : Reports()) {
        SCOPED_TRACE(r.name);
        const report::Definition d = r.definition();
        // Reports without groups have no group footer to check.
        if (d.groups.empty()) continue;
        // Row counts enough for some group to end at a page's foot.
        for (int count = 20; count <= 80; count += 3) {
            const report::Document doc = report::Lay(d, test::LongRows(d, count, r.limits), kPrinted);
            // The loop starts at the second page, because the first page's top can't hold a footer
            // carried over.
            for (int p = 1; p < doc.pageCount(); ++p) {
                QString first;
                // The first item that is not a page, column or group header shows what the page's
                // body begins with.
                for (const report::PlacedItem& item : doc.pages[p].items)
                    if (item.band != "pageHeader" && item.band != "columnHeader" &&
                        !item.band.startsWith("groupHeader")) {
                        first = item.band;
                        break;
                    }
                // The message gives the page number counted from 1.
                EXPECT_FALSE(first.startsWith("groupFooter")) << count << " rows, page " << p + 1;
            }
        }
    }
}

TEST(ReportPages, ExportsCarryTheGroupingAndUniqueTitles) {
    for (const Report& r : Reports()) {
        SCOPED_TRACE(r.name);
        const report::Definition d = r.definition();
        const report::Rows rows = test::LongRows(d, 5, r.limits);
        const report::Table table = report::TableOfReport(d, rows);
        QStringList titles;
        for (const report::Column& c : table.columns) {
            // Column titles must be unique even when case is ignored.
            EXPECT_FALSE(titles.contains(c.title, Qt::CaseInsensitive)) << c.title.toStdString();
            titles << c.title;
        }
        // Every grouping value is on each row.
        for (const report::Group& g : d.groups) {
            bool found = false;
            // A group's key value must equal some column's value in the first exported row.
            for (size_t c = 0; c < table.columns.size(); ++c)
                if (table.rows[0].value(int(c)) == rows.value(0, g.key)) found = true;
            EXPECT_TRUE(found) << g.key.toStdString();
        }
    }
}

TEST(ReportPages, TheHoursSummaryExportsTheClientAndEachKindOfHours) {
    const report::Definition d = HoursSummaryReport(Hours());
    // Each kind of hours is exported as its own column, titled with the shared heading plus " - "
    // and the kind.
    const report::Table table = report::TableOfReport(d, test::LongRows(d, 3));
    QStringList titles;
    for (const report::Column& c : table.columns) titles << c.title;
    EXPECT_EQ(titles, QStringList({"Klients", "Darbinieks",
                                   "Izlietotās stundas (norm., ceļā, virsst., virsst. ceļā) - norm.",
                                   "Izlietotās stundas (norm., ceļā, virsst., virsst. ceļā) - ceļā",
                                   "Izlietotās stundas (norm., ceļā, virsst., virsst. ceļā) - virsst.",
                                   "Izlietotās stundas (norm., ceļā, virsst., virsst. ceļā) - virsst. ceļā",
                                   "KM"}));
}

}  // namespace
