/*
 * Reads a sales request, with its client and agent names, into rows and lays out that request's
 * one-record printout; it also lays out a general list printout whose column widths are fitted to
 * the page. The request printout stacks labelled fields down a single detail band by advancing a
 * running y offset, and puts the organisation's name, address and phones in the page footer. The
 * list printout first gets its widths from ListColumnWidths, which measures each column's title
 * and its widest cell words. It then places one title label and one wrapping field per column side
 * by side at those widths.
 */
#include "offers/logic/SalesPrintouts.h"

#include <QRegularExpression>
#include <algorithm>
#include <set>

#include "db/Database.h"
#include "db/Statement.h"
#include "report/Layout.h"

namespace dx::offers {

using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;

// The LEFT JOINs keep the request row even when its client, requester or executor row is missing;
// those names then read as null.
SalesRequestPrintout ReadSalesRequestPrintout(db::Database& db, int request) {
    SalesRequestPrintout p;
    p.organisation = core::ReadOrganisation(db);
    db::Statement s(db, db.readTransaction(),
                    "SELECT R.NUMURS, K.GNOS KLIENTS, R.ADRESE, R.TELEFONS, R.PERSONA, R.DATUMS, "
                    "R.LAIKS, P.GNOS PIETEICEJS, I.GNOS IZPILDITAJS, R.PLAN_DAT, "
                    "R.PLAN_LAIKS, R.PIEZIMES FROM O_REALIZ_PIET R "
                    "LEFT JOIN N_KLIENT K ON R.ISKLIENT = K.ISN "
                    "LEFT JOIN N_AGENTS P ON R.ISPIETEICEJS = P.ISN "
                    "LEFT JOIN N_AGENTS I ON R.ISIZPILDITAJS = I.ISN WHERE R.ISN = :ISN");
    s.set("ISN", request);
    s.execute();
    p.rows = report::Rows::fromStatement(s);
    return p;
}

namespace {

// Content width in the units of the item rectangles; the field column runs from 72 with width 111,
// and 72 + 111 = 183 ends exactly at this width.
constexpr double kWidth = 183;
const FontSpec kNormal{10};
const FontSpec kBold{10, true};

}  // namespace

report::Definition SalesRequestReport(const core::Organisation& org) {
    report::Definition d;
    d.name = "Pieteikums realizācijas daļai";
    d.emptyText = "Pieteikums nav atrasts.";
    std::vector<Item> t;
    double y = 0;
    // The logo takes the top 18 units plus a 2-unit gap, so the title moves down to y = 20;
    // without a logo the title starts at 0.
    if (!org.logo.isNull()) {
        t.push_back(Item::Picture(QRectF(0, 0, 50, 18), org.logo));
        y = 20;
    }
    t.push_back(Item::Label(QRectF(0, y, kWidth, 8), "Pieteikums realizācijas daļai", {14, true},
                            Qt::AlignHCenter));
    y += 12;
    // Puts a caption in the left 70 units and a bold wrapping field from 72 to 183 at the current
    // y, then steps y by 6.5, so the order of calls is the printed order.
    auto labelled = [&](const QString& caption, const QString& field, Format format = {}) {
        t.push_back(Item::Label(QRectF(0, y, 70, 5), caption, kNormal));
        t.push_back(Item::Field(QRectF(72, y, 111, 5), field, format, kBold).wrap());
        y += 6.5;
    };
    labelled("Klienta nosaukums", "KLIENTS");
    labelled("Klienta adrese", "ADRESE");
    labelled("Klienta tālrunis", "TELEFONS");
    labelled("Kontaktpersona", "PERSONA");
    // Date and time in one line.
    t.push_back(Item::Label(QRectF(0, y, 70, 5), "Pieteikuma datums, laiks", kNormal));
    t.push_back(Item::Field(QRectF(72, y, 30, 5), "DATUMS", {FormatKind::Date}, kBold));
    t.push_back(Item::Field(QRectF(104, y, 40, 5), "LAIKS", {}, kBold));
    y += 6.5;
    labelled("Pieteicējs", "PIETEICEJS");
    labelled("Izpildītājs", "Izpilditajs");
    t.push_back(Item::Label(QRectF(0, y, 70, 5), "Plānotais izpildes datums, laiks", kNormal));
    t.push_back(Item::Field(QRectF(72, y, 30, 5), "PLAN_DAT", {FormatKind::Date}, kBold));
    t.push_back(Item::Field(QRectF(104, y, 40, 5), "PLAN_LAIKS", {}, kBold));
    y += 9;
    t.push_back(
        Item::Label(QRectF(0, y, kWidth, 5), "Interesējošie produkti un pakalpojumi", kBold));
    y += 6;
    // An empty 60-unit frame; y then advances by 64, which leaves a 4-unit gap below it.
    t.push_back(Item::Box(QRectF(0, y, kWidth, 60)));
    y += 64;
    t.push_back(Item::Label(QRectF(0, y, kWidth, 5), "Piezīmes", kBold));
    y += 6;
    t.push_back(Item::Field(QRectF(0, y, kWidth, 5), "PIEZIMES", {}, kNormal).wrap());
    y += 8;
    // The whole request is one detail band whose height is the final y, so every item must be
    // added before this line.
    d.detail = Band(BandKind::Detail, y, t);

    QStringList lines{org.name, org.address, "Tālr." + org.phone + " fax " + org.fax};
    d.pageFooter =
        Band(BandKind::PageFooter, 14,
             {Item::HLine(0, 0, kWidth, 0.2),
              Item::Label(QRectF(0, 1, kWidth, 12), lines.join('\n'), {8}, Qt::AlignHCenter)});
    return d;
}

namespace {

const FontSpec kListTitleFont{8, true};
const FontSpec kListCellFont{8};
// A cell's text stands this far inside its column on either side.
constexpr double kListCellPadding = 0.5;

// The widest word of one column's cells: the few longest words by their
// characters are measured, not every word of every row.
double WidestWord(const report::Rows& rows, const QString& field) {
    // The set drops duplicate words, so a value repeated on every row is measured once.
    std::set<QString> words;
    for (int r = 0; r < rows.count(); ++r)
        for (const QString& word :
             rows.value(r, field).toString().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            words.insert(word);
    std::vector<QString> longest(words.begin(), words.end());
    // Only up to 8 words with the most characters are measured; with 20 distinct words,
    // partial_sort orders just the first 8 by length, descending, and the other 12 are never
    // measured.
    const size_t measured = std::min<size_t>(longest.size(), 8);
    std::partial_sort(longest.begin(), longest.begin() + measured, longest.end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
    double widest = 0;
    for (size_t i = 0; i < measured; ++i)
        widest = std::max(widest, report::TextWidth(kListCellFont, longest[i]));
    return widest;
}

}  // namespace

std::vector<double> ListColumnWidths(const std::vector<ListColumn>& columns,
                                     const report::Rows& rows, double pageWidth) {
    const size_t n = columns.size();
    std::vector<double> least(n), ratio(n), widths(n, 0.0);
    double leastTotal = 0, ratioTotal = 0;
    for (size_t i = 0; i < n; ++i) {
        // A little over the text, so that rounding never breaks it.
        least[i] = std::max(report::TextWidth(kListTitleFont, columns[i].title),
                            WidestWord(rows, columns[i].field)) +
                   2 * kListCellPadding + 0.3;
        // A negative ratio counts as zero.
        ratio[i] = std::max(columns[i].width, 0.0);
        leastTotal += least[i];
        ratioTotal += ratio[i];
    }
    // Checked after the loop, which does nothing when there are no columns, so an empty column
    // list gives an empty vector.
    if (n == 0) return widths;
    // When no column has a positive ratio, all columns share equally.
    if (ratioTotal <= 0) std::fill(ratio.begin(), ratio.end(), 1.0);
    // When the least widths alone fill the page, they are scaled down in proportion and the ratios
    // are ignored: least widths 60 and 140 on a page 100 wide become 30 and 70.
    if (leastTotal >= pageWidth) {
        for (size_t i = 0; i < n; ++i) widths[i] = pageWidth * least[i] / leastTotal;
        return widths;
    }
    // Columns whose share is below their least width get that width; the
    // rest share what is left in their ratios, until none is too narrow.
    std::vector<bool> fixed(n, false);
    // Each pass fixes at least one more column or ends. Example: page 100, ratios 1 and 1, least
    // widths 10 and 60; the first pass gives 50 and 50 and fixes column 2; the second gives column
    // 1 the remaining 100 - 60 = 40, which is above 10, so the result is 40 and 60.
    for (bool changed = true; changed;) {
        changed = false;
        double room = pageWidth, share = 0;
        for (size_t i = 0; i < n; ++i) {
            if (fixed[i])
                room -= least[i];
            else
                share += ratio[i];
        }
        for (size_t i = 0; i < n; ++i) {
            if (fixed[i]) continue;
            // Unfixed columns share the room left after the fixed ones; a zero ratio gives width
            // 0, so that column is fixed on the next pass.
            widths[i] = share > 0 ? room * ratio[i] / share : least[i];
            if (widths[i] < least[i]) {
                fixed[i] = true;
                changed = true;
            }
        }
        // A column fixed during this pass still holds its too-small share, so all fixed columns
        // are reset to their least width here.
        for (size_t i = 0; i < n; ++i)
            if (fixed[i]) widths[i] = least[i];
    }
    return widths;
}

report::Definition ListReport(const QString& title, const std::vector<ListColumn>& columns,
                              const report::Rows& rows) {
    report::Definition d;
    d.name = title;
    // Landscape is set before contentWidth is read, so the widths are fitted to the wider page.
    if (columns.size() > 7) d.page.orientation = report::Orientation::Landscape;
    const double width = d.page.contentWidth();
    // The title takes the left three quarters of the width; the right quarter holds the {date}
    // token, right-aligned.
    d.pageHeader = Band(
        BandKind::PageHeader, 10,
        {Item::Label(QRectF(0, 0, width * 0.75, 7), title, {13, true}),
         Item::Label(QRectF(width * 0.75, 1, width * 0.25, 5), "{date}", {8}, Qt::AlignRight)});
    const std::vector<double> widths = ListColumnWidths(columns, rows, width);
    Band header(BandKind::ColumnHeader, 6);
    Band detail(BandKind::Detail, 4.5);
    double x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        const double w = widths[i];
        // Each cell is inset by the padding on both sides; ListColumnWidths already added that
        // padding to the least width, so the widest word still fits.
        const double inner = w - 2 * kListCellPadding;
        header.items.push_back(Item::Label(QRectF(x + kListCellPadding, 0, inner, 5), c.title,
                                           kListTitleFont, c.align));
        detail.items.push_back(Item::Field(QRectF(x + kListCellPadding, 0, inner, 4.5), c.field, {},
                                           kListCellFont, c.align)
                                   .wrap());
        x += w;
    }
    // The rule under the titles sits at 5.5, inside the 6-unit header band.
    header.items.push_back(Item::HLine(0, 5.5, width));
    d.columnHeader = header;
    d.detail = detail;
    d.pageFooter = Band(
        BandKind::PageFooter, 6,
        {Item::Label(QRectF(0, 1, width, 4.5), "{page}. lapa no {pages}", {8}, Qt::AlignRight)});
    return d;
}

}  // namespace dx::offers
