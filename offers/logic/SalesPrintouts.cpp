/*
 * Reads the organisation's details and one sales request from the database, and lays out two
 * printouts: the single-request form and a generic column list. ReadSalesRequestPrintout bundles
 * the organisation lines with the request's row set. SalesRequestReport takes the same
 * organisation lines to place the logo and build the page footer, so the caller reads first and
 * defines the layout afterwards. ListReport never touches the database; it only turns column
 * descriptions into header, detail and footer bands.
 */
#include "offers/logic/SalesPrintouts.h"

#include "db/Database.h"
#include "db/Statement.h"

namespace dx::offers {

using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;

OrganisationLines ReadOrganisationLines(db::Database& db) {
    OrganisationLines o;
    db::Statement s(db, db.readTransaction(),
                    "SELECT ISIORGNOS, ISIORGADR, ISIORGTEL, ISIORGFAKSS, ISILOGO FROM N_ISI");
    s.execute();
    // Only the first row of N_ISI is used. With no row every text stays empty and the logo stays a
    // null image, which makes SalesRequestReport leave the picture out.
    if (s.next()) {
        o.name = s.value(0).toString();
        o.address = s.value(1).toString();
        o.phone = s.value(2).toString();
        o.fax = s.value(3).toString();
        o.logo = QImage::fromData(s.value(4).toByteArray());
    }
    return o;
}

SalesRequestPrintout ReadSalesRequestPrintout(db::Database& db, int request) {
    SalesRequestPrintout p;
    p.organisation = ReadOrganisationLines(db);
    db::Statement s(db, db.readTransaction(),
                    "SELECT R.NUMURS, K.GNOS KLIENTS, R.ADRESE, R.TELEFONS, R.PERSONA, R.DATUMS, "
                    "R.LAIKS, P.GNOS PIETEICEJS, I.GNOS IZPILDITAJS, R.PLAN_DAT, "
                    "R.PLAN_LAIKS, R.PIEZIMES FROM O_REALIZ_PIET R "
                    "LEFT JOIN N_KLIENT K ON R.ISKLIENT = K.ISN "
                    "LEFT JOIN N_AGENTS P ON R.ISPIETEICEJS = P.ISN "
                    "LEFT JOIN N_AGENTS I ON R.ISIZPILDITAJS = I.ISN WHERE R.ISN = :ISN");
    s.set("ISN", request);
    s.execute();
    // Gives zero rows when no request has that key.
    p.rows = report::Rows::fromStatement(s);
    return p;
}

namespace {

constexpr double kWidth = 183;
const FontSpec kNormal{10};
const FontSpec kBold{10, true};

}  // namespace

report::Definition SalesRequestReport(const OrganisationLines& org) {
    report::Definition d;
    d.name = "Pieteikums realizācijas daļai";
    d.emptyText = "Pieteikums nav atrasts.";
    std::vector<Item> t;
    double y = 0;
    // A logo pushes everything below it down: with a logo the title starts at 20, without one it
    // starts at 0.
    if (!org.logo.isNull()) {
        t.push_back(Item::Picture(QRectF(0, 0, 50, 18), org.logo));
        y = 20;
    }
    t.push_back(Item::Label(QRectF(0, y, kWidth, 8), "Pieteikums realizācijas daļai", {14, true},
                            Qt::AlignHCenter));
    y += 12;
    // Each call adds a caption on the left and a bold wrapped field at x 72, then moves y down by
    // 6.5 for the next row.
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
    t.push_back(Item::Label(QRectF(0, y, kWidth, 5), "Interesējošie produkti un pakalpojumi", kBold));
    y += 6;
    t.push_back(Item::Box(QRectF(0, y, kWidth, 60)));
    y += 64;
    t.push_back(Item::Label(QRectF(0, y, kWidth, 5), "Piezīmes", kBold));
    y += 6;
    t.push_back(Item::Field(QRectF(0, y, kWidth, 5), "PIEZIMES", {}, kNormal).wrap());
    y += 8;
    // y now holds the band's height. Traced with a logo: title 20 → 32, four labelled rows → 58,
    // date row → 64.5, two labelled → 77.5, planned row → 86.5, heading → 92.5, box → 156.5, notes
    // heading → 162.5, notes → 170.5. Without a logo every step is 20 lower.
    d.detail = Band(BandKind::Detail, y, t);

    // Name, address and the phone/fax text become three centred lines of one label.
    QStringList lines{org.name, org.address, "Tālr." + org.phone + " fax " + org.fax};
    d.pageFooter = Band(BandKind::PageFooter, 14,
                        {Item::HLine(0, 0, kWidth, 0.2),
                         Item::Label(QRectF(0, 1, kWidth, 12), lines.join('\n'), {8},
                                     Qt::AlignHCenter)});
    return d;
}

report::Definition ListReport(const QString& title, const std::vector<ListColumn>& columns) {
    report::Definition d;
    d.name = title;
    // Eight or more columns switch the page to landscape before contentWidth is read, so the
    // widths below use the wider page.
    if (columns.size() > 7) d.page.orientation = report::Orientation::Landscape;
    const double width = d.page.contentWidth();
    d.pageHeader = Band(BandKind::PageHeader, 10,
                        {Item::Label(QRectF(0, 0, width * 0.75, 7), title, {13, true}),
                         Item::Label(QRectF(width * 0.75, 1, width * 0.25, 5), "{date}", {8},
                                     Qt::AlignRight)});
    double total = 0;
    // Negative widths count as zero both in the total and in each column's share.
    for (const ListColumn& c : columns) total += std::max(c.width, 0.0);
    Band header(BandKind::ColumnHeader, 6);
    Band detail(BandKind::Detail, 4.5);
    double x = 0;
    for (const ListColumn& c : columns) {
        // Widths are shared in proportion to the total. For example, widths 1, 2, 1 on a width of
        // 180 give 45, 90 and 45. When every width is zero or less, the page is split evenly
        // instead.
        const double w = total > 0 ? width * std::max(c.width, 0.0) / total : width / columns.size();
        // Both the header and the field are inset by 0.5 on each side, so neighbouring columns
        // keep a gap.
        header.items.push_back(Item::Label(QRectF(x + 0.5, 0, w - 1, 5), c.title, {8, true}, c.align));
        detail.items.push_back(
            Item::Field(QRectF(x + 0.5, 0, w - 1, 4.5), c.field, {}, {8}, c.align).wrap());
        x += w;
    }
    header.items.push_back(Item::HLine(0, 5.5, width));
    d.columnHeader = header;
    d.detail = detail;
    d.pageFooter = Band(BandKind::PageFooter, 6,
                        {Item::Label(QRectF(0, 1, width, 4.5), "{page}. lapa no {pages}", {8},
                                     Qt::AlignRight)});
    return d;
}

}  // namespace dx::offers
