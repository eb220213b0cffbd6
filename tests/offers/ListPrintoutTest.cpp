// The list printout's column widths: in the ratios shown on screen, but never
// so narrow that a time, a date or a title is broken inside.
#include <gtest/gtest.h>

#include <QDateTime>
#include <numeric>

#include "offers/logic/SalesPrintouts.h"
#include "report/Layout.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::offers;

namespace {

// The page width the columns must fill; the test checks their sum against it to within 1e-6.
constexpr double kPage = 180;  // mm

// Each row's texts become a QVariantList in the same order as the field names, so the first text
// belongs to the first field.
report::Rows ListRows(const QStringList& fields, const QList<QStringList>& values) {
    report::Rows rows(fields);
    for (const QStringList& row : values) {
        QVariantList v;
        for (const QString& text : row) v << text;
        rows.append(v);
    }
    return rows;
}

// A cell's least width: its longest word (or the title) and the padding.
double Least(const QString& text, bool title = false) {
    return report::TextWidth(report::FontSpec{8, title}, text) + 1;
}

// Each ListColumn gives a title, a field name and a screen width; the widths' ratios are what the
// first case expects to keep when the page has room.
struct WidthCase {
    const char* name;
    std::vector<ListColumn> columns;
    QList<QStringList> rows;
    // What must hold of the widths besides filling the page.
    std::function<void(const std::vector<double>&)> check;
};

class ListWidths : public ::testing::TestWithParam<WidthCase> {};

// Every case must give exactly one width per column and fill the page; only then does its own
// check run.
TEST_P(ListWidths, FillThePageAndKeepEveryWordWhole) {
    const WidthCase& c = GetParam();
    QStringList fields;
    for (const ListColumn& column : c.columns) fields << column.field;
    const std::vector<double> widths = ListColumnWidths(c.columns, ListRows(fields, c.rows), kPage);
    ASSERT_EQ(widths.size(), c.columns.size());
    EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), kPage, 1e-6);
    c.check(widths);
}

// Roomy: screen widths 300 and 100 yield exactly 3:1. Too many: needs of 60 and 180 letters exceed
// the page, so the ratio follows the texts (near 3) rather than the screen's 1:1.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListWidths,
    ::testing::Values(
        WidthCase{"RoomyColumnsKeepTheScreenRatios",
                  {{"Klients", "C0", 300}, {"Nr", "C1", 100}},
                  {{"Bērziņa skola", "9"}},
                  [](const std::vector<double>& w) { EXPECT_NEAR(w[0] / w[1], 3.0, 1e-6); }},
        WidthCase{"ANarrowTimeColumnWidensAndTheWideOneGivesWay",
                  {{"No", "C0", 40}, {"Klients", "C1", 220}, {"Piezīmes", "C2", 1300}},
                  {{"09:25", "SIA Ozolstars Serviss",
                    "Tikšanās klienta birojā, statuss: jāpiezvana pēc laika."},
                   {"10:30", "IK Rītlejas Auto", "Runāts."}},
                  [](const std::vector<double>& w) {
                      // Screen width 40 alone would be too narrow for a time, so the column grows
                      // to at least the time's width.
                      EXPECT_GE(w[0], Least("09:25"));
                      // The client column may not shrink below its longest word, "Ozolstars".
                      EXPECT_GE(w[1], Least("Ozolstars"));
                      // Giving way, the notes column still stays the widest one.
                      EXPECT_GT(w[2], w[1]);
                      // The time column takes what it needs, no more.
                      EXPECT_LT(w[0], Least("09:25") + 1);
                  }},
        WidthCase{"ATitleWiderThanItsCells",
                  {{"Pēd. kontakts", "C0", 10}, {"Piezīmes", "C1", 1000}},
                  {{"", "Teksts"}},
                  [](const std::vector<double>& w) {
                      // A screen width of 10 is widened to the whole title, even though the cell
                      // below it is empty.
                      EXPECT_GE(w[0], Least("Pēd. kontakts", true));
                  }},
        WidthCase{"TooManyColumnsShareThePageByTheirNeeds",
                  {{"A", "C0", 1}, {"B", "C1", 1}},
                  {{QString(60, 'x'), QString(180, 'y')}},
                  [](const std::vector<double>& w) { EXPECT_NEAR(w[1] / w[0], 2.9, 0.2); }}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// Laid out, a time in a column that is narrow on screen prints on one line.
TEST(ListPrintout, ATimeIsNotBrokenInANarrowColumn) {
    // The "Nr." and "No" columns are narrow on screen next to a very wide notes column, the case
    // where a time would be squeezed.
    const std::vector<ListColumn> columns{
        {"Nr.", "C0", 40, Qt::AlignRight}, {"No", "C1", 38}, {"Izpildītājs", "C2", 80},
        {"Piezīmes", "C3", 1400}};
    const report::Rows rows =
        ListRows({"C0", "C1", "C2", "C3"},
                 {{"176", "09:25", "Valdis Ziediņš",
                   "Tikšanās klienta birojā, statuss: jāpiezvana pēc laika."}});
    // A fixed printed time keeps the page header the same on every run.
    const report::Document doc = report::Lay(ListReport("Realizācijas izpilde", columns, rows), rows,
                                             QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    QStringList cells;
    for (const report::PlacedItem& item : doc.pages[0].items) {
        if (item.kind != report::ItemKind::Text) continue;
        // Joining with '|' makes a text that wraps, such as "09:|25", fail the match below, so
        // only single-line cells count.
        if (item.band == "detail" || item.band == "columnHeader") cells << item.lines.join('|');
    }
    // Titles and cell values are checked alike: each must appear as one whole line.
    for (const char* whole : {"No", "Izpildītājs", "Piezīmes", "176", "09:25"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(whole))) << whole << ": " << cells.join(" / ").toStdString();
}

}  // namespace
