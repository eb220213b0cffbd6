/*
 * Builds the printable execution sheet. ReadSheetPrintout loads one sheet row (with the joined
 * client, agent and request number) and then the sheet's parts, filling SheetPrintValues and the
 * row data. SheetPrintoutReport lays those values out as a title band, a detail band bound to the
 * TEXT and SKAITS columns, and a summary band from SignatureBand. Positions advance by a running y
 * offset, so the order of the pushes is the order on the page.
 */
#include "service/logic/SheetPrintout.h"

#include "core/Organisation.h"
#include "db/Database.h"
#include "db/Statement.h"

namespace dx::service {

using report::FontSpec;
using report::Item;

namespace {

// The full printable width. The two detail columns (150 + 33) and every full-width label and rule
// add up to it.
constexpr double kWidth = 183;
const FontSpec kNormal{9};
const FontSpec kBold{9, true};

// Indexed in step with kPeriodColumns and with the order of Period, so entry i captions the column
// pair i.
const char* const kPeriodNames[] = {"Normālais laiks", "Ceļā", "Virsstundas", "Ceļā virsstundās"};
const char* const kPeriodColumns[][2] = {{"TIME_START", "TIME_END"},
                                         {"TIME_START_CELA", "TIME_END_CELA"},
                                         {"TIME_START_VIRS", "TIME_END_VIRS"},
                                         {"TIME_START_CELA_VIRS", "TIME_END_CELA_VIRS"}};

// A time as the sheet keeps it; ":" alone is nothing typed.
QString timeText(const QVariant& v) {
    const QString t = v.toString().trimmed();
    // Any other text, including text that is not a valid time, is printed as it stands.
    return t == ":" ? QString() : t;
}

}  // namespace

report::Definition SheetPrintoutReport(const SheetPrintValues& v) {
    report::Definition d;
    d.name = "Izpildes lapa";
    std::vector<Item> head;
    // Running vertical offset: each item is placed at y, then y grows by its height plus a gap. A
    // new row therefore needs its own y advance after it.
    double y = 0;
    head.push_back(Item::Label(QRectF(0, y, kWidth, 5), v.organisation, {11, true}));
    y += 7;
    // Without a request number, the heading is just the sheet name.
    head.push_back(Item::Label(
        QRectF(0, y, kWidth, 7),
        "Izpildes lapa" +
            (v.requestNumber.isEmpty() ? QString() : ", pieteikums Nr. " + v.requestNumber),
        {14, true}, Qt::AlignHCenter));
    y += 9;
    // Each caption/value row puts a bold caption in the first 40 units and the wrapping value
    // across the rest. Rows sit 5 apart, whatever the value's wrapped height.
    auto line = [&](const QString& caption, const QString& value) {
        head.push_back(Item::Label(QRectF(0, y, 40, 4.5), caption, kBold));
        head.push_back(Item::Label(QRectF(40, y, kWidth - 40, 4.5), value, kNormal).wrap());
        y += 5;
    };
    line("Datums:", v.date.toString("dd.MM.yyyy"));
    line("Klients:", v.client);
    line("Adrese:", v.address);
    line("Izpildītājs:", v.agent);
    // Only the periods ReadSheetPrintout kept appear, so this adds between one and four rows.
    for (const auto& [name, span] : v.periods) line(name + ":", span);
    // An absent kilometre value still prints its caption with a blank value, while 0 prints as
    // "0".
    line("Kilometri:", v.km ? QString::number(*v.km) : QString());
    y += 1;
    head.push_back(Item::Label(QRectF(0, y, kWidth, 4.5), "Veiktie darbi:", kBold));
    y += 5;
    head.push_back(Item::Label(QRectF(0, y, kWidth, 4.5), v.work, kNormal).wrap());
    y += 7;
    // Column headings for the detail band; their x positions and widths match the two detail
    // fields below.
    head.push_back(Item::Label(QRectF(0, y, 150, 4.5), "Detaļas", kBold));
    head.push_back(Item::Label(QRectF(150, y, 33, 4.5), "Skaits", kBold, Qt::AlignRight));
    y += 5;
    head.push_back(Item::HLine(0, y, kWidth));
    // The title band ends one unit below the rule, so its height follows however many rows were
    // added above.
    d.title = report::Band(report::BandKind::Title, y + 1, head);

    // One detail row per part, 5 high. SKAITS is right-aligned with the Number format and the
    // setting 2.
    d.detail =
        report::Band(report::BandKind::Detail, 5,
                     {Item::Field(QRectF(0, 0, 150, 4.5), "TEXT", {}, kNormal).wrap(),
                      Item::Field(QRectF(150, 0, 33, 4.5), "SKAITS",
                                  {report::FormatKind::Number, 2}, kNormal, Qt::AlignRight)});

    d.summary = SignatureBand(v.signature);
    // Text for an empty row set; ReadSheetPrintout replaces it once the sheet itself has been
    // found.
    d.emptyText = "Izpildes lapa nav atrasta.";
    return d;
}

// The caption and the empty box are always placed. What follows depends on whether a signature
// exists and, if not, on blank.
report::Band SignatureBand(const std::optional<SheetSignature>& signature, bool blank) {
    std::vector<Item> sign;
    sign.push_back(Item::HLine(0, 1, kWidth));
    sign.push_back(
        Item::Label(QRectF(0, 4, 80, 4.5), "Klienta paraksts:", kBold).named("SignCaption"));
    Item box = Item::Box(QRectF(0, 9, 80, 30), 0.2);
    box.name = "SignatureBox";
    sign.push_back(box);
    if (signature) {
        QImage picture;
        // Loading can fail. The picture then stays null and only the signer and the signing time
        // are printed beside the empty box.
        picture.loadFromData(signature->png, "PNG");
        // Kept in proportion within the box.
        QSizeF size(78, 28);
        if (!picture.isNull()) {
            // Fits the picture inside 78 x 28, one unit inside the box on each side, and centres
            // it. A 400 x 100 picture becomes 78 x 19.5 and is placed at x 1, y 10 + (28 - 19.5) /
            // 2 = 14.25.
            size = QSizeF(picture.size()).scaled(size, Qt::KeepAspectRatio);
            sign.push_back(
                Item::Picture(QRectF(1 + (78 - size.width()) / 2, 10 + (28 - size.height()) / 2,
                                     size.width(), size.height()),
                              picture)
                    .named("Signature"));
        }
        sign.push_back(
            Item::Label(QRectF(85, 25, kWidth - 85, 4.5), signature->signer.trimmed(), kNormal)
                .named("Signer"));
        sign.push_back(Item::Label(QRectF(85, 30, kWidth - 85, 4.5),
                                   "Parakstīts " + signature->time.toString("dd.MM.yyyy hh:mm"),
                                   kNormal)
                           .named("SignedAt"));
    } else if (blank) {
        // With no signature and blank set, a rule for a handwritten name is drawn with a small
        // caption under it. With blank false, only the empty box remains.
        sign.push_back(Item::HLine(85, 34, 98));
        sign.push_back(Item::Label(QRectF(85, 35, 98, 4), "vārds, uzvārds", {7}, Qt::AlignHCenter));
    }
    // A fixed height of 42 covers the box, which ends at 39.
    report::Band band(report::BandKind::Summary, 42, sign);
    band.keepTogether = true;
    return band;
}

SheetPrintout ReadSheetPrintout(db::Database& db, int isn) {
    SheetPrintValues v;
    // The organisation name is read first, so even the not-found printout carries it.
    v.organisation = core::ReadOrganisation(db).name;
    // The joins are LEFT joins, so a sheet without a client, agent or request still yields its
    // row. The request is joined only when the parent flag is SP.
    db::Statement sheet(
        db, db.readTransaction(),
        "SELECT I.*, K.GNOS KLIENTS, K.ADRESE KLIENTA_ADRESE, A.GNOS AGENTS, "
        "P.NUMURS PIET_NUMURS FROM O_SERVIS_IZP I "
        "LEFT JOIN N_KLIENT K ON K.ISN = I.ISKLIENT "
        "LEFT JOIN N_AGENTS A ON A.ISN = I.ISAGENTS "
        "LEFT JOIN O_SERVIS_PIET P ON P.ISN = I.ISPARENT AND I.ISPARENT_FLAG = 'SP' "
        "WHERE I.ISN = :ISN");
    sheet.set("ISN", isn).execute();
    SheetPrintout out;
    // The columns are set before the lookup, so the not-found path still returns an empty row set
    // with the detail columns.
    out.rows = report::Rows({"TEXT", "SKAITS"});
    // No such sheet: the definition is built from the organisation alone and keeps its not-found
    // empty text.
    if (!sheet.next()) {
        out.definition = SheetPrintoutReport(v);
        return out;
    }
    v.client = sheet.value("KLIENTS").toString().trimmed();
    const QString address = sheet.value("ADRESE").toString().trimmed();
    // The sheet's own address wins; the client's address fills in only when that is blank.
    v.address = address.isEmpty() ? sheet.value("KLIENTA_ADRESE").toString().trimmed() : address;
    v.agent = sheet.value("AGENTS").toString().trimmed();
    v.requestNumber = sheet.value("PIET_NUMURS").toString().trimmed();
    const QVariant day = sheet.value("DATUMS");
    // DATUMS may arrive as a date-time or as a date; either way, only the date part is kept.
    v.date = day.typeId() == QMetaType::QDateTime ? day.toDateTime().date() : day.toDate();
    // A kept period prints "from - to" even when one side is blank, e.g. " - 12:00". A normal
    // period with neither side filled prints " - ".
    for (int i = 0; i < 4; ++i) {
        const QString from = timeText(sheet.value(kPeriodColumns[i][0]));
        const QString to = timeText(sheet.value(kPeriodColumns[i][1]));
        // The normal period always; the others when they hold a time.
        if (i == 0 || !from.isEmpty() || !to.isEmpty())
            v.periods.emplace_back(kPeriodNames[i], from + " - " + to);
    }
    // A NULL KM leaves km empty, so the printout shows a blank; any other value is read as an
    // integer.
    if (!sheet.value("KM").isNull()) v.km = sheet.value("KM").toInt();
    v.work = sheet.value("PIEZIMES").toString().trimmed();
    // The sheet statement is closed before the signature and the parts are read.
    sheet.close();
    v.signature = ReadSignature(db, isn);

    db::Statement parts(db, db.readTransaction(),
                        "SELECT TEXT, SKAITS FROM O_DETALAS WHERE ISSIZP = :ISN ORDER BY ISN");
    parts.set("ISN", isn).execute();
    // Replaces the column-only empty rows set above with the parts, in ISN order.
    out.rows = report::Rows::fromStatement(parts);
    out.definition = SheetPrintoutReport(v);
    // The sheet exists here, so an empty row set now means that no parts were used.
    out.definition.emptyText = QStringLiteral("Detaļas nav izmantotas.");
    return out;
}

}  // namespace dx::service
