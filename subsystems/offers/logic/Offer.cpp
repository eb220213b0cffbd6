/*
 * Reads the offer of one sales execution sheet and lays it out as a report. ReadOffer gathers the
 * sheet's texts, the letterhead, the client and the lines. OfferRows turns the lines into report
 * rows carrying section numbers and subtotals. OfferReport builds the bands that print those rows,
 * with headings, section subtotals and an optional grand total. LineAmount feeds both the rows and
 * OfferTotal, so line amounts, subtotals and the total come from the same rounded figures.
 */
#include "offers/logic/Offer.h"

#include "core/Organisation.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "report/Layout.h"
#include "util/Rounding.h"

namespace dx::offers {

using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;

namespace {

// Text columns may arrive as byte arrays; those are decoded as UTF-8 and any other type is
// converted directly.
QString textOf(const QVariant& v) {
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

bool isEmptyText(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

// When the sheet row is missing, only `found` stays false and nothing else is read. Every query
// runs on the database's read transaction.
OfferPrintout ReadOffer(db::Database& db, int sheet) {
    OfferPrintout offer;
    db::Statement texts(db, db.readTransaction(),
                        "SELECT HEADER_1, HEADER_1_IZCELT, HEADER_2, HEADER_2_IZCELT, HEADER_3, "
                        "HEADER_3_IZCELT, HEADER_4, HEADER_4_IZCELT, HEADER_5, HEADER_5_IZCELT, "
                        "FOOTER_1, FOOTER_1_IZCELT, FOOTER_2, FOOTER_2_IZCELT, FOOTER_3, "
                        "FOOTER_3_IZCELT, FOOTER_4, FOOTER_4_IZCELT, FOOTER_5, FOOTER_5_IZCELT "
                        "FROM O_REALIZ_IZP WHERE ISN = :ISN");
    texts.set("ISN", sheet);
    texts.execute();
    if (!texts.next()) return offer;
    offer.found = true;
    // Columns come in text and mark pairs: header i at 2i and 2i+1, footer i at 10+2i and 11+2i.
    // For example, FOOTER_3 (i = 2) is column 14 and its mark is column 15. A mark counts only
    // when its trimmed text is "1".
    for (int i = 0; i < 5; ++i) {
        offer.headers[i] = {textOf(texts.value(2 * i)), texts.value(2 * i + 1).toString().trimmed() == "1"};
        offer.footers[i] = {textOf(texts.value(10 + 2 * i)),
                            texts.value(11 + 2 * i).toString().trimmed() == "1"};
    }
    texts.close();

    db::Statement isi(db, db.readTransaction(),
                      "SELECT ISIORGTIRADR, ISIORGVALSTS, ISIORGTEL, ISIORGFAKSS, ISIFROM_ADRESS, "
                      "ISILOGO FROM N_ISI");
    isi.execute();
    // Only the first N_ISI row is used; without one the letterhead stays empty and the logo null.
    // The "Tel.:", "Fakss:" and "e-pasts:" prefixes are added even when the value is empty.
    if (isi.next()) {
        offer.letterhead << isi.value(0).toString() << isi.value(1).toString()
                         << "Tel.: " + isi.value(2).toString() << "Fakss: " + isi.value(3).toString()
                         << "e-pasts: " + isi.value(4).toString();
        // Bytes that are not an image give a null QImage, which OfferReport then leaves out.
        offer.logo = QImage::fromData(isi.value(5).toByteArray());
    }
    isi.close();
    offer.currency = core::ReadCurrency(db);

    // The LEFT JOIN keeps the contact person even when the client row is missing; the client name
    // is then empty.
    db::Statement client(db, db.readTransaction(),
                         "SELECT N_KLIENT.GNOS, O_REALIZ_IZP.KONT_PERSONA FROM O_REALIZ_IZP "
                         "LEFT JOIN N_KLIENT ON O_REALIZ_IZP.ISKLIENT = N_KLIENT.ISN "
                         "WHERE O_REALIZ_IZP.ISN = :ISN");
    client.set("ISN", sheet);
    client.execute();
    if (client.next()) {
        offer.client = client.value(0).toString();
        offer.contact = client.value(1).toString();
    }
    client.close();

    // Lines print in the order of their keys; IZCELT "1" marks a line as a heading.
    db::Statement lines(db, db.readTransaction(),
                        "SELECT O_DETALAS.TEXT, O_DETALAS.CENA, O_DETALAS.SKAITS, O_DETALAS.IZCELT "
                        "FROM O_DETALAS WHERE O_DETALAS.ISRIZP = :ISN ORDER BY O_DETALAS.ISN");
    lines.set("ISN", sheet);
    lines.execute();
    while (lines.next()) {
        OfferLine line;
        line.text = lines.value(0).toString();
        line.price = lines.value(1);
        line.quantity = lines.value(2);
        line.heading = lines.value(3).toString().trimmed() == "1";
        offer.lines.push_back(line);
    }
    return offer;
}

// Headings and lines without a price or quantity have no amount. Any other line is price times
// quantity rounded to 2 decimals, e.g. 3.333 × 3 = 9.999 gives 10.00.
QVariant LineAmount(const OfferLine& line) {
    if (line.heading || line.price.isNull() || line.quantity.isNull()) return {};
    return util::round(line.price.toDouble() * line.quantity.toDouble(), 2);
}

// Sums the already rounded line amounts, with a null amount counting as 0, so the printed total
// equals the sum of the printed amounts.
double OfferTotal(const std::vector<OfferLine>& lines) {
    double total = 0;
    for (const OfferLine& l : lines) total += LineAmount(l).toDouble();
    return util::round(total, 2);
}

report::Rows OfferRows(const std::vector<OfferLine>& lines) {
    report::Rows rows({"TEXT", "CENA", "SKAITS", "SUMMA", "HEADING", "SECTION", "SECTION_TOTAL",
                       "SHOW_SUBTOTAL"});
    // Sections: a heading after the first line begins the next one.
    std::vector<int> section(lines.size());
    std::vector<double> totals;
    int headings = 0;
    // A new section opens at the first line and at every heading, so lines before the first
    // heading form section 0. For example, lines A, H1, B, H2, C get sections 0, 1, 1, 2, 2, and
    // the totals hold A, B and C.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].heading) ++headings;
        if (i == 0 || lines[i].heading) totals.push_back(0);
        section[i] = int(totals.size()) - 1;
        totals.back() += LineAmount(lines[i]).toDouble();
    }
    const bool firstIsHeading = !lines.empty() && lines.front().heading;
    // Every section except the last shows a subtotal. The last one shows one only when there are
    // several headings, or a single heading that is not the first line. Thus [H1, A, B] prints no
    // subtotal, leaving the grand total alone, while [A, H1, B] prints subtotals for both
    // sections.
    const bool closeLast = headings > 1 || (headings == 1 && !firstIsHeading);
    const int last = int(totals.size()) - 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const OfferLine& l = lines[i];
        // Price and quantity are left empty for headings and incomplete lines, so those cells
        // print blank.
        const bool blank = l.heading || l.price.isNull() || l.quantity.isNull();
        const int s = section[i];
        // SECTION_TOTAL and SHOW_SUBTOTAL repeat on every row of a section, because the group
        // footer reads them from its rows.
        rows.append({l.text, blank ? QVariant() : l.price, blank ? QVariant() : l.quantity,
                     LineAmount(l), l.heading ? 1 : 0, s, util::round(totals[s], 2),
                     (s < last || closeLast) ? 1 : 0});
    }
    return rows;
}

namespace {

// The four column widths add up to the full width (103 + 25 + 22 + 33 = 183), and each x position
// is the sum of the widths before it.
constexpr double kWidth = 183;
// Columns: name, price, quantity, amount.
constexpr double kX[] = {0, 103, 128, 150};
constexpr double kW[] = {103, 25, 22, 33};
const FontSpec kNormal{9};
const FontSpec kBold{9, true};

// The offer texts that are not empty, one below the other, each as tall as
// it needs; nothing when there are none.
std::vector<Item> textItems(const std::array<OfferText, 5>& texts, double& y) {
    // `y` is advanced by 5.5 for each printed text, so the caller knows the band height and where
    // to go on below.
    std::vector<Item> items;
    for (const OfferText& t : texts) {
        if (isEmptyText(t.text)) continue;
        items.push_back(Item::Label(QRectF(0, y, kWidth, 4.5), t.text, {10, t.bold}).wrap());
        y += 5.5;
    }
    return items;
}

}  // namespace

// The amount column's title names the offer's currency on a second line.
QString AmountTitle(const QString& currency) { return "Summa\nar PVN (" + currency + ")"; }

report::Definition OfferReport(const OfferPrintout& offer, bool withTotal) {
    report::Definition d;
    d.name = "Piedāvājums";
    d.emptyText.clear();

    std::vector<Item> head;
    double y = 0;
    // Letterhead lines stack 4.5 apart on the left while the logo takes a 22-tall box on the
    // right; the client rows start 3 below the taller of the two.
    for (const QString& line : offer.letterhead) {
        head.push_back(Item::Label(QRectF(0, y, 110, 4.5), line, kNormal));
        y += 4.5;
    }
    if (!offer.logo.isNull()) head.push_back(Item::Picture(QRectF(123, 0, 60, 22), offer.logo));
    y = std::max(y, 22.0) + 3;
    head.push_back(Item::Label(QRectF(0, y, 30, 5), "Klients:", kNormal));
    head.push_back(Item::Label(QRectF(30, y, 153, 5), offer.client, kBold));
    y += 5;
    head.push_back(Item::Label(QRectF(0, y, 30, 5), "Kontaktpersona:", kNormal));
    head.push_back(Item::Label(QRectF(30, y, 153, 5), offer.contact, kBold));
    y += 5;
    head.push_back(Item::HLine(0, y + 1, kWidth, 0.3));
    d.pageHeader = Band(BandKind::PageHeader, y + 3, head);

    double titleHeight = 0;
    std::vector<Item> headers = textItems(offer.headers, titleHeight);
    // The title band exists only when some header text is not blank; its height is the stacked
    // texts plus 2.
    if (!headers.empty()) d.title = Band(BandKind::Title, titleHeight + 2, headers);

    Band columns(BandKind::ColumnHeader, 9);
    const QString titles[] = {"Nosaukums", "Cena", "Daudzums", AmountTitle(offer.currency)};
    for (int c = 0; c < 4; ++c) {
        columns.items.push_back(Item::Box(QRectF(kX[c], 0, kW[c], 9)));
        columns.items.push_back(Item::Label(QRectF(kX[c] + 0.5, 0.3, kW[c] - 1, 8.5), titles[c],
                                            {8, true}, Qt::AlignHCenter));
    }
    // Once every line is printed the titles stand above nothing.
    columns.beforePrint = [](report::BandContext& c) { return !c.rowsDone(); };
    d.columnHeader = columns;

    Band detail(BandKind::Detail, 5);
    for (int c = 0; c < 4; ++c)
        detail.items.push_back(Item::Box(QRectF(kX[c], 0, kW[c], 5)).named("cell"));
    detail.items.push_back(Item::Field(QRectF(1, 0.4, kW[0] - 2, 4.5), "TEXT", {}, kNormal).named("text"));
    detail.items.push_back(Item::Field(QRectF(kX[1] + 0.5, 0.4, kW[1] - 1.5, 4.5), "CENA",
                                       {FormatKind::Number, 2}, kNormal, Qt::AlignRight));
    detail.items.push_back(Item::Field(QRectF(kX[2] + 0.5, 0.4, kW[2] - 1.5, 4.5), "SKAITS",
                                       {FormatKind::Number, 0}, kNormal, Qt::AlignRight));
    detail.items.push_back(Item::Field(QRectF(kX[3] + 0.5, 0.4, kW[3] - 1.5, 4.5), "SUMMA",
                                       {FormatKind::Number, 2}, kNormal, Qt::AlignRight));
    // A heading: its text alone, in bold, across the row without cells.
    detail.beforePrint = [](report::BandContext& c) {
        if (c.value("HEADING").toInt() != 1) return true;
        c.items() = {Item::Field(QRectF(1, 0.4, kWidth - 2, 4.5), "TEXT", {}, kBold).wrap()};
        return true;
    };
    d.detail = detail;

    report::Group sections;
    sections.key = "SECTION";
    sections.caption = "Sadaļa";
    Band subtotal(BandKind::GroupFooter, 6);
    // The subtotal spans the quantity and amount columns and is printed in bold.
    Item sum = Item::Field(QRectF(kX[2], 0.5, kW[2] + kW[3] - 0.5, 5), "SECTION_TOTAL",
                           {FormatKind::Number, 2}, kBold, Qt::AlignRight);
    sum.text = "Kopā: {value}";
    subtotal.items.push_back(sum);
    // OfferRows sets SHOW_SUBTOTAL to 0 for rows whose section shows no subtotal.
    subtotal.beforePrint = [](report::BandContext& c) {
        return c.value("SHOW_SUBTOTAL").toInt() == 1;
    };
    sections.footer = subtotal;
    d.groups.push_back(sections);

    std::vector<Item> closing;
    double cy = 1;
    // The grand total comes from OfferTotal, and the footer texts then start 9 lower.
    if (withTotal) {
        closing.push_back(Item::Label(QRectF(kX[1], cy, kW[1] + kW[2], 5), "Pavisam KOPĀ:",
                                      {10, true}, Qt::AlignRight));
        closing.push_back(Item::Label(QRectF(kX[3], cy, kW[3] - 0.5, 5),
                                      report::FormatValue(OfferTotal(offer.lines),
                                                          Format{FormatKind::Number, 2}),
                                      {10, true}, Qt::AlignRight));
        cy += 9;
    }
    std::vector<Item> footers = textItems(offer.footers, cy);
    closing.insert(closing.end(), footers.begin(), footers.end());
    // The summary band is added only when there is a grand total or some footer text.
    if (!closing.empty()) d.summary = Band(BandKind::Summary, cy + 1, closing);
    return d;
}

}  // namespace dx::offers
