// The banded layout, checked through the text dump of the laid-out pages:
// each case is a small definition and a few rows.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>
#include <optional>

#include "report/Columns.h"
#include "report/Layout.h"
#include "support/QStringPrinter.h"
#include "util/Progress.h"

using namespace dx::report;

namespace {

// This is the print time given to Lay. The {date} {time} placeholders must render it as
// "13.03.2024 10:05" in the PageNumberAndPageCount case.
const QDateTime kPrinted(QDate(2024, 3, 13), QTime(10, 5));

// Rows of (G, H, N, T): two group keys, a number and a text.
Rows rows(std::initializer_list<std::tuple<const char*, const char*, double, const char*>> list) {
    Rows r({"G", "H", "N", "T"});
    for (const auto& [g, h, n, t] : list) r.append({QString(g), QString(h), n, QString(t)});
    return r;
}

Rows numbered(int count, const char* group = "A") {
    // The group key G is the same in every row, and N runs 1..count, so sums are triangular
    // numbers: 3 rows give 6, 12 give 78, 13 give 91 and 60 give 1830. T is "rinda i".
    Rows r({"G", "H", "N", "T"});
    for (int i = 1; i <= count; ++i)
        r.append({QString(group), QString("x"), double(i), QStringLiteral("rinda %1").arg(i)});
    return r;
}

Band detail(double height = 5) {
    // Each row dumps two text items in this order: T, then N with two decimals, for example "rinda
    // 1" and then "1.00".
    return Band(BandKind::Detail, height,
                {Item::Field(QRectF(0, 0, 40, 4), "T"),
                 Item::Field(QRectF(50, 0, 20, 4), "N", {FormatKind::Number, 2})});
}

Band footer(double height, std::vector<Item> items) {
    return Band(BandKind::PageFooter, height, std::move(items));
}

// One dumped item: page, band, top and text.
struct Line {
    int page;
    QString band;
    double top;
    QString text;
};

std::vector<Line> lines(const Document& doc) {
    std::vector<Line> out;
    int page = 0;
    // An item line of the Dump starts with two spaces, then the band name and two numbers, the
    // first of which is read as the top, then an optional text. The second number is not kept.
    static const QRegularExpression item(R"(^  (\w+) ([\d.]+) ([\d.]+) ?(.*)$)");
    for (const QString& l : Dump(doc).split('\n', Qt::SkipEmptyParts)) {
        // A "page n" line sets the page for the item lines that follow it. Items before any such
        // line get page 0, and lines matching neither form are ignored.
        if (l.startsWith("page ")) {
            page = l.mid(5).toInt();
            continue;
        }
        const auto m = item.match(l);
        if (m.hasMatch())
            out.push_back({page, m.captured(1), m.captured(2).toDouble(), m.captured(4)});
    }
    return out;
}

// "band:text" of every text item, in placing order, on `page` (0 = all).
QStringList texts(const Document& doc, int page = 0) {
    // Items whose text is empty, "line" or "rect" are dropped, so the lists compare only printed
    // words.
    QStringList out;
    for (const Line& l : lines(doc))
        if ((page == 0 || l.page == page) && !l.text.isEmpty() && l.text != "line" &&
            l.text != "rect")
            out << l.band + ":" + l.text;
    return out;
}

const Line* find(const std::vector<Line>& all, const QString& text, const QString& band = {}) {
    // This returns the first match in placing order, or nullptr when nothing matches; an empty
    // band matches any band.
    for (const Line& l : all)
        if (l.text == text && (band.isEmpty() || l.band == band)) return &l;
    return nullptr;
}

struct Case {
    // The name becomes the gtest test name. The definition and the rows are built afresh for each
    // run, and check gets the laid-out Document.
    const char* name;
    std::function<Definition()> definition;
    std::function<Rows()> rows;
    std::function<void(const Document&)> check;
};

// A group on G whose footer of `height` sums N.
Group summedByG(double height) {
    Group g;
    g.key = "G";
    // In the dump a footer is named groupFooter0 for the first entry of d.groups, and the cases
    // below expect that name for this footer.
    g.footer = Band(BandKind::GroupFooter, height,
                    {Item::Sum(QRectF(50, 0, 20, 4), "N", SumScope::Group, 0)});
    return g;
}

// A group on G with the header "Grupa <G>" and a footer summing N.
Group headedAndSummedByG() {
    Group g = summedByG(5);
    g.header = Band(BandKind::GroupHeader, 5, {Item::Field(QRectF(0, 0, 60, 4), "G")});
    // {value} is replaced by the group key's value, so the header prints "Grupa A".
    g.header->items[0].text = "Grupa {value}";
    return g;
}

Definition base() {
    // Only a detail band is set, with no page header or footer. The default page leaves 12 mm
    // margins at top and bottom, as the cases' arithmetic shows: rows start at 12 and the page
    // foot is 285.
    Definition d;
    d.name = "Pārbaude";
    d.detail = detail();
    return d;
}

const Case kCases[] = {
    {"GroupChangePrintsFooterThenHeaderWithGroupSums",
     [] {
         Definition d = base();
         d.groups.push_back(headedAndSummedByG());
         return d;
     },
     [] {
         return rows({{"A", "", 1, "a1"}, {"A", "", 2, "a2"}, {"B", "", 5, "b1"}});
     },
     [](const Document& doc) {
         // The change from A to B first closes A, whose footer shows 1 + 2 = 3, and then opens B.
         // B's sum starts again from zero, giving 5.
         EXPECT_EQ(texts(doc),
                   QStringList({"groupHeader0:Grupa A", "detail:a1", "detail:1.00", "detail:a2",
                                "detail:2.00", "groupFooter0:3.00", "groupHeader0:Grupa B",
                                "detail:b1", "detail:5.00", "groupFooter0:5.00"}));
     }},
    {"TwoGroupLevelsCloseInnerBeforeOuter",
     [] {
         Definition d = base();
         Group outer{"G", std::nullopt,
                     Band(BandKind::GroupFooter, 5,
                          {Item::Sum(QRectF(50, 0, 20, 4), "N", SumScope::Group, 0)}), {}};
         Group inner{"H", std::nullopt,
                     Band(BandKind::GroupFooter, 5,
                          {Item::Sum(QRectF(50, 0, 20, 4), "N", SumScope::Group, 1)}), {}};
         d.groups = {outer, inner};
         // Removing the N item makes each row print only T, so the list shows "detail:1" and not
         // the figure.
         d.detail->items.pop_back();
         return d;
     },
     [] {
         return rows({{"A", "x", 1, "1"}, {"A", "y", 2, "2"}, {"B", "y", 4, "3"}});
     },
     [](const Document& doc) {
         // The change from A/x to A/y closes only the inner group. The change from A/y to B/y
         // closes both, inner first, even though H keeps "y": a change of an outer key ends every
         // group inside it.
         EXPECT_EQ(texts(doc), QStringList({"detail:1", "groupFooter1:1.00", "detail:2",
                                            "groupFooter1:2.00", "groupFooter0:3.00", "detail:3",
                                            "groupFooter1:4.00", "groupFooter0:4.00"}));
     }},
    {"BandThatDoesNotFitMovesToTheNextPageAboveTheFooter",
     [] {
         Definition d = base();
         d.detail = detail(50);
         d.pageFooter = footer(10, {Item::Label(QRectF(0, 2, 40, 4), "kāja")});
         return d;
     },
     [] { return numbered(6); },
     [](const Document& doc) {
         // 297 - 12 - 12 - 10 = 263 mm below the top margin: five bands of 50.
         ASSERT_EQ(doc.pageCount(), 2);
         // A footer of 10 puts the page foot at 297 - 12 - 10 = 275. Five bands reach 12 + 250 =
         // 262, while a sixth would reach 312.
         const auto all = lines(doc);
         EXPECT_EQ(find(all, "rinda 5")->page, 1);
         EXPECT_EQ(find(all, "rinda 6")->page, 2);
         // The row that moves starts at the top margin of page 2.
         EXPECT_DOUBLE_EQ(find(all, "rinda 6")->top, 12.0);
         // The footer's band begins at 275; its label lies 2 mm into it.
         for (const Line& l : all)
             if (l.band == "pageFooter") EXPECT_DOUBLE_EQ(l.top, 277.0);
     }},
    {"KeepTogetherMovesTheGroupHeaderWithItsFirstRow",
     [] {
         Definition d = base();
         d.detail = detail(20);
         Group g;
         g.key = "G";
         g.header = Band(BandKind::GroupHeader, 8, {Item::Field(QRectF(0, 0, 60, 4), "G")});
         // With keepTogether the header may not be left alone at the foot of page 1, so it moves
         // to page 2 together with B's first row.
         g.header->keepTogether = true;
         d.groups.push_back(g);
         return d;
     },
     // 12 + 8 + 12 * 20 = 260: the header of B fits (to 268) but its first
     // row would reach 288, below the foot at 285.
     [] {
         Rows r = numbered(12, "A");
         r.append({QString("B"), QString("x"), 1.0, QString("b1")});
         return r;
     },
     [](const Document& doc) {
         const auto all = lines(doc);
         ASSERT_NE(find(all, "B"), nullptr);
         EXPECT_EQ(find(all, "B")->page, 2);
         EXPECT_DOUBLE_EQ(find(all, "B")->top, 12.0);
         EXPECT_EQ(find(all, "b1")->page, 2);
     }},
    {"PageNumberAndPageCount",
     [] {
         Definition d = base();
         d.detail = detail(100);
         d.pageFooter = footer(6, {Item::Label(QRectF(0, 0, 60, 4), "Lapa {page} no {pages}"),
                                   Item::Label(QRectF(100, 0, 60, 4), "{date} {time}")});
         return d;
     },
     [] { return numbered(5); },
     [](const Document& doc) {
         // A footer of 6 puts the foot at 279, so two bands of 100 fit on a page (12 to 212): 5
         // rows give 3 pages.
         ASSERT_EQ(doc.pageCount(), 3);
         EXPECT_TRUE(texts(doc, 1).contains("pageFooter:Lapa 1 no 3"));
         EXPECT_TRUE(texts(doc, 3).contains("pageFooter:Lapa 3 no 3"));
         // The date and time appear on every page; page 2 is checked here.
         EXPECT_TRUE(texts(doc, 2).contains("pageFooter:13.03.2024 10:05"));
     }},
    {"SumsPerPageGroupAndReportResetWhereTheyShould",
     [] {
         Definition d = base();
         d.detail = detail(60);
         d.groups.push_back(summedByG(5));
         // The page sum starts again on each page, the group sum at each change of key, and the
         // report sum only once. Rows of 60 reach 252 after four, and a fifth would reach 312,
         // past the foot at 279.
         d.pageFooter = footer(6, {Item::Sum(QRectF(0, 0, 40, 4), "N", SumScope::Page)});
         d.pageFooter->items[0].text = "Lapā: {value}";
         d.summary =
             Band(BandKind::Summary, 6, {Item::Sum(QRectF(0, 0, 40, 4), "N", SumScope::Report)});
         d.summary->items[0].text = "Kopā: {value}";
         return d;
     },
     // Four rows of 60 mm fill a page; the group changes on page 2.
     [] {
         Rows r = numbered(5, "A");
         r.append({QString("B"), QString("x"), 10.0, QString("b")});
         return r;
     },
     [](const Document& doc) {
         ASSERT_EQ(doc.pageCount(), 2);
         EXPECT_TRUE(texts(doc, 1).contains("pageFooter:Lapā: 10.00"));  // 1+2+3+4
         EXPECT_TRUE(texts(doc, 2).contains("pageFooter:Lapā: 15.00"));  // 5+10
         EXPECT_TRUE(texts(doc, 2).contains("groupFooter0:15.00"));      // A: 1..5
         EXPECT_TRUE(texts(doc, 2).contains("groupFooter0:10.00"));      // B
         EXPECT_TRUE(texts(doc, 2).contains("summary:Kopā: 25.00"));
     }},
    {"SumOfAFieldSpelledOtherwiseIsTheSameSum",
     [] {
         Definition d = base();
         Group g = summedByG(5);
         // The lowercase "n" names the same column as N, so the footer must still sum 1 + 2 + 3 =
         // 6.
         g.footer->items[0].field = "n";
         d.groups.push_back(g);
         d.summary =
             Band(BandKind::Summary, 6, {Item::Sum(QRectF(0, 0, 40, 4), "N", SumScope::Report)});
         return d;
     },
     [] { return numbered(3); },
     [](const Document& doc) {
         EXPECT_TRUE(texts(doc).contains("groupFooter0:6.00"));
         EXPECT_TRUE(texts(doc).contains("summary:6.00"));
     }},
    {"TheSameTextInTwoFontsIsMeasuredInEach",
     [] {
         // Fits at 7 points, not at 10; a figure at 10 points is widened.
         Definition d = base();
         // Each field is placed twice, once 5 mm lower at 10 points: the text in a 30 mm box, the
         // figure in an 11 mm box.
         d.detail = Band(
             BandKind::Detail, 10,
             {Item::Field(QRectF(0, 0, 30, 4), "T", {}, {7}),
              Item::Field(QRectF(0, 5, 30, 4), "T", {}, {10, true}),
              Item::Field(QRectF(40, 0, 11, 4), "N", {FormatKind::Number, 2}, {7}, Qt::AlignRight),
              Item::Field(QRectF(40, 5, 11, 4), "N", {FormatKind::Number, 2}, {10, true},
                          Qt::AlignRight)});
         return d;
     },
     [] {
         return rows(
             {{"A", "", 1234.5, "Akmenavoti Tehnika"}, {"A", "", 1234.5, "Akmenavoti Tehnika"}});
     },
     [](const Document& doc) {
         // narrow[0] keeps the 7-point figure and narrow[1] the 10-point one, because the index is
         // the bool font.size == 10. With two rows, each slot holds the last one seen.
         const PlacedItem* narrow[2] = {};
         int rowsSeen = 0;
         for (const PlacedItem& p : doc.pages[0].items) {
             if (p.font.size == 7 && p.lines.first().startsWith("Akmen")) {
                 EXPECT_EQ(p.lines, QStringList({"Akmenavoti Tehnika"}));
                 // rowsSeen counts the 7-point texts; both rows must print the text whole.
                 ++rowsSeen;
             } else if (p.font.size == 10 && p.lines.first().startsWith("Akmen")) {
                 EXPECT_TRUE(p.lines.first().endsWith(QStringLiteral("\u2026")))
                     << p.lines.first().toStdString();
             } else if (p.lines.first() == "1234.50") {
                 narrow[p.font.size == 10] = &p;
             }
         }
         EXPECT_EQ(rowsSeen, 2);
         ASSERT_TRUE(narrow[0] && narrow[1]);
         EXPECT_NEAR(narrow[0]->rect.width(), 11, 1e-6);
         // At 7 points the figure keeps its 11 mm width; at 10 points it must be widened, because
         // a figure is never cut.
         EXPECT_GT(narrow[1]->rect.width(), 11);
     }},
    {"GroupFooterGoesOnWithTheGroupsLastRowAndNeverOverlapsThePageFooter",
     [] {
         Definition d = base();
         d.detail = detail(20);
         // A footer of 10 puts the page foot at 275. Thirteen rows reach 272, but the group footer
         // of 15 would end at 287.
         d.groups.push_back(summedByG(15));
         d.pageFooter = footer(10, {Item::Sum(QRectF(0, 0, 40, 4), "N", SumScope::Page)});
         return d;
     },
     // 12 + 13 * 20 = 272: a group footer of 15 would reach 287, below the
     // page footer's top at 275; the 13th row goes on with it.
     [] { return numbered(13); },
     [](const Document& doc) {
         ASSERT_EQ(doc.pageCount(), 2);
         const auto all = lines(doc);
         const Line* groupSum = find(all, "91.00", "groupFooter0");
         ASSERT_NE(groupSum, nullptr);
         EXPECT_EQ(groupSum->page, 2);
         EXPECT_EQ(find(all, "rinda 13")->page, 2);
         EXPECT_EQ(find(all, "rinda 12")->page, 1);
         // Page 1 ends with row 12, so its page sum is 1..12 = 78; page 2 holds row 13 alone,
         // giving 13.
         EXPECT_TRUE(texts(doc, 1).contains("pageFooter:78.00"));
         EXPECT_TRUE(texts(doc, 2).contains("pageFooter:13.00"));
         // No band other than the page footer may reach below the footer's top at 275.
         for (const auto& page : doc.pages)
             for (const PlacedItem& item : page.items)
                 if (item.band != "pageFooter") EXPECT_LE(item.rect.bottom(), 275.0 + 1e-6);
     }},
    {"SummaryGoesOnWithTheLastRow",
     [] {
         Definition d = base();
         d.detail = detail(20);
         d.summary = Band(BandKind::Summary, 15, {Item::Sum(QRectF(50, 0, 20, 4), "N", SumScope::Report)});
         return d;
     },
     [] { return numbered(14); },  // 12 + 14 * 20 = 292 leaves no room for the summary
     [](const Document& doc) {
         ASSERT_EQ(doc.pageCount(), 2);
         // The summary's report sum is 1..14 = 105.
         EXPECT_EQ(texts(doc, 2), QStringList({"detail:rinda 14", "detail:14.00", "summary:105.00"}));
     }},
    {"GroupContinuingOnANewPageRepeatsItsHeader",
     [] {
         Definition d = base();
         d.groups.push_back(headedAndSummedByG());
         // The column header is repeated on each page, ahead of the group header.
         d.columnHeader = Band(BandKind::ColumnHeader, 5, {Item::Label(QRectF(0, 0, 40, 4), "Teksts")});
         return d;
     },
     [] {
         Rows r = numbered(60, "A");
         r.append({QString("B"), QString("x"), 1.0, QString("b")});
         return r;
     },
     [](const Document& doc) {
         ASSERT_EQ(doc.pageCount(), 2);
         const QStringList second = texts(doc, 2);
         ASSERT_GE(second.size(), 3);
         // The third entry is compared with itself here, so only its position is pinned. The check
         // after this one requires it to be a detail row.
         EXPECT_EQ(second.mid(0, 3), QStringList({"columnHeader:Teksts",
                                                  "groupHeader0:Grupa A (turpinājums)",
                                                  second[2]}));
         EXPECT_TRUE(second[2].startsWith("detail:rinda "));
         // The next group's header is printed as it is.
         EXPECT_TRUE(second.contains("groupHeader0:Grupa B"));
         // Group A's footer sums all 60 rows across both pages: 1..60 = 1830.
         EXPECT_TRUE(second.contains("groupFooter0:1830.00"));  // 1 + ... + 60
     }},
    {"HiddenBandIsLeftOutAndNotSummed",
     [] {
         Definition d = base();
         // When beforePrint returns false, the band is left out, and its N is kept out of every
         // sum: the summary shows 1 + 3 = 4.
         d.detail->beforePrint = [](BandContext& c) {
             return c.value("T").toString() != "rinda 2";
         };
         d.summary =
             Band(BandKind::Summary, 6, {Item::Sum(QRectF(0, 0, 40, 4), "N", SumScope::Report)});
         return d;
     },
     [] { return numbered(3); },
     [](const Document& doc) {
         EXPECT_EQ(texts(doc), QStringList({"detail:rinda 1", "detail:1.00", "detail:rinda 3",
                                            "detail:3.00", "summary:4.00"}));
     }},
    {"BeforePrintChangesAnItem",
     [] {
         Definition d = base();
         // The name is what c.item looks the item up by inside beforePrint.
         d.detail->items[0].name = "teksts";
         d.detail->beforePrint = [](BandContext& c) {
             // An item text with no {value} in it is printed before the field's value, as the
             // expected "liels: rinda 2" shows. Row 1, with N = 1, keeps its plain text.
             if (c.value("N").toDouble() > 1) c.item("teksts")->text = "liels: ";
             return true;
         };
         return d;
     },
     [] { return numbered(2); },
     [](const Document& doc) {
         EXPECT_EQ(texts(doc), QStringList({"detail:rinda 1", "detail:1.00",
                                            "detail:liels: rinda 2", "detail:2.00"}));
     }},
    {"LongTextWrapsAndPushesTheBandAndWhatIsBelowIt",
     [] {
         Definition d = base();
         // wrap() lets the field break into lines and grow. The label below starts 5 mm down and
         // must move down by the growth.
         Item text = Item::Field(QRectF(0, 0, 30, 4), "T").wrap();
         Item below = Item::Label(QRectF(0, 5, 30, 4), "zem");
         d.detail = Band(BandKind::Detail, 10, {text, below});
         return d;
     },
     [] {
         return rows({{"A", "", 1, "Garš teksts, kas neietilpst vienā rindā un tiek pārnests"},
                      {"A", "", 2, "īss"}});
     },
     [](const Document& doc) {
         const auto all = lines(doc);
         const Line& first = all[0];
         // Dump joins the lines of a wrapped item with " / ", so splitting on it and joining with
         // spaces must give the original sentence back.
         const QStringList wrapped = first.text.split(" / ");
         ASSERT_GE(wrapped.size(), 3) << qPrintable(first.text);
         EXPECT_EQ(wrapped.join(' '), "Garš teksts, kas neietilpst vienā rindā un tiek pārnests");
         const double grown = doc.pages[0].items[0].rect.height();
         EXPECT_GT(grown, 4.0);
         // "zem" moved down by the growth; the next row starts below the band.
         EXPECT_NEAR(all[1].top, 12 + 5 + (grown - 4), 0.05);
         // all[0] and all[1] are the first row's two items, so all[2] is the second row's text.
         EXPECT_EQ(all[2].text, "īss");
         // The expected top is 12 + 5 + growth + 4, with growth = grown - 4: the bottom of the
         // moved label in the first band.
         EXPECT_NEAR(all[2].top, 12 + 5 + (grown - 4) + 4, 0.05);
     }},
    {"NoRowsShowsTitleHeaderAndTheMessage",
     [] {
         Definition d = base();
         d.title = Band(BandKind::Title, 8, {Item::Label(QRectF(0, 0, 100, 6), "Stundu atskaite")});
         d.columnHeader =
             Band(BandKind::ColumnHeader, 5, {Item::Label(QRectF(0, 0, 40, 4), "Teksts")});
         d.summary =
             Band(BandKind::Summary, 6, {Item::Sum(QRectF(0, 0, 40, 4), "N", SumScope::Report)});
         return d;
     },
     [] {
         return Rows({"G", "H", "N", "T"});
     },
     [](const Document& doc) {
         ASSERT_EQ(doc.pageCount(), 1);
         // With no rows the title and the column header still print, a detail shows the message
         // "Nav datu, ko drukāt.", and the report sum is 0.00.
         EXPECT_EQ(texts(doc), QStringList({"title:Stundu atskaite", "columnHeader:Teksts",
                                            "detail:Nav datu, ko drukāt.", "summary:0.00"}));
     }},
    {"PageHeaderAndColumnHeaderRepeatTitleOnlyFirst",
     [] {
         Definition d = base();
         d.detail = detail(100);
         d.title = Band(BandKind::Title, 8, {Item::Label(QRectF(0, 0, 100, 6), "Virsraksts")});
         d.pageHeader = Band(BandKind::PageHeader, 6, {Item::Label(QRectF(0, 0, 100, 4), "Firma")});
         d.columnHeader =
             Band(BandKind::ColumnHeader, 5, {Item::Label(QRectF(0, 0, 40, 4), "Teksts")});
         return d;
     },
     [] { return numbered(3); },
     [](const Document& doc) {
         ASSERT_EQ(doc.pageCount(), 2);
         // On page 1 the page header is followed by the title and the column header. 12 + 6 + 8 +
         // 5 = 31, and two rows of 100 reach 231, so row 3 goes to page 2.
         EXPECT_EQ(texts(doc, 1).mid(0, 4), QStringList({"pageHeader:Firma", "title:Virsraksts",
                                                         "columnHeader:Teksts", "detail:rinda 1"}));
         // Page 2 repeats the page header and the column header, but not the title.
         EXPECT_EQ(texts(doc, 2).mid(0, 3),
                   QStringList({"pageHeader:Firma", "columnHeader:Teksts", "detail:rinda 3"}));
     }},
    {"ChildBandsFollowTheirDetailAndAreKeptWithIt",
     [] {
         Definition d = base();
         d.detail = detail(20);
         d.detail->keepTogether = true;
         // Each detail is followed by its child band, so a row takes 40 mm. keepTogether on the
         // detail keeps the child on the same page.
         d.children = {Band(BandKind::Child, 20, {Item::Field(QRectF(0, 0, 60, 4), "T")})};
         // Here too the item text is printed before the field's value: "bērns rinda 1".
         d.children[0].items[0].text = "bērns ";
         return d;
     },
     // 12 + 6 * 40 = 252: the seventh detail (to 272) fits, its child (to
     // 292) would not, so both go on.
     [] { return numbered(7); },
     [](const Document& doc) {
         ASSERT_EQ(doc.pageCount(), 2);
         EXPECT_EQ(texts(doc, 1).mid(0, 4), QStringList({"detail:rinda 1", "detail:1.00",
                                                         "child:bērns rinda 1", "detail:rinda 2"}));
         EXPECT_EQ(texts(doc, 2),
                   QStringList({"detail:rinda 7", "detail:7.00", "child:bērns rinda 7"}));
     }},
    {"BandHigherThanAPageContinuesOnTheNextPagesBetweenLines",
     [] {
         Definition d = base();
         QString lines;
         // 120 lines of wrapped text cannot fit on one page, so the label must be split between
         // its lines across pages.
         for (int i = 1; i <= 120; ++i) lines += QStringLiteral("teksts %1\n").arg(i);
         d.detail = Band(BandKind::Detail, 5,
                         {Item::Label(QRectF(0, 0, 80, 4), lines.trimmed()).wrap(),
                          Item::Label(QRectF(0, 5, 80, 4), "zem teksta")});
         d.pageFooter = footer(6, {Item::Label(QRectF(0, 0, 40, 4), "kāja")});
         return d;
     },
     [] { return numbered(1); },
     [](const Document& doc) {
         ASSERT_EQ(doc.pageCount(), 2);
         QStringList all;
         for (int p = 0; p < doc.pageCount(); ++p) {
             // The first item on each page is that page's piece of the long label. No piece may
             // reach below the foot at 297 - 12 - 6 = 279.
             const PlacedItem& text = doc.pages[p].items[0];
             EXPECT_LE(text.rect.bottom(), 297 - 12 - 6 + 1e-6);
             all << text.lines;
             EXPECT_TRUE(texts(doc, p + 1).contains("pageFooter:kāja"));
         }
         // Across both pages the pieces together hold all 120 lines once, in order.
         EXPECT_EQ(all.size(), 120);
         EXPECT_EQ(all.first(), "teksts 1");
         EXPECT_EQ(all.last(), "teksts 120");
         // On page 2, "zem teksta" follows straight after the rest of the long label.
         EXPECT_EQ(texts(doc, 2).mid(1, 1), QStringList({"detail:zem teksta"}));
         // Splitting a band between its lines is not reported as unfit.
         EXPECT_TRUE(doc.unfit.empty()) << DescribeUnfit(doc).toStdString();
     }},
    {"PageHeaderHigherThanThePageDoesNotRunAway",
     [] {
         Definition d = base();
         // The header, 400 mm tall, is taller than the whole page.
         d.pageHeader =
             Band(BandKind::PageHeader, 400, {Item::Label(QRectF(0, 0, 40, 4), "galva")});
         return d;
     },
     [] { return numbered(2); },
     [](const Document& doc) {
         // A header that leaves no room is a faulty definition; the layout
         // still ends, one page a row, the header cut at the page's foot.
         EXPECT_EQ(doc.pageCount(), 2);
         EXPECT_TRUE(texts(doc, 1).contains("pageHeader:galva"));
     }},
    {"StartOnANewPage",
     [] {
         Definition d = base();
         Group g;
         g.key = "G";
         g.header = Band(BandKind::GroupHeader, 5, {Item::Field(QRectF(0, 0, 60, 4), "G")});
         g.header->startNewPage = true;
         d.groups.push_back(g);
         return d;
     },
     [] {
         return rows({{"A", "", 1, "a"}, {"B", "", 2, "b"}});
     },
     [](const Document& doc) {
         // Each header with startNewPage begins a new page, except the first: it is already on the
         // first page.
         ASSERT_EQ(doc.pageCount(), 2);  // the first header does not leave page 1 empty
         EXPECT_EQ(texts(doc, 1), QStringList({"groupHeader0:A", "detail:a", "detail:1.00"}));
         EXPECT_EQ(texts(doc, 2), QStringList({"groupHeader0:B", "detail:b", "detail:2.00"}));
     }},
};

// gtest prints a parameter through this function, so failures show the case name instead of bytes
// of the function objects.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Layout : public ::testing::TestWithParam<Case> {};

TEST_P(Layout, Case) {
    const Case& c = GetParam();
    const Document doc = Lay(c.definition(), c.rows(), kPrinted);
    // The whole dump is attached to every failure in the check, so the placement can be read from
    // the test output.
    SCOPED_TRACE(Dump(doc).toStdString());
    c.check(doc);
}

// The parameter names become the test names, so each case name must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Definitions, Layout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });


// How a text meets its box: by the item's choice, and a figure never cut.
struct FitCase {
    // width tells the check what to test: 0 skips the width check, a positive value is the exact
    // placed width, and a negative one means the box must be widened with its right edge kept.
    const char* name;
    Item item;
    QVariant value;  // of field "N" when the item has it
    QStringList lines;
    std::optional<UnfitKind> unfit;
    double width = 0;  // the placed box's width (0: as defined)
};

// shrink(6) lets the font go down to 6 points to make the text fit. wrap(false) breaks the text
// between words but keeps the box's height. A single word wider than its box is broken inside the
// word and reported as WordBroken; text that still does not fit ends in an ellipsis and is
// reported as Shortened.
const FitCase kFitCases[] = {
    {"FigureWiderThanItsBoxIsWidenedNotCut",
     Item::Field(QRectF(40, 0, 8, 4), "N", {FormatKind::Number, 2}, {8, true}, Qt::AlignRight),
     123456.78, {"123456.78"}, UnfitKind::FigureWider, -1},
    {"DurationWiderThanItsBoxIsWidenedNotCut",
     Item::Field(QRectF(40, 0, 6, 4), "N", {FormatKind::Duration}, {8, true}, Qt::AlignRight),
     2211.0, {"2211:00"}, UnfitKind::FigureWider, -1},
    {"FigureThatFitsIsAsItIs",
     Item::Field(QRectF(40, 0, 30, 4), "N", {FormatKind::Number, 2}, {8}, Qt::AlignRight),
     123456.78, {"123456.78"}, std::nullopt, 30},
    {"TextTooWideEndsWithEllipsis", Item::Label(QRectF(0, 0, 20, 4), "AS Akmenavoti Tehnika"),
     {}, {"AS Akmen\u2026"}, UnfitKind::Shortened, 20},
    {"TextShrinksWithinItsLimit",
     Item::Label(QRectF(0, 0, 30, 4), "AS Akmenavoti Tehnika", {9}).shrink(6), {},
     {"AS Akmenavoti Tehnika"}, std::nullopt, 30},
    {"CaptionBreaksBetweenWords", Item::Label(QRectF(0, 0, 10, 9), "Līg. veids", {7, true}).wrap(false),
     {}, {"Līg.", "veids"}, std::nullopt, 10},
    {"WordWiderThanTheBoxIsBrokenAndListed",
     Item::Label(QRectF(0, 0, 8, 9), "Līg.veids", {7, true}).wrap(false), {}, {"Līg.v", "eids"},
     UnfitKind::WordBroken, 8},
    {"WrappedTextThatMayNotGrowEndsWithEllipsis",
     Item::Label(QRectF(0, 0, 20, 7.5), "Konsultācija par tīkla iekārtu nomaiņu birojā").wrap(false),
     {}, {"Konsultācija", "par tīkla\u2026"}, UnfitKind::Shortened, 20},
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, Case) {
    const FitCase& c = GetParam();
    Definition d = base();
    // The one item is the whole detail band, and the single row gives field N its value, so page 1
    // holds exactly one placed item.
    d.detail = Band(BandKind::Detail, 5, {c.item});
    Rows r({"N"});
    r.append({c.value});
    const Document doc = Lay(d, r, kPrinted);
    ASSERT_EQ(doc.pages[0].items.size(), 1u);
    const PlacedItem& placed = doc.pages[0].items[0];
    EXPECT_EQ(placed.lines, c.lines);
    // Every line must fit the placed box's width, measured in the placed font, also after the box
    // is widened or the font shrunk.
    for (const QString& line : placed.lines)
        EXPECT_LE(TextWidth(placed.font, line), placed.rect.width() + 1e-6) << line.toStdString();
    if (c.width > 0) EXPECT_NEAR(placed.rect.width(), c.width, 1e-6);
    if (c.width < 0) {
        // Widened away from the alignment: a right-aligned figure keeps its right edge.
        EXPECT_NEAR(placed.rect.right(), d.page.left + c.item.rect.right(), 1e-6);
        EXPECT_GT(placed.rect.width(), c.item.rect.width());
    }
    if (c.unfit) {
        // Exactly one unfit entry is expected, naming the band and the 1-based page.
        ASSERT_EQ(doc.unfit.size(), 1u);
        EXPECT_EQ(doc.unfit[0].kind, *c.unfit);
        EXPECT_EQ(doc.unfit[0].band, "detail");
        EXPECT_EQ(doc.unfit[0].page, 1);
    } else {
        EXPECT_TRUE(doc.unfit.empty()) << DescribeUnfit(doc).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Fit, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutFormats, ValuesPrintAsTheProcessConventionsSay) {
    EXPECT_EQ(FormatValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)), {FormatKind::Date}),
              "05.03.2024");
    // Number with 2 gives fixed two decimals, with no thousands separator.
    EXPECT_EQ(FormatValue(1234.5, {FormatKind::Number, 2}), "1234.50");
    EXPECT_EQ(FormatValue(1.75, {FormatKind::Duration}), "1:45");
    // A duration counts hours and minutes and does not wrap at 24 hours.
    EXPECT_EQ(FormatValue(25.5, {FormatKind::Duration}), "25:30");
    // The third format member set to true prints zero as an empty string.
    EXPECT_EQ(FormatValue(0.0, {FormatKind::Number, 2, true}), "");
    EXPECT_EQ(FormatValue(QVariant(), {FormatKind::Number, 2}), "");
    EXPECT_EQ(FormatValue(-1.5, {FormatKind::Duration}), "-1:30");
    // Durations round to the minute. 0.9999 h is 59.994 min, which rounds up to 60 and prints as
    // "1:00". -0.001 h rounds to zero minutes and is printed without a sign.
    EXPECT_EQ(FormatValue(0.9999, {FormatKind::Duration}), "1:00");
    EXPECT_EQ(FormatValue(-0.001, {FormatKind::Duration}), "0:00");
    // 0.001 h rounds to zero minutes, so with the zero-as-empty flag it prints nothing.
    EXPECT_EQ(FormatValue(0.001, {FormatKind::Duration, 2, true}), "");
    // Dates as QDate writes "dd.MM.yyyy", for any year.
    for (const QDate& d : {QDate(2024, 3, 5), QDate(1, 1, 1), QDate(999, 12, 31),
                           QDate(9999, 10, 9), QDate(10000, 1, 2), QDate(-44, 3, 15)}) {
        // The expected text comes from QDate itself, so five-digit and negative years follow Qt's
        // own output.
        const QString expected = d.toString("dd.MM.yyyy");
        EXPECT_EQ(FormatValue(d, {FormatKind::Date}), expected);
        EXPECT_EQ(FormatValue(QDateTime(d, QTime(0, 0)), {FormatKind::Date}), expected);
        // With a default format, a date-time at midnight prints as a date only.
        EXPECT_EQ(FormatValue(QDateTime(d, QTime(0, 0)), {}), expected);
        EXPECT_EQ(FormatValue(d, {}), expected);
    }
    // A time other than midnight adds hh:mm to the date.
    EXPECT_EQ(FormatValue(QDateTime(QDate(2024, 3, 5), QTime(7, 9)), {}), "05.03.2024 07:09");
}

