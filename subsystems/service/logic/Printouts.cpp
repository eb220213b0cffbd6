/*
 * Builds the printed service-request form in one of three layouts, picked from the organisation's
 * name. ReadRequestPrintout runs the layout's query and turns the result into a single report row:
 * the query's own columns come first, then derived columns (requester name, trimmed number,
 * planned duration, confirmation text, execution values from the caller, item lines, system marks,
 * device pairs). The names appended to `fields` and the values appended to the row must stay in
 * the same order and count, since the layout items read them by name. RequestPrintoutReport then
 * builds the definition for `printout.layout` from the organisation already read and adds the
 * signature band when a signature was found.
 */
#include "service/logic/Printouts.h"

#include "db/Statement.h"
#include "report/Layout.h"
#include "service/logic/SheetPrintout.h"
#include "util/Lookup.h"
#include "util/Times.h"

namespace dx::service {

using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;

// The name is upper-cased first, so the match ignores case. "VORK" is tested before "PELNAKS", so
// a name containing both gets Vork. An empty or unmatched name gets Standard.
RequestLayout ChooseRequestLayout(const QString& organisationName) {
    const QString name = organisationName.toUpper();
    if (name.contains("VORK")) return RequestLayout::Vork;
    if (name.contains("PELNAKS")) return RequestLayout::Maker;
    return RequestLayout::Standard;
}

// How many device/serial pairs the row carries for a layout. This must equal the DEV/SN rows the
// layout prints: the standard form loops over four, the Vork form over seven, and the Maker form
// prints none. The return after the switch covers a value outside the enum.
int DevicesListed(RequestLayout layout) {
    switch (layout) {
        case RequestLayout::Standard:
            return 4;
        case RequestLayout::Vork:
            return 7;
        case RequestLayout::Maker:
            return 0;
    }
    return 0;
}

// Only a flag that converts to 1 gives "X". Null, 0, any other number or a non-numeric value give
// an empty mark.
QString SystemMark(const QVariant& flag) {
    return flag.toInt() == 1 ? QStringLiteral("X") : QString();
}

// A null APST is treated as 0. So null, 0 and any value other than 1 to 3 all read "Nav
// apstrādāts".
QString ConfirmationText(const QVariant& apst) {
    switch (apst.isNull() ? 0 : apst.toInt()) {
        case 1:
            return QStringLiteral("Aizsūtīts klientam");
        case 2:
            return QStringLiteral("Klients apstiprināja");
        case 3:
            return QStringLiteral("Klients noraidīja");
        default:
            return QStringLiteral("Nav apstrādāts");
    }
}

// The base part comes from core::ReadOrganisation by assigning through a reference to the base
// class. The service mail is then taken from the first N_ISI2 row. It stays empty when the table
// has no row, and the "E-pasts" line is then left out of the heading and footer.
Organisation ReadOrganisation(db::Database& db) {
    Organisation org;
    static_cast<core::Organisation&>(org) = core::ReadOrganisation(db);
    db::Statement isi2(db, "SELECT SERVIS_MAIL FROM N_ISI2");
    isi2.execute();
    if (isi2.next()) org.serviceMail = isi2.value(0).toString();
    return org;
}

namespace {

// Standard inner-joins the client and the executor, so a request lacking either returns no row and
// prints emptyText. Vork joins them the same way through WHERE conditions and adds the client's
// contract number and date, but has no VEIDS column. Maker left-joins both, so the request still
// prints with the names blank.
QString selectOf(RequestLayout layout) {
    switch (layout) {
        case RequestLayout::Standard:
            return "SELECT O_SERVIS_PIET.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS IZPILDITAJS, "
                   "N_VEIDI.GNOS VEIDS FROM O_SERVIS_PIET JOIN N_KLIENT ON "
                   "(O_SERVIS_PIET.ISKLIENT=N_KLIENT.ISN) JOIN N_AGENTS ON "
                   "(O_SERVIS_PIET.ISIZPILDITAJS = N_AGENTS.ISN) LEFT OUTER JOIN N_VEIDI ON "
                   "(N_VEIDI.ISN = O_SERVIS_PIET.KONS_VEIDS) WHERE O_SERVIS_PIET.ISN=:ISSPIET";
        case RequestLayout::Vork:
            return "SELECT O_SERVIS_PIET.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS IZPILDITAJS, "
                   "N_KLIENT.LIGNR LIGNUMURS, N_KLIENT.LIGNO LIGDATUMS FROM O_SERVIS_PIET, "
                   "N_KLIENT, N_AGENTS WHERE O_SERVIS_PIET.ISKLIENT = N_KLIENT.ISN AND "
                   "O_SERVIS_PIET.ISIZPILDITAJS = N_AGENTS.ISN AND O_SERVIS_PIET.ISN=:ISSPIET";
        case RequestLayout::Maker:
            return "SELECT O_SERVIS_PIET.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS IZPILDITAJS, "
                   "N_VEIDI.GNOS VEIDS FROM O_SERVIS_PIET LEFT JOIN N_KLIENT ON "
                   "(O_SERVIS_PIET.ISKLIENT=N_KLIENT.ISN) LEFT JOIN N_AGENTS ON "
                   "(O_SERVIS_PIET.ISIZPILDITAJS = N_AGENTS.ISN) LEFT OUTER JOIN N_VEIDI ON "
                   "(N_VEIDI.ISN = O_SERVIS_PIET.KONS_VEIDS) WHERE O_SERVIS_PIET.ISN=:ISSPIET";
    }
    // An empty query for a value outside the enum.
    return {};
}

// "hh:mm" of a duration kept as text; ":" alone (nothing typed) is empty.
QString durationText(const QVariant& text) {
    // Surrounding blanks are trimmed first, so " : " also counts as nothing typed.
    const QString t = text.toString().trimmed();
    return t == ":" ? QString() : t;
}

}  // namespace

// `current` supplies Izp_datums, izp_laiks_no and izp_laiks_lidz from the caller rather than from
// the database. A missing key gives an invalid QVariant, which prints blank.
RequestPrintout ReadRequestPrintout(db::Database& db, RequestLayout layout, int isn,
                                    const QVariantMap& current) {
    RequestPrintout p;
    p.layout = layout;
    p.organisation = ReadOrganisation(db);
    db::Statement request(db, selectOf(layout));
    request.set("ISSPIET", isn);
    request.execute();
    // The query's column names open the field list, and the derived names follow in the exact
    // order their values are appended below.
    const report::Rows read = report::Rows::fromStatement(request);
    QStringList fields = read.fields();
    fields << "PIETEICEJS_NOS"
           << "NUMURS_TRIM"
           << "PLAN_ILGUMS_HHMM"
           << "APST_TEXT"
           << "Izp_datums"
           << "izp_laiks_no"
           << "izp_laiks_lidz"
           << "PUNKTS_NR_1"
           << "PUNKTS_NR_2"
           << "PUNKTS_NR_3";
    // The X_ names use the same eight flags, in the same order, as the SystemMark loop further
    // down.
    for (const char* flag :
         {"GREVO", "VESKO", "PAP_APRIK", "NEP_UPGR", "TALMOR", "BRUDIN", "NEP_INSTAL", "DORVINEX"})
        fields << QStringLiteral("X_%1").arg(flag);
    // DEV1/SN1, DEV2/SN2 and so on, interleaved, matching how the device query appends name then
    // serial per row.
    const int devices = DevicesListed(layout);
    for (int i = 1; i <= devices; ++i)
        fields << QStringLiteral("DEV%1").arg(i) << QStringLiteral("SN%1").arg(i);
    // When the request is not found, the rows keep their field names but hold no data, so the
    // layout prints its emptyText. No signature is read in that case.
    p.rows = report::Rows(fields);
    if (read.isEmpty()) return p;
    p.signature = LatestRequestSignature(db, isn);

    QVariantList values = read.row(0);
    auto v = [&](const char* f) { return read.value(0, f); };
    // The requester's name is looked up in N_AGENTS by ISPIETEICEJS.
    values << util::GetNotUseString(db, "N_AGENTS", v("ISPIETEICEJS").toLongLong(), "GNOS");
    // NUMURS is stored with leading blanks; the trimmed copy is what the forms print.
    values << v("NUMURS").toString().trimmed();
    // A null PLAN_ILGUMS stays blank instead of being converted by util::HoursToTime.
    values << (v("PLAN_ILGUMS").isNull() ? QString()
                                         : util::HoursToTime(v("PLAN_ILGUMS").toDouble()));
    values << ConfirmationText(v("APST"));
    values << current.value("Izp_datums") << current.value("izp_laiks_no")
           << current.value("izp_laiks_lidz");
    // The planned items print only when any of them was filled in.
    const bool anyItem = !v("PUNKTS_1").toString().trimmed().isEmpty() ||
                         !v("PUNKTS_2").toString().trimmed().isEmpty() ||
                         !v("PUNKTS_3").toString().trimmed().isEmpty() ||
                         !durationText(v("PLAN_ILGUMS_1_TEXT")).isEmpty() ||
                         !durationText(v("PLAN_ILGUMS_2_TEXT")).isEmpty() ||
                         !durationText(v("PLAN_ILGUMS_3_TEXT")).isEmpty();
    // Each line is "n. item - time". For example, item "Uzstādīt" with time "01:30" gives "1.
    // Uzstādīt - 01:30". Once any item or time is filled in, all three lines print, so an empty
    // second item still gives "2.  - ". When none is filled in, all three are blank.
    for (int i = 1; i <= 3; ++i) {
        const QString item = v(qPrintable(QStringLiteral("PUNKTS_%1").arg(i))).toString();
        const QString time =
            durationText(v(qPrintable(QStringLiteral("PLAN_ILGUMS_%1_TEXT").arg(i))));
        values << (anyItem ? QStringLiteral("%1. %2 - %3").arg(i).arg(item, time) : QString());
    }
    for (const char* flag :
         {"GREVO", "VESKO", "PAP_APRIK", "NEP_UPGR", "TALMOR", "BRUDIN", "NEP_INSTAL", "DORVINEX"})
        values << SystemMark(v(flag));
    // Only the first `devices` detail rows, ordered by O_DETALAS.ISN, are taken; any further rows
    // are ignored. The inner join to N_KLPREC drops details without a product. The left join to
    // O_SN gives a null serial when there is none.
    if (devices > 0) {
        db::Statement d(db,
                        "SELECT N_KLPREC.GNOS, O_SN.IEN_SN FROM O_DETALAS JOIN N_KLPREC ON "
                        "(O_DETALAS.ISPRECE = N_KLPREC.ISN) LEFT JOIN O_SN ON "
                        "(O_DETALAS.ISSN = O_SN.ISN) WHERE O_DETALAS.ISSPIET = :ISN "
                        "ORDER BY O_DETALAS.ISN");
        d.set("ISN", isn);
        d.execute();
        int listed = 0;
        while (listed < devices && d.next()) {
            values << d.value(0) << d.value(1);
            ++listed;
        }
        d.close();
        // Missing pairs are padded with nulls so the row has exactly one value per field.
        for (; listed < devices; ++listed) values << QVariant() << QVariant();
    }
    p.rows.append(values);
    return p;
}

namespace {

// All x and width values below are in the same units as this width. Every layout fits its items
// within 0 to kWidth.
constexpr double kWidth = 183;  // the A4 sheet less the margins
const FontSpec kNormal{9};
const FontSpec kBold{9, true};
const FontSpec kSmall{7};
const FontSpec kSmallBold{7, true};

// The name and address are always listed, even when empty. Phone, fax and service mail are listed
// only when not empty. standardLayout relies on there being at least these two lines.
QStringList organisationLines(const Organisation& o) {
    QStringList lines{o.name, o.address};
    if (!o.phone.isEmpty()) lines << QStringLiteral("Tālr.: ") + o.phone;
    if (!o.fax.isEmpty()) lines << QStringLiteral("Fakss: ") + o.fax;
    if (!o.serviceMail.isEmpty()) lines << QStringLiteral("E-pasts: ") + o.serviceMail;
    return lines;
}

// The organisation's details in one line under a rule at the foot of the page.
report::Band organisationFooter(const Organisation& org) {
    // The footer is a 10-high band: a thin rule at its top, then all organisation lines joined
    // with ", " in small centred text that may wrap.
    return report::Band(report::BandKind::PageFooter, 10,
                        {Item::HLine(0, 0, kWidth, 0.2),
                         Item::Label(QRectF(0, 1, kWidth, 8), organisationLines(org).join(", "),
                                     kSmall, Qt::AlignHCenter)
                             .wrap()});
}

// A caption, and the value of `field` in bold at `valueX`.
void labelled(std::vector<Item>& items, double x, double y, const QString& label, double valueX,
              const QString& field, double valueWidth, FontSpec valueFont = kBold) {
    // The caption spans from `x` up to `valueX`, and the value starts at `valueX` with the given
    // width. Both are 4.5 high.
    items.push_back(Item::Label(QRectF(x, y, valueX - x, 4.5), label));
    items.push_back(Item::Field(QRectF(valueX, y, valueWidth, 4.5), field, {}, valueFont));
}

// "Nr.__________ Dat.__________ Laiks __________" with the values on the blanks.
void numberLine(std::vector<Item>& items, double y, const QString& copy) {
    // The blanks are part of one label. Each value's x is the measured width, in kNormal, of the
    // text that comes before its blank, so the value lands on that blank.
    const QString line = copy + "   Nr.__________ Dat.__________ Laiks __________";
    items.push_back(Item::Label(QRectF(0, y, kWidth, 5), line, kNormal));
    // The values sit on the blanks, in bold of the largest size at which a
    // date fits its blank.
    auto at = [&](const QString& prefix) { return report::TextWidth(kNormal, prefix); };
    // The width of one blank of ten underscores. All three value fields use this width.
    const double blank = at("__________");
    FontSpec onBlank{9, true};
    // Starting from bold 9, the size drops by 0.5 until a date-shaped text fits the blank with 0.5
    // to spare, stopping at 6 at worst. For example, if the date is too wide at 9 and at 8.5 but
    // fits at 8, the values print at 8. The number and time fields share this size.
    while (onBlank.size > 6 && report::TextWidth(onBlank, "00.00.0000") > blank - 0.5)
        onBlank.size -= 0.5;
    const double top = y + 0.3;  // a smaller font's baseline near the line's
    items.push_back(Item::Field(QRectF(at(copy + "   Nr."), top, blank, 5), "NUMURS_TRIM", {},
                                onBlank, Qt::AlignHCenter));
    items.push_back(Item::Field(QRectF(at(copy + "   Nr.__________ Dat."), top, blank, 5), "DATUMS",
                                {FormatKind::Date}, onBlank, Qt::AlignHCenter));
    items.push_back(
        Item::Field(QRectF(at(copy + "   Nr.__________ Dat.__________ Laiks "), top, blank, 5),
                    "LAIKS", {}, onBlank, Qt::AlignHCenter));
}

const QString kAcknowledgement =
    QStringLiteral("______________(paraksts) _______________(datums)________(laiks)");

// One copy of the standard form from `y`; returns the y below it.
double standardCopy(std::vector<Item>& items, double y, bool forCustomer) {
    items.push_back(
        Item::Label(QRectF(0, y, kWidth, 6), "SERVISA PIETEIKUMS", {12, true}, Qt::AlignHCenter));
    y += 7;
    numberLine(items, y, forCustomer ? "(Pasūtītājam)" : "(Izpildītājam)");
    y += 7;
    labelled(items, 0, y, "Klients:", 30, "KLIENTS", 150);
    y += 5;
    labelled(items, 0, y, "Adrese: ", 30, "ADRESE", 150);
    y += 5;
    labelled(items, 0, y, "Tālrunis:", 30, "TELEFONS", 60);
    labelled(items, 92, y, "Kontaktpersona: ", 120, "PERSONA", 63);
    y += 5;
    labelled(items, 0, y, "Pieņēma:", 30, "PIETEICEJS_NOS", 60);
    items.push_back(Item::Label(QRectF(92, y, 90, 4.5), "Paraksts: ____________________"));
    y += 5;
    labelled(items, 0, y, "Izpildīja:", 30, "IZPILDITAJS", 60);
    items.push_back(Item::Label(QRectF(92, y, 90, 4.5), "Paraksts: ____________________"));
    y += 6;
    // Four device rows, matching DevicesListed for Standard. A pair without data prints blank
    // because of the null padding.
    for (int i = 1; i <= 4; ++i) {
        labelled(items, 0, y, "Iekārta:", 30, QStringLiteral("DEV%1").arg(i), 95, kNormal);
        labelled(items, 128, y, "Sēr.nr:", 142, QStringLiteral("SN%1").arg(i), 41, kNormal);
        y += 4.5;
    }
    y += 1;
    labelled(items, 0, y, "Darba veids:", 30, "VEIDS", 150);
    y += 5;
    // The description begins after a blank indent on its first line; a long
    // one grows the copy, whatever follows moving down (onto the next page
    // if need be).
    Item problem = Item::Field(QRectF(0, y, kWidth, 14), "PIEZIMES", {}, {9, false, true}).wrap();
    problem.text = QString(19, ' ') + "{value}";
    items.push_back(problem);
    y += 15;
    if (forCustomer) {
        items.push_back(Item::Label(QRectF(0, y, 60, 5), "Saņemts -  pretenziju nav:"));
        items.push_back(Item::Label(QRectF(62, y, 121, 5), kAcknowledgement));
        return y + 6;
    }
    // Empty boxes for handwriting, 22 and 14 high, each followed by a gap of 1.
    for (const auto& [caption, height] : std::vector<std::pair<QString, double>>{
             {"Veiktais darbs:", 22}, {"Rezerves daļas:", 14}}) {
        items.push_back(Item::Box(QRectF(0, y, kWidth, height)));
        items.push_back(Item::Label(QRectF(1, y + 0.5, 60, 4.5), caption, kBold));
        y += height + 1;
    }
    items.push_back(Item::Box(QRectF(0, y, kWidth, 16)));
    items.push_back(Item::Label(QRectF(1, y + 0.5, 30, 4.5), "Piezīmes:", kBold));
    items.push_back(
        Item::Field(QRectF(22, y + 0.5, kWidth - 23, 15), "PIEZIMES", {}, {9, false, true}).wrap());
    y += 18;
    items.push_back(Item::Label(QRectF(0, y, 60, 5), "Saņemts -  pretenziju nav:"));
    items.push_back(Item::Label(QRectF(62, y, 121, 5), kAcknowledgement));
    return y + 6;
}

// The heading's first line is bold 11 and advances 5.5; the rest are normal and advance 4.5. The
// `y == 0` test is true only for the first line. The title band ends 3 below the last line so it
// holds the rule drawn at y + 1.
report::Definition standardLayout(const Organisation& org) {
    report::Definition d;
    d.name = "Servisa pieteikums";
    std::vector<Item> heading;
    double y = 0;
    for (const QString& line : organisationLines(org)) {
        heading.push_back(
            Item::Label(QRectF(0, y, kWidth, 4.5), line, y == 0 ? FontSpec{11, true} : kNormal));
        y += y == 0 ? 5.5 : 4.5;
    }
    heading.push_back(Item::HLine(0, y + 1, kWidth, 0.3));
    d.title = report::Band(report::BandKind::Title, y + 3, heading);
    std::vector<Item> form;
    // The customer copy comes first. A thin rule follows 1 below it, and the executor copy starts
    // 4 below its end. Both copies share one detail band whose height is where the second copy
    // ends.
    double at = standardCopy(form, 0, true);
    form.push_back(Item::HLine(0, at + 1, kWidth, 0.1));
    at = standardCopy(form, at + 4, false);
    d.detail = report::Band(report::BandKind::Detail, at, form);
    d.emptyText = "Pieteikums nav atrasts.";
    return d;
}

// A framed cell: a small caption at its top and, when given, a field below.
void cell(std::vector<Item>& items, double x, double y, double w, double h, const QString& caption,
          const QString& field = {}, Format format = {}) {
    // A cell always draws its frame and caption. Without a field the caption may use the cell's
    // whole height less 1; with one it gets a 3.5-high strip and the value starts 4 down.
    items.push_back(Item::Box(QRectF(x, y, w, h), 0.2));
    // A caption too long for one line wraps into the cell when no value
    // needs the room below it.
    items.push_back(Item::Label(QRectF(x + 0.8, y + 0.5, w - 1.6, field.isEmpty() ? h - 1 : 3.5),
                                caption, kSmallBold)
                        .wrap(false));
    if (!field.isEmpty()) {
        // A long value grows its cell (and moves what lies below it down).
        items.push_back(
            Item::Field(QRectF(x + 0.8, y + 4, w - 1.6, h - 4.5), field, format, kNormal).wrap());
    }
}

// A fixed grid, mostly captions left blank for handwriting. Only the contract date and number,
// client, requester, executor, devices, serials and PIEZIMES are filled from the row. The contract
// fields come only from the Vork query.
report::Definition vorkLayout(const Organisation& org) {
    report::Definition d;
    d.name = "Servisa pasūtījums";
    std::vector<Item> t;
    Item title =
        Item::Field(QRectF(0, 0, kWidth, 8), "NUMURS_TRIM", {}, {14, true}, Qt::AlignHCenter);
    title.text = "Servisa pasūtījums Nr. {value}";
    t.push_back(title);
    double y = 10;
    // Kind of work and the contract.
    cell(t, 0, y, 30, 10, "Darba veids");
    const char* kinds[] = {"G", "A1", "A2", "N1", "N2"};
    for (int i = 0; i < 5; ++i) cell(t, 30 + i * 8, y, 8, 10, kinds[i]);
    cell(t, 70, y, 25, 10, "LĪGUMA DAT.", "LIGDATUMS", {FormatKind::Date});
    cell(t, 95, y, 26, 10, "LĪGUMA Nr.", "LIGNUMURS");
    cell(t, 121, y, 28, 10, "GRAND TOTAL");
    cell(t, 149, y, 34, 10, "PVN GRAND TOTAL");
    y += 10;
    cell(t, 0, y, 98, 14, "UZŅĒMUMA (var saīsināt) NOSAUKUMS, DUS Nr, ADRESE", "KLIENTS");
    cell(t, 98, y, 85, 14, "PASŪTĪTĀJA V., UZV.", "PIETEICEJS_NOS");
    y += 14;
    cell(t, 0, y, 98, 10, "SERVISA DARBINIEKS", "IZPILDITAJS");
    cell(t, 98, y, 85, 10, "PARAKSTS");
    y += 10;
    const char* times[] = {
        "PASŪTĪJUMA LAIKS, dat., st.",          "ATTĀLUMS, km",
        "NORMĀLAIS DARBA LAIKS, st.+CEĻĀ, st.", "IERAŠANĀS LAIKS, dat., st.",
        "BOJĀJUMA LIKV.LAIKS, dat., st.",       "VIRSSTUNDĀS UN IZEJAMĀS DIENĀS, st. + CEĻĀ, st."};
    // Two rows of three cells, each 61 wide, so a row fills the full 183. Column is i % 3 and row
    // is i / 3; for example, i = 4 sits at x 61, y + 10.
    for (int i = 0; i < 6; ++i) cell(t, (i % 3) * 61, y + (i / 3) * 10, 61, 10, times[i]);
    y += 20;
    cell(t, 0, y, 110, 5, "IEKĀRTAS NOSAUKUMS");
    cell(t, 110, y, 73, 5, "SĒRIJAS Nr.");
    y += 5;
    // Seven rows, matching DevicesListed for Vork, so each DEVn/SNn column has a box to print in.
    for (int i = 1; i <= 7; ++i) {
        t.push_back(Item::Box(QRectF(0, y, 110, 5)));
        t.push_back(Item::Box(QRectF(110, y, 73, 5)));
        t.push_back(Item::Field(QRectF(1, y + 0.5, 108, 4.5), QStringLiteral("DEV%1").arg(i)));
        t.push_back(Item::Field(QRectF(111, y + 0.5, 71, 4.5), QStringLiteral("SN%1").arg(i)));
        y += 5;
    }
    cell(t, 0, y, 91.5, 9, "NOŅEMTO PLOMBU Nr.");
    cell(t, 91.5, y, 91.5, 9, "UZLIKTO PLOMBU NR.");
    y += 9;
    cell(t, 0, y, kWidth, 24, "BOJĀJUMA APRAKSTS", "PIEZIMES");
    y += 24;
    cell(t, 0, y, kWidth, 30, "VEIKTI DARBI");
    y += 30;
    // The widths add up to 75 + 35 + 20 + 25 + 28 = 183, the full width. Each column has a 5-high
    // header and five 5-high blank rows, which is the 30 added to y after the loop.
    const std::pair<const char*, double> parts[] = {{"REZERVES DAĻAS NOSAUKUMS", 75},
                                                    {"KATALOGA Nr.", 35},
                                                    {"SKAITS", 20},
                                                    {"CENA", 25},
                                                    {"GARANTIJA", 28}};
    double x = 0;
    for (const auto& [caption, w] : parts) {
        cell(t, x, y, w, 5, caption);
        for (int r = 0; r < 5; ++r) t.push_back(Item::Box(QRectF(x, y + 5 + r * 5, w, 5)));
        x += w;
    }
    y += 30;
    cell(t, 0, y, 55, 10, "IEKĀRTAS DARBA PĀRBAUDE");
    cell(t, 55, y, 34, 10, "DARBS PABEIGTS");
    t.push_back(Item::Label(QRectF(58, y + 5, 12, 4.5), "JĀ"));
    t.push_back(Item::Label(QRectF(74, y + 5, 12, 4.5), "NĒ"));
    cell(t, 89, y, 34, 10, "DATUMS");
    cell(t, 123, y, 60, 10, "DUS PĀRSTĀVJA PARAKSTS");
    y += 12;
    d.detail = report::Band(report::BandKind::Detail, y, t);
    d.pageFooter = organisationFooter(org);
    d.emptyText = "Pieteikums nav atrasts.";
    return d;
}

// When the organisation has a logo, it takes the top 20 and everything else moves down by that
// much; without one the title starts at 0.
report::Definition makerLayout(const Organisation& org) {
    report::Definition d;
    d.name = "Servisa pieteikums";
    std::vector<Item> t;
    double y = 0;
    if (!org.logo.isNull()) {
        t.push_back(Item::Picture(QRectF(0, 0, 50, 18), org.logo));
        y = 20;
    }
    Item title = Item::Field(QRectF(0, y, kWidth, 8), "NUMURS_TRIM", {}, {14, true});
    title.text = "Servisa pieteikums Nr. {value}";
    t.push_back(title);
    y += 11;
    labelled(t, 0, y, "Konsultācijas veids:", 45, "VEIDS", 138);
    y += 6;
    labelled(t, 0, y, "Klienta nosaukums:", 45, "KLIENTS", 138);
    y += 5;
    labelled(t, 0, y, "Klienta adrese:", 45, "ADRESE", 138);
    y += 5;
    labelled(t, 0, y, "Klienta tālrunis:", 45, "TELEFONS", 138);
    y += 5;
    labelled(t, 0, y, "Kontaktpersona:", 45, "PERSONA", 138);
    y += 8;
    t.push_back(Item::Label(QRectF(0, y, kWidth, 5), "Instalējamās/konsultējamās sistēmas", kBold));
    y += 6;
    const std::pair<const char*, const char*> systems[] = {
        {"GREVO", "Grevo"},
        {"VESKO", "Vesko"},
        {"PAP_APRIK", "Papildus aprīkojums"},
        {"NEP_UPGR", "Nepieciešams 'upgrade'"},
        {"TALMOR", "Talmor"},
        {"BRUDIN", "Brudin"},
        {"NEP_INSTAL", "Nepieciešama instalācija"},
        {"DORVINEX", "Dorvinex"}};
    // Two columns of four: the column is i % 2 (x 0 or 92) and the row is i / 2, stepping by 5.5.
    // The four rows take 22, which is why y then advances by 23. The entries follow the same order
    // as the X_ fields.
    for (int i = 0; i < 8; ++i) {
        const double x = (i % 2) * 92, row = y + (i / 2) * 5.5;
        Item mark =
            Item::Field(QRectF(x, row, 5, 4.5), QStringLiteral("X_%1").arg(systems[i].first), {},
                        kBold, Qt::AlignHCenter);
        mark.frame = true;
        t.push_back(mark);
        t.push_back(Item::Label(QRectF(x + 7, row, 80, 4.5), systems[i].second));
    }
    y += 23;
    t.push_back(Item::Label(QRectF(0, y, 40, 5), "Piezīmes", kBold));
    y += 5;
    Item notes = Item::Field(QRectF(0, y, kWidth, 20), "PIEZIMES", {}, kBold);
    notes.wordWrap = true;
    notes.autoHeight = true;
    t.push_back(notes);
    y += 22;
    t.push_back(Item::Label(QRectF(0, y, 50, 4.5), "Pieteikuma datums, laiks"));
    t.push_back(Item::Field(QRectF(52, y, 25, 4.5), "DATUMS", {FormatKind::Date}));
    t.push_back(Item::Field(QRectF(78, y, 20, 4.5), "LAIKS"));
    t.push_back(Item::Label(QRectF(100, y, 22, 4.5), "Pieteicējs"));
    t.push_back(Item::Field(QRectF(122, y, 61, 4.5), "PIETEICEJS_NOS"));
    y += 5;
    t.push_back(Item::Label(QRectF(0, y, 50, 4.5), "Plān. izpildes datums"));
    t.push_back(Item::Field(QRectF(52, y, 25, 4.5), "PLAN_DAT", {FormatKind::Date}));
    t.push_back(Item::Field(QRectF(78, y, 20, 4.5), "PLAN_LAIKS"));
    y += 5;
    t.push_back(Item::Label(QRectF(0, y, 50, 4.5), "Klienta apstiprinājums:"));
    t.push_back(Item::Field(QRectF(52, y, 45, 4.5), "APST_TEXT"));
    t.push_back(Item::Field(QRectF(100, y, 25, 4.5), "APST_DATUMS", {FormatKind::Date}));
    y += 7;
    t.push_back(Item::Label(QRectF(0, y, 60, 4.5), "Plānotais laika patēriņš kopā:"));
    t.push_back(Item::Field(QRectF(62, y, 20, 4.5), "PLAN_ILGUMS_HHMM", {}, kBold));
    y += 5;
    t.push_back(Item::Label(QRectF(0, y, 80, 4.5), "Plānotais laika patēriņš pa punktiem:"));
    y += 5;
    // The three item lines show PUNKTS_NR_n, which is blank unless some item or time was filled
    // in. Each line is named punkts1 to punkts3.
    for (int i = 1; i <= 3; ++i) {
        t.push_back(Item::Field(QRectF(5, y, 178, 4.5), QStringLiteral("PUNKTS_NR_%1").arg(i))
                        .named(QStringLiteral("punkts%1").arg(i)));
        y += 4.5;
    }
    y += 3;
    labelled(t, 0, y, "Izpildītājs", 45, "IZPILDITAJS", 138);
    y += 6;
    t.push_back(Item::Label(QRectF(0, y, 45, 4.5), "Izpildes datums, laiks"));
    t.push_back(Item::Label(QRectF(45, y, 30, 4.5), "datums", kSmall));
    t.push_back(Item::Label(QRectF(80, y, 20, 4.5), "no", kSmall));
    t.push_back(Item::Label(QRectF(105, y, 20, 4.5), "līdz", kSmall));
    y += 4;
    t.push_back(Item::Field(QRectF(45, y, 30, 4.5), "Izp_datums", {FormatKind::Date}));
    t.push_back(Item::Field(QRectF(80, y, 20, 4.5), "izp_laiks_no"));
    t.push_back(Item::Field(QRectF(105, y, 20, 4.5), "izp_laiks_lidz"));
    y += 7;
    for (const auto& [caption, h] : std::vector<std::pair<QString, double>>{
             {"Darba apraksts", 30}, {"Neatbildētie jautājumi", 20}}) {
        t.push_back(Item::Box(QRectF(0, y, kWidth, h)));
        t.push_back(Item::Label(QRectF(1, y + 0.5, 80, 4.5), caption, kBold));
        y += h + 2;
    }
    t.push_back(Item::Label(QRectF(0, y, kWidth, 5),
                            "Uz visiem jautājumiem atbildes saņemtas, pretenziju nav.", kBold));
    y += 8;
    t.push_back(Item::Label(QRectF(0, y, 40, 4.5), "Klienta paraksts"));
    t.push_back(Item::HLine(45, y + 4.5, 60));
    t.push_back(Item::HLine(115, y + 4.5, 68));
    t.push_back(Item::Label(QRectF(45, y + 5, 60, 4), "paraksts", kSmall, Qt::AlignHCenter));
    t.push_back(
        Item::Label(QRectF(115, y + 5, 68, 4), "paraksta atšifrējums", kSmall, Qt::AlignHCenter));
    y += 10;
    d.detail = report::Band(report::BandKind::Detail, y, t);
    d.pageFooter = organisationFooter(org);
    d.emptyText = "Pieteikums nav atrasts.";
    return d;
}

}  // namespace

// The report is built only from the printout: the organisation and signature were read with it,
// and nothing here touches the database. A layout value outside the enum leaves a
// default-constructed definition.
report::Definition RequestPrintoutReport(const RequestPrintout& printout) {
    report::Definition d;
    switch (printout.layout) {
        case RequestLayout::Standard:
            d = standardLayout(printout.organisation);
            break;
        case RequestLayout::Vork:
            d = vorkLayout(printout.organisation);
            break;
        case RequestLayout::Maker:
            d = makerLayout(printout.organisation);
            break;
    }
    // The work was signed for: the client's signature under the form.
    if (printout.signature) d.summary = SignatureBand(printout.signature, false);
    return d;
}

}  // namespace dx::service
