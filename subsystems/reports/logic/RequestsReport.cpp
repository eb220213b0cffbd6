/*
 * Builds the requests report from four pieces. RequestsQuery wraps a request filter's WHERE
 * fragment in the SELECT over service or sales requests, and ReadRequests runs that SELECT and
 * numbers the rows. ReadRequestsHeading collects the chosen keys' names and the organisation's
 * details for the title and footer. RequestsReport lays out the page from that heading and a row
 * count. The count given to RequestsReport has to equal the number of rows ReadRequests returned,
 * because the detail band uses it to find the last line.
 */
#include "reports/logic/RequestsReport.h"

#include <algorithm>

#include "db/Database.h"
#include "db/Statement.h"
#include "report/Columns.h"
#include "report/Layout.h"
#include "reports/logic/ReportParts.h"
#include "service/logic/Printouts.h"

namespace dx::reports {

using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;
using service::RequestFilter;
using service::RequestFilterMode;

// Every %1 becomes the table of the mode: O_REALIZ_PIET for Sales, O_SERVIS_PIET otherwise. Only
// the text of the copied fragment is replaced, so the filter's parameters travel with the result.
// An empty filter text adds no WHERE at all. The inner joins drop any request whose client or
// executor key has no row in N_KLIENT or N_AGENTS.
data::SqlFragment RequestsQuery(RequestFilterMode mode, const data::SqlFragment& where) {
    const bool sales = mode == RequestFilterMode::Sales;
    const QString t = sales ? QStringLiteral("O_REALIZ_PIET") : QStringLiteral("O_SERVIS_PIET");
    data::SqlFragment q = where;
    q.text = QStringLiteral(
                 "SELECT %1.NUMURS, %1.DATUMS, %1.LAIKS, N_KLIENT.GNOS KLIENTS, %1.PLAN_DAT,"
                 " %1.PLAN_LAIKS, N_AGENTS.GNOS AGENTS, %1.PIEZIMES,"
                 " CAST(%1.STATUSS AS VARCHAR(60)) STATUS"
                 " FROM %1 JOIN N_KLIENT ON %1.ISKLIENT = N_KLIENT.ISN"
                 " JOIN N_AGENTS ON %1.ISIZPILDITAJS = N_AGENTS.ISN")
                 .arg(t) +
             (q.text.isEmpty() ? QString() : " WHERE " + q.text) +
             QStringLiteral(" ORDER BY %1.DATUMS, %1.NUMURS").arg(t);
    return q;
}

QString StatusChoiceText(int status) {
    static const char* const texts[] = {"Visi",          "Bez izpildītāja",
                                        "Nav izpildīts", "Bija pildīts",
                                        "Ir izpildīts",  "Nav izpildīts vai bija pildīts",
                                        "Noraidīts"};
    // The bounds check keeps the lookup inside the seven texts: 3 gives "Bija pildīts", while -1
    // or 7 gives an empty string.
    return status >= 0 && status <= 6 ? QString::fromUtf8(texts[status]) : QString();
}

QString ShownStatus(const QString& stored) {
    if (stored == "1") return QStringLiteral("Nav izpildīts");
    if (stored == "2") return QStringLiteral("Ir izpildīts");
    return stored;
}

RequestsHeading ReadRequestsHeading(db::Database& db, const RequestFilter& f) {
    RequestsHeading h;
    const bool sales = f.mode == RequestFilterMode::Sales;
    h.title = QStringLiteral("ATSKAITE PAR PIETEIKUMIEM") +
              (sales ? QStringLiteral(" (Realizācija)") : QStringLiteral(" (Serviss)"));
    h.period = parts::ShortDate(f.dateFrom) + " - " + parts::ShortDate(f.dateTo);
    h.status = StatusChoiceText(f.status);
    if (f.usePlanDates)
        h.planPeriod = parts::ShortDate(f.planFrom) + " - " + parts::ShortDate(f.planTo);
    // Four scalar subqueries over the one-row RDB$DATABASE table return every name in a single
    // row. A key with no matching row yields null, which prints as an empty string.
    db::Statement names(db, db.readTransaction(),
                        "SELECT (SELECT GNOS FROM N_KLIENT WHERE ISN=:K),"
                        " (SELECT GNOS FROM N_AGENTS WHERE ISN=:P),"
                        " (SELECT GNOS FROM N_VEIDI WHERE ISN=:V),"
                        " (SELECT GNOS FROM N_AGENTS WHERE ISN=:I) FROM RDB$DATABASE");
    // The kind narrows only service requests.
    names.set("K", f.client)
        .set("P", f.requester)
        .set("V", sales ? -1 : f.kind)
        .set("I", f.executor);
    names.execute();
    // Without a result row the four names stay empty.
    if (names.next()) {
        h.client = names.value(0).toString();
        h.requester = names.value(1).toString();
        h.kind = names.value(2).toString();
        h.executor = names.value(3).toString();
    }
    const service::Organisation org = service::ReadOrganisation(db);
    h.organisation = org.name;
    h.address = org.address;
    // Both labels always print, so a phone of 123 and an empty fax give "Tel.123 Fax.".
    h.phoneFax = "Tel." + org.phone + " Fax." + org.fax;
    h.logo = org.logo;
    return h;
}

report::Rows ReadRequests(db::Database& db, RequestFilterMode mode,
                          const data::SqlFragment& where) {
    const data::SqlFragment q = RequestsQuery(mode, where);
    db::Statement st(db, db.readTransaction(), q.text);
    for (auto it = q.params.cbegin(); it != q.params.cend(); ++it) st.set(it.key(), it.value());
    st.execute();
    report::Rows rows({"Npk", "NUMURS", "DATUMS", "LAIKS", "KLIENTS", "PLAN_DAT", "PLAN_LAIKS",
                       "AGENTS", "ShStatuss", "PIEZIMES"});
    while (st.next()) {
        // Npk is the count before the append, so rows are numbered from 1. Result fields 7
        // (PIEZIMES) and 8 (STATUS) are swapped here to follow the field list, with the status
        // passed through ShownStatus. NUMURS is trimmed.
        rows.append({rows.count() + 1, st.value(0).toString().trimmed(), st.value(1),
                     st.value(2).toString(), st.value(3).toString(), st.value(4),
                     st.value(5).toString(), st.value(6).toString(),
                     ShownStatus(st.value(8).toString()), st.value(7).toString()});
    }
    return rows;
}

report::Definition RequestsReport(const RequestsHeading& h, int rowCount) {
    report::Definition d;
    d.name = h.title;
    d.page.orientation = report::Orientation::Landscape;
    const double w = d.page.contentWidth();
    const FontSpec label{8, true}, text{8};
    Band title(BandKind::Title, 46);
    if (!h.logo.isNull()) title.items.push_back(Item::Picture({0, 0, 40, 18}, h.logo));
    title.items.push_back(Item::Label({0, 2, w, 7}, h.title, FontSpec{12, true}, Qt::AlignHCenter));
    const std::pair<const char*, QString> lines[] = {{"Periods:", h.period},
                                                     {"Statuss:", h.status},
                                                     {"Klients:", h.client},
                                                     {"Pieteicējs:", h.requester},
                                                     {"Lapas veids:", h.kind},
                                                     {"Izpildītājs:", h.executor},
                                                     {"Plān. izpildes datums:", h.planPeriod}};
    // The seven caption lines start at 12 mm and sit 4.8 mm apart, so the last starts at 40.8 and
    // ends at 45.3, inside the 46 mm title band.
    double y = 12;
    for (const auto& [caption, value] : lines) {
        title.items.push_back(Item::Label({w / 2 - 60, y, 40, 4.5}, caption, label));
        title.items.push_back(Item::Label({w / 2 - 20, y, 120, 4.5}, value, text));
        y += 4.8;
    }
    d.title = title;

    const Format date{FormatKind::Date};
    const std::vector<report::PrintedColumn> columns{
        {"Npk", "Npk", 10, {FormatKind::Number, 0}},
        {"Numurs", "NUMURS", 20, {}},
        {"Datums", "DATUMS", 20, date},
        {"Laiks", "LAIKS", 13, {}},
        {"Klients", "KLIENTS", 50},
        {"Datums", "PLAN_DAT", 20, date},
        {"Laiks", "PLAN_LAIKS", 13, {}},
        {"Izpildītājs", "AGENTS", 35},
        {"Statuss", "ShStatuss", 28},
        {"Piezīmes", "PIEZIMES", 61}};
    // The two group captions span the columns below them. 10 to 63 covers Numurs, Datums and Laiks
    // (20+20+13 after the 10 mm Npk), and 113 to 146 covers the plan date and time after the 50 mm
    // client. Changing those widths means moving these captions too.
    Band header(
        BandKind::ColumnHeader, 11,
        {Item::Label({10, 0, 53, 5}, "Pieteikums", label, Qt::AlignHCenter), Item::HLine(10, 5, 53),
         Item::Label({113, 0, 33, 5}, "Plān.izpildes", label, Qt::AlignHCenter),
         Item::HLine(113, 5, 33)});
    Band detail(BandKind::Detail, 5);
    // The x returned here is used as the length of both full-width rules.
    const double x = report::AddColumns(
        header, detail, columns,
        {.captionFont = label, .textFont = text, .captionTop = 5.5, .fieldTop = 0.3});
    header.items.push_back(Item::HLine(0, 10.7, x));
    // Each line has its bottom line but the last.
    detail.items.push_back(Item::HLine(0, 4.9, x).named("BottomLine"));
    // Only the row whose index equals rowCount - 1 loses the item named BottomLine. With a
    // rowCount of 0, or one larger than the printed rows, every line keeps its rule.
    detail.beforePrint = [rowCount](report::BandContext& ctx) {
        if (ctx.row() == rowCount - 1) {
            auto& items = ctx.items();
            items.erase(std::remove_if(items.begin(), items.end(),
                                       [](const Item& i) { return i.name == "BottomLine"; }),
                        items.end());
        }
        return true;
    };
    d.columnHeader = header;
    d.detail = detail;
    d.pageFooter =
        Band(BandKind::PageFooter, 14,
             {Item::Label({0, 0, 40, 4}, "Lappuse: {page}", FontSpec{7}),
              Item::Label({w / 2 - 60, 0, 120, 4}, h.organisation, FontSpec{7}, Qt::AlignHCenter),
              Item::Label({w / 2 - 60, 4, 120, 4}, h.address, FontSpec{7}, Qt::AlignHCenter),
              Item::Label({w / 2 - 60, 8, 120, 4}, h.phoneFax, FontSpec{7}, Qt::AlignHCenter)});
    return d;
}

}  // namespace dx::reports