// A report laid out as a table: captions over the values, side by side, an
// empty caption left out, a line under the captions as wide as the columns.
TEST(Columns, CaptionsStandOverTheirValuesSideBySide) {
    Definition d;
    // The columns are 10, 12 and 40 mm wide, 62 in all. The second column has an empty caption, so
    // no caption item is made for it. Its last member becomes the value's caption in exports.
    SetColumns(d,
               {{"Nr.", "NR", 10, {FormatKind::Number, 0}, Qt::AlignRight},
                {"", "STUNDAS", 12, {FormatKind::Duration}, Qt::AlignRight, "stundas"},
                {"Piezīmes", "PIEZIMES", 40}},
               {.captionTop = 5, .fieldTop = 0.3});
    ASSERT_TRUE(d.columnHeader && d.detail);
    // The header height of 11 is captionTop 5, plus a caption 5 mm high, plus 1 mm below it; the
    // line under the captions lies at 10.5.
    EXPECT_EQ(d.columnHeader->height, 11);
    const std::vector<Item>& captions = d.columnHeader->items;
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0].text, "Nr.");
    // Each caption is inset 0.5 mm on both sides of its column: x 0.5 and width 10 - 1 = 9.
    EXPECT_EQ(captions[0].rect, QRectF(0.5, 5, 9, 5));
    EXPECT_EQ(captions[1].text, "Piezīmes");
    // "Piezīmes" starts at 10 + 12 + 0.5 = 22.5 and is 40 - 1 = 39 wide.
    EXPECT_EQ(captions[1].rect, QRectF(22.5, 5, 39, 5));
    EXPECT_EQ(captions[2].rect, QRectF(0, 10.5, 62, 0));  // the line under them

    const std::vector<Item>& values = d.detail->items;
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].field, "NR");
    // Values get the same inset, and they start at fieldTop with a height of 4.5.
    EXPECT_EQ(values[0].rect, QRectF(0.5, 0.3, 9, 4.5));
    EXPECT_EQ(values[0].align, Qt::AlignRight);
    // The second value starts at 10 + 0.5 and is 12 - 1 = 11 wide.
    EXPECT_EQ(values[1].rect, QRectF(10.5, 0.3, 11, 4.5));
    EXPECT_EQ(values[1].caption, "stundas");  // its own title in an export
    // Texts and captions break between words and grow their band.
    EXPECT_TRUE(values[2].wordWrap && values[2].autoHeight);
    EXPECT_TRUE(captions[1].wordWrap && captions[1].autoHeight);
}

TEST(LayoutCancel, ACancelledProgressStopsTheLayout) {
    dx::util::Progress progress;
    progress.cancel();
    Definition d = base();
    // A progress cancelled before the call makes Lay itself throw Cancelled.
    EXPECT_THROW(Lay(d, numbered(10), kPrinted, &progress), Cancelled);
}

}  // namespace
