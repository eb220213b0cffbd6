/*
 * Gathers and lays out the warranty card of an outgoing invoice. ReadWarrantyCard reads the
 * invoice head with its buyer, the seller from the first N_ISI row plus the organisation record,
 * and the invoice's warranty items. Consecutive items of the same goods are folded into one row of
 * card.items. WarrantyCardReport then turns the card into a report definition of title, column
 * header, detail, summary and page footer bands, placing items by a running y. The footer holds
 * WarrantyConditions, each line measured by wrappedHeight.
 */
#include "serials/logic/WarrantyCard.h"

#include "core/Organisation.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "report/Layout.h"

namespace dx::serials {

QStringList Seller::lines() const {
    QStringList out;
    // A value that is blank after trimming adds no line; otherwise the trimmed value follows its
    // label.
    auto add = [&](const QString& label, const QString& value) {
        if (!value.trimmed().isEmpty()) out << label + value.trimmed();
    };
    add("Juridiskā adrese: ", address);
    // The trade address is printed only when it differs from the legal address after trimming, so
    // equal addresses show once.
    if (tradeAddress.trimmed() != address.trimmed()) add("Adrese: ", tradeAddress);
    // The country is printed without a label.
    add("", country);
    add("Tālr.: ", phone);
    add("Fakss: ", fax);
    add("e-pasts: ", mail);
    add("Reģistr. Nr.: ", regNr);
    add("Nodokļu maksātāja kods: ", vatNr);
    add("Banka: ", bank);
    add("Konts: ", account);
    return out;
}

std::optional<WarrantyCard> ReadWarrantyCard(db::Database& db, int invoice) {
    WarrantyCard card;
    // The LEFT JOIN keeps the invoice when its client is missing; the buyer fields then read as
    // empty strings.
    db::Statement head(db,
                       "SELECT P.NR_PAVADZ, P.DATUMS, K.GNOS, K.ADRESE, K.REGNR, K.PVNKODS"
                       " FROM O_PAVOUT P LEFT JOIN N_KLIENT K ON (P.ISKLIENT = K.ISN)"
                       " WHERE P.ISN = :ISN");
    head.set("ISN", invoice);
    head.execute();
    if (!head.next()) return std::nullopt;
    card.invoiceNumber = head.value("NR_PAVADZ").toString().trimmed();
    card.date = head.value("DATUMS").toDate();
    card.buyer = head.value("GNOS").toString();
    card.address = head.value("ADRESE").toString();
    card.regNr = head.value("REGNR").toString();
    card.vatCode = head.value("PVNKODS").toString();
    head.close();

    db::Statement isi(db,
                      "SELECT ISIORGNOS, ISIORGADR, ISIORGTIRADR, ISIORGVALSTS, ISIORGTEL,"
                      " ISIORGFAKSS, ISIFROM_ADRESS FROM N_ISI ORDER BY ISN");
    isi.execute();
    // Only the first N_ISI row by ISN is used. With no row, the name, addresses and contacts stay
    // empty, while the organisation numbers below are still filled.
    if (isi.next()) {
        Seller& s = card.seller;
        // Values are read by position, so these indexes must follow the column order of the SELECT
        // above.
        s.name = isi.value(0).toString();
        s.address = isi.value(1).toString();
        s.tradeAddress = isi.value(2).toString();
        s.country = isi.value(3).toString();
        s.phone = isi.value(4).toString();
        s.fax = isi.value(5).toString();
        s.mail = isi.value(6).toString();
    }
    isi.close();
    // Registration and VAT numbers, bank and account come from core::ReadOrganisation, not from
    // N_ISI.
    const core::Organisation organisation = core::ReadOrganisation(db);
    card.seller.regNr = organisation.regNr;
    card.seller.vatNr = organisation.vatNr;
    card.seller.bank = organisation.bank;
    card.seller.account = organisation.account;

    // Every item of the invoice in one statement, grouped here by goods.
    db::Statement items(db,
                        "SELECT P.ISN, P.ARTIKULS, P.GNOS, S.IEN_SN, S.GAR_TERM"
                        " FROM N_KLPREC P, O_SN S WHERE P.ISN = S.ISPRECE"
                        " AND P.GARANTTALONS = 'T' AND S.ISPAVOUT = :ISPAVOUT"
                        " ORDER BY " +
                            db::LatvianOrder("P.GNOS") + ", P.ISN, S.ISN");
    // Only goods flagged GARANTTALONS = 'T' are read. Ordering by goods name, then goods key, then
    // item key keeps each goods' items next to each other, which the grouping below relies on.
    items.set("ISPAVOUT", invoice);
    items.execute();
    // The column order fixes the indexes used below: 2 is SN, 4 is SK and 5 is ISPRECE.
    card.items = report::Rows({"ARTIKULS", "GNOS", "SN", "GAR_TERM", "SK", "ISPRECE"});
    QVariantList row;
    QStringList serials;
    // flush appends the pending goods row with its joined serials and their count, then empties
    // both. It does nothing before the first row.
    auto flush = [&] {
        if (row.isEmpty()) return;
        row[2] = serials.join(", ");
        row[4] = int(serials.size());
        card.items.append(row);
        row.clear();
        serials.clear();
    };
    while (items.next()) {
        const QVariant goods = items.value("ISN");
        // A new goods key closes the previous row. GAR_TERM is taken from the goods' first item,
        // and later items' terms are not looked at. For example, three items of one goods with
        // serials A, B and C give one row with SN "A, B, C" and SK 3.
        if (row.isEmpty() || row[5] != goods) {
            flush();
            row = {items.value("ARTIKULS"), items.value("GNOS"), QVariant(),
                   items.value("GAR_TERM"), QVariant(), goods};
        }
        serials << items.value("IEN_SN").toString().trimmed();
    }
    // The last goods row is written here, after the loop ends.
    flush();
    return card;
}

QStringList WarrantyConditions() {
    return {
        "1) Garantijas remonts tiek veikts, ja:",
        "   a) iekārta lietota atbilstoši tās lietošanas instrukcijai un paredzētajam mērķim;",
        "   b) tiek uzrādīts šis garantijas talons un pirkumu apliecinoša pavadzīme, un iekārtas "
        "sērijas numurs (S/N) sakrīt ar talonā norādīto un nav bojāts vai nodzēsts;",
        "   c) bojājums radies ražošanas vai materiāla defekta dēļ garantijas termiņā, ko skaita "
        "no pavadzīmes datuma;",
        "   d) iekārtas programmatūru (arī mūsu firmas izstrādāto) uzstādījis vai atjauninājis "
        "mūsu servisdienests vai tā pilnvarota persona.",
        "2) Servisdienests var atteikt garantijas remontu. ja ir:",
        "   a) mehāniski bojājumi vai šķidruma, netīrumu, kukaiņu, pārmērīga karstuma vai mitruma "
        "iedarbības pēdas;",
        "   b) bojājumi no nepiemērotas elektrobarošanas (sprieguma svārstības, zibens), vides vai "
        "transportēšanas;",
        "   c) lietoti ražotāja neieteikti izejmateriāli, rezerves daļas vai piederumi (toneris, "
        "tinte, papīrs u.c.);",
        "   d) iekārtu atvērušas, remontējušas vai pārveidojušas personas, kuras servisdienests "
        "nav pilnvarojis, vai ir bojātas garantijas plombas;",
        "   e) programmatūra mainīta vai lietota pretēji licences noteikumiem, vai bojājumu "
        "radījuši datorvīrusi vai citu ražotāju programmas;",
        "   f) nolietojušās izlietojamās daļas (veltņi, drukas galviņas, baterijas u.c.), kas "
        "dabiski nodilst lietošanas gaitā.",
        "3) Citi noteikumi:",
        "   a) garantija neattiecas uz datiem: pirms iekārtas nodošanas remontā klients pats "
        "saglabā savus datus un iestatījumus;",
        "   b) garantijas remonts garantijas termiņu nepagarina; nomainītajām daļām garantija ir "
        "līdz iekārtas garantijas beigām.",
    };
}

namespace {

using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;

const FontSpec kNormal{9};
const FontSpec kBold{9, true};
const FontSpec kSmall{7.5};
const FontSpec kSmallBold{7.5, true};

// Column x positions and widths of the items table.
struct Column {
    double x, width;
    const char* title;
    const char* field;
};
// Each x is the previous x plus its width, so the columns run from 0 to 183 without gaps. The
// field names match card.items, whose SK and ISPRECE columns are not printed.
const Column kColumns[] = {
    {0, 26, "Artikuls", "ARTIKULS"},
    {26, 62, "Preces nosaukums", "GNOS"},
    {88, 59, "S/N", "SN"},
    {147, 36, "Gat.term. (mēneši)", "GAR_TERM"},
};

// The height a text takes when broken at blanks into lines of `width`, as
// the layout measures them; one line at least.
double wrappedHeight(const FontSpec& font, const QString& text, double width, double line) {
    int lines = 1;
    QString current;
    // Greedy wrap: words are added while the line fits, and a word that makes it wider than width
    // starts a new line. A single word wider than width stays alone on its line and is not split.
    // For example, three words of which only two fit give 2 lines, 6.8 at the footer's line height
    // of 3.4.
    for (const QString& word : text.split(' ')) {
        const QString longer = current.isEmpty() ? word : current + ' ' + word;
        if (!current.isEmpty() && report::TextWidth(font, longer) > width) {
            ++lines;
            current = word;
        } else {
            current = longer;
        }
    }
    return lines * line;
}

}  // namespace

report::Definition WarrantyCardReport(const WarrantyCard& card) {
    report::Definition d;
    d.name = "Garantijas talons " + card.invoiceNumber;
    // Every full-width item uses this content width.
    const double w = d.page.contentWidth();

    Band title(BandKind::Title, 0);
    // y runs down the title band; each label's top is the current y, and the band height becomes
    // the final y.
    double y = 0;
    title.items.push_back(Item::Label(QRectF(0, y, w, 9), "Garantijas talons", {16, true},
                                      Qt::AlignHCenter));
    // The step of 13 leaves the 9-high heading plus a gap of 4.
    y += 13;
    title.items.push_back(Item::Label(QRectF(0, y, w, 5), card.seller.name, {11, true}));
    y += 5.5;
    for (const QString& line : card.seller.lines()) {
        title.items.push_back(Item::Label(QRectF(0, y, w, 4.5), line, kNormal));
        y += 4.5;
    }
    y += 5;
    // Each recipient line has a 45-wide bold label and its value in the rest of the width.
    const std::pair<const char*, QString> recipient[] = {
        {"Saņēmējs:", card.buyer},
        {"Juridiskā adrese:", card.address},
        {"Reģistr. Nr.", card.regNr},
        {"Nodokļu maksātāja kods", card.vatCode},
    };
    for (const auto& [label, value] : recipient) {
        title.items.push_back(Item::Label(QRectF(0, y, 45, 5), label, kBold));
        title.items.push_back(Item::Label(QRectF(45, y, w - 45, 5), value, kNormal));
        y += 5;
    }
    y += 2;
    title.items.push_back(Item::Label(
        QRectF(0, y, w, 5), "Datums: " + report::FormatValue(card.date, {FormatKind::Date}),
        kNormal));
    y += 5;
    title.items.push_back(Item::Label(QRectF(0, y, w, 5),
                                      "Pavadzīme: " + card.invoiceNumber, kNormal));
    y += 8;
    // The height follows the number of seller lines printed, so the band grows or shrinks with the
    // filled seller details.
    title.height = y;
    d.title = title;

    Band header(BandKind::ColumnHeader, 7);
    header.items.push_back(Item::HLine(0, 0.5, w));
    // Labels are inset 0.8 on each side of their column, and only the warranty-term column is
    // centred, matching the detail fields.
    for (const Column& c : kColumns)
        header.items.push_back(Item::Label(QRectF(c.x + 0.8, 1.2, c.width - 1.6, 4.5), c.title,
                                           kBold,
                                           QString(c.field) == "GAR_TERM" ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft));
    header.items.push_back(Item::HLine(0, 6.3, w));
    d.columnHeader = header;

    Band detail(BandKind::Detail, 5.5);
    for (const Column& c : kColumns) {
        Item field = Item::Field(QRectF(c.x + 0.8, 0.5, c.width - 1.6, 4.5), c.field, {}, kNormal,
                                 QString(c.field) == "GAR_TERM" ? Qt::AlignHCenter : Qt::AlignLeft);
        // Each detail field is marked with wrap(); the joined serial list is the value most likely
        // to be long.
        detail.items.push_back(field.wrap());
    }
    d.detail = detail;
    d.emptyText = "Pavadzīmei nav izrakstītu preču ar garantijas talonu.";

    // The signature line and the stamp mark sit 10 below the rule under the last row.
    Band summary(BandKind::Summary, 24);
    summary.items.push_back(Item::HLine(0, 1, w));
    summary.items.push_back(
        Item::Label(QRectF(0, 10, 110, 5), "Pārstāvis: _______________________", kNormal));
    summary.items.push_back(Item::Label(QRectF(120, 10, 40, 5), "Z.V. ", kNormal));
    d.summary = summary;

    // The footer starts at height 0 and gets its height from the running y once the conditions are
    // measured.
    Band footer(BandKind::PageFooter, 0);
    y = 0;
    footer.items.push_back(Item::Label(QRectF(0, y, w, 4.5), "Garantijas noteikumi:", kBold));
    y += 5;
    for (const QString& line : WarrantyConditions()) {
        // A line without a leading space is a numbered heading: it gets the small bold font and a
        // 0.6 gap after it instead of 0.2.
        const bool heading = !line.startsWith(' ');
        const FontSpec& font = heading ? kSmallBold : kSmall;
        // Each label is as tall as its wrapped text at line height 3.4, so the next condition
        // starts below it.
        const double h = wrappedHeight(font, line, w, 3.4);
        footer.items.push_back(Item::Label(QRectF(0, y, w, h), line, font).wrap(false));
        y += h + (heading ? 0.6 : 0.2);
    }
    // 1 is added below the last condition.
    footer.height = y + 1;
    d.pageFooter = footer;
    return d;
}

}  // namespace dx::serials
