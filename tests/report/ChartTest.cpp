// The chart piece's geometry as a table of charts laid out with a fixed
// measure (2 units a character, lines 4 units high), its hits, and a chart as
// an item of a printed report.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "report/Chart.h"
#include "report/Layout.h"
#include "support/QStringPrinter.h"

namespace dx::report {
namespace {

const ChartMeasure kMeasure{[](const FontSpec&, const QString& t) { return 2.0 * t.size(); },
                            [](const FontSpec&) { return 4.0; }, 1};

// Makes one series per row of values, named S0, S1 and so on and coloured by index. Each row's
// values run over the categories in order.
Chart Bars(QStringList categories, std::vector<std::vector<double>> values,
           ChartKind kind = ChartKind::Bars) {
    Chart c;
    c.kind = kind;
    c.categories = std::move(categories);
    for (size_t s = 0; s < values.size(); ++s)
        c.series.push_back({QStringLiteral("S%1").arg(s), ChartColor(int(s)), values[s]});
    return c;
}

// Returns the texts of one role in the order the layout emits them.
QStringList Texts(const ChartGeometry& g, ChartText::Role role) {
    QStringList out;
    for (const ChartText& t : g.texts)
        if (t.role == role) out << t.text;
    return out;
}

// Uses an absolute tolerance, because the geometry is computed in doubles.
bool Near(double a, double b) { return std::abs(a - b) < 1e-6; }

// What holds for every chart: the axis covers every value and zero in round
// steps, ticks are the steps, bars stand on zero (or on the stack below)
// within the plot, and no text leaves the box.
void ExpectSound(const Chart& chart, const ChartGeometry& g) {
    EXPECT_LE(g.low, 0);
    EXPECT_GE(g.high, 0);
    EXPECT_GT(g.high, g.low);
    // The step divided by its power of ten must be 1, 2 or 5. For example, step 2000 gives 2000 /
    // 1000 = 2, which is accepted, while 2500 would give 2.5, which is not.
    const double mantissa = g.step / std::pow(10.0, std::floor(std::log10(g.step)));
    EXPECT_TRUE(Near(mantissa, 1) || Near(mantissa, 2) || Near(mantissa, 5)) << g.step;
    // A remainder near zero means low and high are whole multiples of the step. With step 5, a
    // high of 15 passes and 12 fails.
    EXPECT_TRUE(Near(std::remainder(g.low, g.step), 0)) << g.low;
    EXPECT_TRUE(Near(std::remainder(g.high, g.step), 0)) << g.high;
    ASSERT_FALSE(g.ticks.empty());
    EXPECT_TRUE(Near(g.ticks.front(), g.low));
    EXPECT_TRUE(Near(g.ticks.back(), g.high));
    const QRectF box(QPointF(0, 0), g.size);
    for (const ChartBar& b : g.bars) {
        EXPECT_GE(b.rect.top(), g.plot.top() - 1e-6);
        EXPECT_LE(b.rect.bottom(), g.plot.bottom() + 1e-6);
        EXPECT_GE(b.rect.left(), g.plot.left() - 1e-6);
        EXPECT_LE(b.rect.right(), g.plot.right() + 1e-6);
        const double v = chart.value(b.series, b.category);
        // Each bar's height is the axis distance from zero to its own value. This holds for
        // stacked bars too, whose bottom is the stack below rather than zero.
        EXPECT_TRUE(Near(b.rect.height(), std::abs(g.y(v) - g.y(0)))) << v;
        if (v > 0 && chart.kind == ChartKind::Bars) EXPECT_TRUE(Near(b.rect.bottom(), g.y(0)));
        if (v < 0 && chart.kind == ChartKind::Bars) EXPECT_TRUE(Near(b.rect.top(), g.y(0)));
    }
    for (const ChartText& t : g.texts) {
        EXPECT_GE(t.rect.left(), -1e-6) << qPrintable(t.text);
        EXPECT_LE(t.rect.right(), g.size.width() + 1e-6) << qPrintable(t.text);
        // The measured width of each text must fit its rect, so no printed text is clipped.
        EXPECT_LE(kMeasure.width({}, t.text), t.rect.width() + 1e-6) << qPrintable(t.text);
        EXPECT_TRUE(box.contains(t.rect.center())) << qPrintable(t.text);
    }
}

// One row of the table: a trace name, the chart, the box it is laid in, and checks specific to
// that chart.
struct Case {
    const char* name;
    Chart chart;
    QSizeF size;
    std::function<void(const ChartGeometry&)> expect;
};

TEST(ChartGeometry, TableOfCharts) {
    const std::vector<Case> cases = {
        {"one bar",
         Bars({"A"}, {{7}}),
         {100, 60},
         [](const ChartGeometry& g) {
             // High is the first step at or above 7. With step 2, for instance, high would be 8,
             // since 8 − 2 = 6 < 7.
             ASSERT_EQ(g.bars.size(), 1u);
             EXPECT_EQ(g.low, 0);
             EXPECT_GE(g.high, 7);
             EXPECT_LT(g.high - g.step, 7);
             EXPECT_TRUE(Near(g.bars[0].rect.top(), g.y(7)));
             EXPECT_EQ(Texts(g, ChartText::Value), QStringList{"7"});
             EXPECT_EQ(Texts(g, ChartText::Category), QStringList{"A"});
         }},
        {"all zero",
         Bars({"A", "B"}, {{0, 0}}),
         {100, 60},
         [](const ChartGeometry& g) {
             EXPECT_EQ(g.low, 0);
             // With no extent, the axis still spans 0 to 1 in one step. Zero values get no value
             // label.
             EXPECT_EQ(g.high, 1);
             EXPECT_EQ(g.step, 1);
             for (const ChartBar& b : g.bars) EXPECT_EQ(b.rect.height(), 0);
             EXPECT_TRUE(Texts(g, ChartText::Value).isEmpty());
             EXPECT_EQ(Texts(g, ChartText::Tick), (QStringList{"0", "1"}));
         }},
        {"negative and positive",
         Bars({"A", "B"}, {{-3, 5}}),
         {100, 80},
         [](const ChartGeometry& g) {
             EXPECT_LE(g.low, -3);
             EXPECT_GE(g.high, 5);
             // The zero line lies inside the plot, between the bars.
             EXPECT_GT(g.y(0), g.plot.top());
             EXPECT_LT(g.y(0), g.plot.bottom());
             ASSERT_EQ(g.bars.size(), 2u);
             EXPECT_TRUE(Near(g.bars[0].rect.top(), g.y(0)));
             EXPECT_TRUE(Near(g.bars[1].rect.bottom(), g.y(0)));
             // The tick may be written with either a Unicode minus or an ASCII hyphen.
             EXPECT_TRUE(Texts(g, ChartText::Tick).contains(QString::fromUtf8("−2")) ||
                         Texts(g, ChartText::Tick).contains("-2"));
         }},
        {"large values in round steps",
         Bars({"A"}, {{12345}}),
         {120, 80},
         [](const ChartGeometry& g) {
             EXPECT_GE(g.high, 12345);
             EXPECT_LT(g.high - g.step, 12345);
             // Even for 12345, the axis keeps to at most 9 ticks.
             EXPECT_LE(g.ticks.size(), 9u);
             // Latvian thousands: "12 345" above the bar.
             EXPECT_EQ(Texts(g, ChartText::Value), QStringList{QString::fromUtf8("12\u00a0345")});
         }},
        {"many bars",
         Bars(
             [] {
                 QStringList l;
                 // Forty labels share a plot under 200 units wide, so each slot holds at most a
                 // few 2-unit characters.
                 for (int i = 0; i < 40; ++i) l << QString("Aģents %1").arg(i);
                 return l;
             }(),
             {std::vector<double>(40, 3)}),
         {200, 60},
         [](const ChartGeometry& g) {
             ASSERT_EQ(g.bars.size(), 40u);
             for (size_t i = 1; i < g.bars.size(); ++i) {
                 EXPECT_TRUE(Near(g.bars[i].rect.width(), g.bars[0].rect.width()));
                 // Each bar starts at or after the previous one's right edge, so the bars never
                 // overlap.
                 EXPECT_GE(g.bars[i].rect.left(), g.bars[i - 1].rect.right() - 1e-6);
             }
             // Labels too long for a slot are shortened, each ending with "…".
             for (const QString& t : Texts(g, ChartText::Category))
                 EXPECT_TRUE(t.endsWith(QChar(0x2026)) || t.isEmpty()) << qPrintable(t);
         }},
        {"long labels break into two lines",
         Bars({"Ļoti garš aģenta vārds un uzvārds", "B"}, {{1, 2}}),
         {60, 60},
         [](const ChartGeometry& g) {
             const QStringList labels = Texts(g, ChartText::Category);
             // The first category takes two texts, a whole first line and a shortened second line,
             // so two categories give three texts.
             ASSERT_EQ(labels.size(), 3);
             EXPECT_EQ(labels[0], QString::fromUtf8("Ļoti garš"));
             EXPECT_TRUE(labels[1].endsWith(QChar(0x2026))) << qPrintable(labels[1]);
             EXPECT_EQ(labels[2], "B");
         }},
        {"stacked",
         Bars({"A", "B"}, {{2, 0}, {3, 4}}, ChartKind::StackedBars),
         {100, 70},
         [](const ChartGeometry& g) {
             ASSERT_EQ(g.bars.size(), 4u);
             // The second series stands on the first; the stack's total above it.
             EXPECT_TRUE(Near(g.bars[1].rect.bottom(), g.bars[0].rect.top()));
             EXPECT_TRUE(Near(g.bars[1].rect.top(), g.y(5)));
             EXPECT_GE(g.high, 5);
             // Each stack carries its total: A is 2 + 3 = 5 and B is 0 + 4 = 4.
             EXPECT_EQ(Texts(g, ChartText::Value), (QStringList{"5", "4"}));
             EXPECT_EQ(Texts(g, ChartText::Legend), (QStringList{"S0", "S1"}));
         }},
        {"a line over months",
         Bars({"jūl.", "aug.", "sept."}, {{1, 4, 2}}, ChartKind::Line),
         {90, 60},
         [](const ChartGeometry& g) {
             EXPECT_TRUE(g.bars.empty());
             ASSERT_EQ(g.polylines.size(), 1u);
             const auto& p = g.polylines[0].points;
             ASSERT_EQ(p.size(), 3u);
             // Each category gets a third of the plot width, and its point sits at the middle of
             // that slot.
             const double slot = g.plot.width() / 3;
             for (int c = 0; c < 3; ++c)
                 EXPECT_TRUE(Near(p[c].x(), g.plot.left() + (c + 0.5) * slot));
             EXPECT_TRUE(Near(p[1].y(), g.y(4)));
             // A smaller y lies higher in the box, so the point for 4 is above the point for 2.
             EXPECT_LT(p[1].y(), p[2].y());
         }},
    };
    for (const Case& c : cases) {
        // Failures inside the shared checks are reported with the case's name.
        SCOPED_TRACE(c.name);
        const ChartGeometry g = LayChart(c.chart, c.size, kMeasure);
        // The invariants every chart must keep are checked first, then this case's own
        // expectations.
        ExpectSound(c.chart, g);
        c.expect(g);
    }
}

TEST(ChartGeometry, HitsFindBarsPointsAndLabels) {
    const ChartGeometry g =
        LayChart(Bars({"A", "B"}, {{2, 0}, {3, 4}}, ChartKind::StackedBars), {100, 70}, kMeasure);
    // Bars lie category by category with the series inside each one. So bars[1] is S1 over A and
    // bars[3] is S1 over B, given as {series, category}.
    EXPECT_EQ(ChartHitAt(g, g.bars[1].rect.center()), (ChartHit{1, 0}));
    EXPECT_EQ(ChartHitAt(g, g.bars[3].rect.center()), (ChartHit{1, 1}));
    // A zero bar is not there to click (its place is the bar above it).
    EXPECT_NE(ChartHitAt(g, g.bars[2].rect.center()), (ChartHit{0, 1}));
    for (const ChartText& t : g.texts)
        if (t.role == ChartText::Category && t.text == "B")
            EXPECT_EQ(ChartHitAt(g, t.rect.center()), (ChartHit{-1, 1}));
    // A point just inside the plot's top-right corner hits nothing.
    EXPECT_EQ(ChartHitAt(g, QPointF(g.plot.right() - 0.5, g.plot.top() + 0.5)), std::nullopt);

    const ChartGeometry line =
        LayChart(Bars({"a", "b"}, {{1, 3}}, ChartKind::Line), {80, 50}, kMeasure);
    // On a line chart, the point itself is the hit target for its series and category.
    EXPECT_EQ(ChartHitAt(line, line.polylines[0].points[1]), (ChartHit{0, 1}));
}

TEST(ChartGeometry, LatvianNumbers) {
    const Format f{FormatKind::Number, 2, false, true};
    // This format groups thousands with a no-break space and uses a decimal comma. The plain
    // two-place format below gives neither.
    EXPECT_EQ(FormatValue(12345.5, f), QString::fromUtf8("12\u00a0345,50"));
    EXPECT_EQ(FormatValue(0.25, f), "0,25");
    EXPECT_EQ(FormatValue(12345.5, Format{FormatKind::Number, 2}), "12345.50");
}

// A chart is an item of any report: laid out in its box, in the dump, and
// the same drawing as LayChart makes with the report's measure.
TEST(ChartItem, LaysOutInItsBoxAndDumps) {
    Definition d;
    d.page.orientation = Orientation::Landscape;
    Chart chart = Bars({"Anna", "Jānis"}, {{3, 12}});
    chart.title = QStringLiteral("Pieteikumi");
    // The chart sits in a 120 × 70 box at (10, 5) inside an 80-high detail band.
    d.detail = Band(BandKind::Detail, 80, {Item::ChartBox({10, 5, 120, 70}, chart)});
    // A single row means the detail band, and with it the chart, is laid out exactly once.
    Rows rows({"N"});
    rows.append({1});
    const Document doc = Lay(d, rows, QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    const PlacedItem* placed = nullptr;
    for (const PlacedItem& p : doc.pages[0].items)
        if (p.kind == ItemKind::Chart) placed = &p;
    ASSERT_NE(placed, nullptr);
    ASSERT_TRUE(placed->chart);
    // The chart is laid out at the size of its item box, not at the band's size.
    EXPECT_EQ(placed->chart->size, QSizeF(120, 70));
    const QString dump = Dump(doc);
    EXPECT_TRUE(dump.contains(" chart\n")) << qPrintable(dump);
    EXPECT_TRUE(dump.contains("    title 0.0")) << qPrintable(dump);
    EXPECT_TRUE(dump.contains(": Pieteikumi")) << qPrintable(dump);
    // The dump lists the bar for series 0, category 1 with its value 12.
    EXPECT_TRUE(dump.contains("    bar s0 c1 12:")) << qPrintable(dump);
    EXPECT_TRUE(dump.contains(": Jānis")) << qPrintable(dump);
    // Every item fitted on the page.
    EXPECT_TRUE(doc.unfit.empty());
}

}  // namespace
}  // namespace dx::report
