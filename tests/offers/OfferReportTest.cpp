// The offer's sections, subtotals and totals as the report engine lays them
// out, read back from the placed texts.
#include <gtest/gtest.h>

#include <QDateTime>

#include "offers/logic/Offer.h"
#include "report/Layout.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::offers;

namespace {

// Every layout gets the same printed time, so only the lines differ between cases.
const QDateTime kPrinted(QDate(2024, 6, 14), QTime(10, 0));

// The last flag marks a heading: text only, with no price or quantity.
OfferLine Heading(const QString& text) { return {text, {}, {}, true}; }
OfferLine Goods(const QString& text, QVariant price, QVariant quantity) {
    return {text, price, quantity, false};
}

// The report and its rows are built from the same lines; withTotal decides whether the grand total
// row is printed.
report::Document LayOut(const OfferPrintout& offer, bool withTotal) {
    return report::Lay(OfferReport(offer, withTotal), OfferRows(offer.lines), kPrinted);
}

// The printed rows of the bands below the page header and column titles:
// "band: text | text" per band and row, empty texts left out.
QStringList Printed(const report::Document& doc) {
    QStringList out;
    for (const report::Page& page : doc.pages) {
        QString band;
        // Any real top is at least 0, so -1 never matches the first item's top.
        double top = -1;
        QStringList texts;
        // Emits the collected row only if a band was started, so a page without printed texts adds
        // nothing.
        auto flush = [&] {
            if (!band.isEmpty()) out << band + ": " + texts.join(" | ");
            band.clear();
            texts.clear();
        };
        for (const report::PlacedItem& item : page.items) {
            if (item.kind != report::ItemKind::Text) continue;
            if (item.band == "pageHeader" || item.band == "columnHeader" ||
                item.band == "pageFooter")
                continue;
            // A wrapped text is joined with spaces, so it compares as one text whatever the column
            // width.
            const QString text = item.lines.join(' ').trimmed();
            if (text.isEmpty()) continue;
            // Texts of the same band within 0.01 of the same top form one row; e.g. the four texts
            // of one goods line give "detail: Printeris | 3.00 | 2 | 6.00".
            if (item.band != band || std::abs(item.rect.top() - top) > 0.01) {
                flush();
                band = item.band;
                top = item.rect.top();
            }
            texts << text;
        }
        // Flushing at each page's end keeps a row from joining texts of two pages.
        flush();
    }
    return out;
}

struct OfferCase {
    const char* name;
    std::vector<OfferLine> lines;
    bool withTotal;
    QStringList expected;
};

class OfferLayouts : public ::testing::TestWithParam<OfferCase> {};

// Only found and lines are set; headers and footers stay empty, so no title or closing texts
// print.
TEST_P(OfferLayouts, PrintSectionsSubtotalsAndTotal) {
    OfferPrintout offer;
    offer.found = true;
    offer.lines = GetParam().lines;
    EXPECT_EQ(Printed(LayOut(offer, GetParam().withTotal)), GetParam().expected);
}

// Subtotals appear only when the lines fall into more than one section; lines before the first
// heading form a section of their own. Rounding case: 0.125 + 0.125 would sum to 0.25, but each
// prints as 0.13, so the subtotal is 0.26 and the total 1.26.
INSTANTIATE_TEST_SUITE_P(
    Offers, OfferLayouts,
    ::testing::Values(
        OfferCase{"NoHeadingsOnlyTheGrandTotal",
                  {Goods("Printeris", 3.0, 2.0), Goods("Kabelis", 4.0, 1.0)},
                  true,
                  {"detail: Printeris | 3.00 | 2 | 6.00", "detail: Kabelis | 4.00 | 1 | 4.00",
                   "summary: Pavisam KOPĀ: | 10.00"}},
        OfferCase{"TwoHeadingsEachWithItsSubtotal",
                  {Heading("A"), Goods("Printeris", 10.0, 2.0), Heading("B"),
                   Goods("Kabelis", 5.0, 1.0)},
                  true,
                  {"detail: A", "detail: Printeris | 10.00 | 2 | 20.00", "groupFooter0: Kopā: 20.00",
                   "detail: B", "detail: Kabelis | 5.00 | 1 | 5.00", "groupFooter0: Kopā: 5.00",
                   "summary: Pavisam KOPĀ: | 25.00"}},
        OfferCase{"LinesBeforeTheOnlyHeadingCloseTheirOwnSection",
                  {Goods("Printeris", 3.0, 1.0), Heading("B"), Goods("Kabelis", 4.0, 1.0)},
                  true,
                  {"detail: Printeris | 3.00 | 1 | 3.00", "groupFooter0: Kopā: 3.00", "detail: B",
                   "detail: Kabelis | 4.00 | 1 | 4.00", "groupFooter0: Kopā: 4.00",
                   "summary: Pavisam KOPĀ: | 7.00"}},
        OfferCase{"OneHeadingAtTheTopNeedsNoSubtotal",
                  {Heading("A"), Goods("Printeris", 1.0, 1.0), Goods("Kabelis", 2.0, 1.0)},
                  true,
                  {"detail: A", "detail: Printeris | 1.00 | 1 | 1.00",
                   "detail: Kabelis | 2.00 | 1 | 2.00", "summary: Pavisam KOPĀ: | 3.00"}},
        OfferCase{"PriceWithoutQuantityPrintsNoAmountAndAddsNothing",
                  {Goods("Printeris", 10.0, 2.0), Goods("Uzstādīšana", 15.0, QVariant())},
                  true,
                  {"detail: Printeris | 10.00 | 2 | 20.00", "detail: Uzstādīšana",
                   "summary: Pavisam KOPĀ: | 20.00"}},
        OfferCase{"WithoutTheTotalNoGrandTotalRow",
                  {Heading("A"), Goods("Printeris", 10.0, 2.0), Heading("B"),
                   Goods("Kabelis", 5.0, 1.0)},
                  false,
                  {"detail: A", "detail: Printeris | 10.00 | 2 | 20.00", "groupFooter0: Kopā: 20.00",
                   "detail: B", "detail: Kabelis | 5.00 | 1 | 5.00", "groupFooter0: Kopā: 5.00"}},
        // Each amount is rounded to cents before it is added, so the printed
        // lines add up to the printed totals.
        OfferCase{"AmountsRoundedBeforeTheyAreSummed",
                  {Heading("A"), Goods("Skrūve", 0.125, 1.0), Goods("Uzgrieznis", 0.125, 1.0),
                   Heading("B"), Goods("Paplāksne", 1.0 / 3.0, 3.0)},
                  true,
                  {"detail: A", "detail: Skrūve | 0.13 | 1 | 0.13",
                   "detail: Uzgrieznis | 0.13 | 1 | 0.13", "groupFooter0: Kopā: 0.26", "detail: B",
                   "detail: Paplāksne | 0.33 | 3 | 1.00", "groupFooter0: Kopā: 1.00",
                   "summary: Pavisam KOPĀ: | 1.26"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OfferTexts, HeaderAndFooterBandsOnlyForTextsThatAreThere) {
    OfferPrintout offer;
    offer.found = true;
    offer.lines = {Goods("Printeris", 3.0, 1.0)};
    // No texts: neither a title band nor, without the total, a summary.
    report::Document plain = LayOut(offer, false);
    // Only the first page is checked; one goods line fits there.
    for (const report::PlacedItem& item : plain.pages[0].items) {
        EXPECT_NE(item.band, "title");
        EXPECT_NE(item.band, "summary");
    }
    // The second value asks for bold, which the loop at the end checks per title text.
    offer.headers[0] = {"Piedāvājums Nr. 5", true};
    offer.headers[2] = {"Cenas norādītas ar PVN", false};
    offer.headers[3] = {"   ", false};  // blanks only: left out
    // A closing text alone, without the total, still makes a summary band.
    offer.footers[4] = {"Ar cieņu, Anna", false};
    const report::Document doc = LayOut(offer, false);
    EXPECT_EQ(Printed(doc), (QStringList{"title: Piedāvājums Nr. 5", "title: Cenas norādītas ar PVN",
                                         "detail: Printeris | 3.00 | 1 | 3.00",
                                         "summary: Ar cieņu, Anna"}));
    // Only the text marked bold above may be bold; the other title text must not be.
    for (const report::PlacedItem& item : doc.pages[0].items) {
        if (item.band != "title") continue;
        EXPECT_EQ(item.font.bold, item.lines.join(' ') == "Piedāvājums Nr. 5");
    }
}

// However many lines there are, a page shows the column titles exactly when
// lines print on it: a page that only closes the offer has none, and the
// header texts stand on the first page only.
TEST(OfferPages, ColumnTitlesOnlyAboveLines) {
    bool closingPageSeen = false;
    // Counts 40 to 60 move the page break across the lines, so some count must leave the long
    // closing text on a page of its own.
    for (int count = 40; count <= 60; ++count) {
        OfferPrintout offer;
        offer.found = true;
        offer.headers[0] = {"Galvene", false};
        for (int i = 0; i < count; ++i)
            offer.lines.push_back(Goods(QStringLiteral("Prece %1").arg(i + 1), 1.0, 1.0));
        // Closing rows longer than a page: they go on with the last line and continue alone.
        offer.footers[0] = {QString("Kājenes teksts ").repeated(900), false};
        const report::Document doc = LayOut(offer, true);
        // On every page, column titles appear exactly when goods lines do, and the title band only
        // on the first page.
        for (int p = 0; p < doc.pageCount(); ++p) {
            bool lines = false, titles = false, title = false;
            for (const report::PlacedItem& item : doc.pages[p].items) {
                lines |= item.band == "detail";
                titles |= item.band == "columnHeader";
                title |= item.band == "title";
            }
            EXPECT_EQ(titles, lines) << count << " lines, page " << p + 1;
            EXPECT_EQ(title, p == 0);
            // A page with no lines can only hold the closing rows, the case the last check needs
            // at least once.
            if (!lines) closingPageSeen = true;
        }
    }
    EXPECT_TRUE(closingPageSeen) << "no count left a page to the closing rows alone";
}

}  // namespace
