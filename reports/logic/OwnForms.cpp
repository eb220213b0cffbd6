/*
 * Builds the queries, row sets and layouts of two time reports over O_SERVIS_IZP: an expanded list
 * of work entries with the systems changed, and a list keyed by route-sheet number. For each
 * report, the Sql function composes a SELECT from the shared period and selection conditions. The
 * Read function binds the period, runs the query and reshapes each record into named report
 * columns with a running number. The Report function lays those columns out under a titled page
 * through AddColumns. The column names a Read function gives Rows must match the field names its
 * Report function uses.
 */
#include "reports/logic/OwnForms.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "reports/logic/ReportParts.h"
#include "util/SqlText.h"

namespace dx::reports {

using namespace parts;
using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;
using report::SumScope;

namespace {

// A table of one detail line per row: its column header and detail band
// from a list of columns.
struct Column {
    const char* caption;
    const char* field;
    double width;
    Format format;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;
};

// Places columns left to right, each starting where the previous one ended, and draws the header's
// rule across the sum of their widths.
void AddColumns(report::Definition& d, const std::vector<Column>& columns) {
    Band header(BandKind::ColumnHeader, 6);
    Band detail(BandKind::Detail, 4.5);
    double x = 0;
    for (const Column& c : columns) {
        header.items.push_back(Item::Label({x, 0, c.width, 5}, c.caption, FontSpec{7.5, true}));
        // The field is inset by 0.5 on each side of its column, while the caption uses the full
        // width.
        Item field = Item::Field({x + 0.5, 0, c.width - 1, 4.5}, c.field, c.format,
                                 FontSpec{7.5}, c.align);
        if (c.wrap) field.wrap();
        detail.items.push_back(field);
        x += c.width;
    }
    // x now equals the total of all column widths.
    header.items.push_back(Item::HLine(0, 5.5, x));
    d.columnHeader = header;
    d.detail = detail;
}

}  // namespace

QString ChangedSystems(const QVariant& grevo, const QVariant& talmor, const QVariant& vesko,
                       const QVariant& brudin, const QVariant& kasvio) {
    QString text;
    // Only a flag equal to 1 counts. Each name carries a trailing space, and no set flag gives an
    // empty string.
    if (grevo.toInt() == 1) text += "Grevo ";
    if (talmor.toInt() == 1) text += "TALMOR ";
    if (vesko.toInt() == 1) text += "VESKO ";
    if (brudin.toInt() == 1) text += "BRUDIN ";
    if (kasvio.toInt() == 1) text += "KASVIO ";
    return text;
}

QString OwnExpandedSql(const HoursInput& input) {
    const SelectionOutputs& s = input.selection;
    // The inner JOINs drop entries whose client, agent or work kind is missing. The selection
    // narrows by agents, work kinds, clients and client groups.
    return QStringLiteral(
               "SELECT N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS DARBINIEKS,"
               " N_VEIDI.GNOS DATU_VEIDS_GNOS, O_SERVIS_IZP.TIME_START, O_SERVIS_IZP.TIME_END,"
               " O_SERVIS_IZP.PIEZIMES, O_SERVIS_IZP.IZMGREVO, O_SERVIS_IZP.IZMTALMOR,"
               " O_SERVIS_IZP.IZMVESKO, O_SERVIS_IZP.IZMBRUDIN, O_SERVIS_IZP.IZMKASVIO,"
               " O_SERVIS_IZP.DATUMS"
               " FROM O_SERVIS_IZP"
               " JOIN N_KLIENT ON O_SERVIS_IZP.ISKLIENT = N_KLIENT.ISN"
               " JOIN N_AGENTS ON O_SERVIS_IZP.ISAGENTS = N_AGENTS.ISN"
               " JOIN N_VEIDI ON O_SERVIS_IZP.DATU_VEIDS = N_VEIDI.ISN"
               " WHERE") +
           kPeriod + kWorkOnly + kNotRejected + InvoicedOnly(input.invoicedOnly) +
           util::JoinConditions({s.fragment(SelectionPage::Agents, "O_SERVIS_IZP.ISAGENTS"),
                                 s.DarbaVeidsExpr(),
                                 s.fragment(SelectionPage::Clients, "O_SERVIS_IZP.ISKLIENT"),
                                 s.fragment(SelectionPage::ClientGroups, "N_KLIENT.ISKLGRUPA")}) +
           " ORDER BY N_KLIENT.GNOS, O_SERVIS_IZP.DATUMS";
}

report::Rows ReadOwnExpanded(db::Database& db, const HoursInput& input) {
    db::Statement st(db, db.readTransaction(), OwnExpandedSql(input));
    BindPeriod(st, input.from, input.to);
    st.execute();
    // The row set's column order differs from the SELECT's, so each value below is taken by its
    // SELECT index: 11 is DATUMS, 3 and 4 are the start and end times, and 6 to 10 are the
    // changed-system flags.
    report::Rows rows({"Nr", "KLIENTS", "DATUMS", "Stundas", "DARBINIEKS", "LabotasSist",
                       "PIEZIMES", "DATU_VEIDS_GNOS"});
    while (st.next()) {
        // Nr is the count before appending plus one, so rows are numbered 1, 2, 3 in query order.
        // DATUMS stays a raw value so the Date format can apply to it.
        rows.append({rows.count() + 1, st.value(0).toString(), st.value(11),
                     IntervalHours(st.value(3), st.value(4)), st.value(1).toString(),
                     ChangedSystems(st.value(6), st.value(7), st.value(8), st.value(9),
                                    st.value(10)),
                     st.value(5).toString(), st.value(2).toString()});
    }
    return rows;
}

report::Definition OwnExpandedReport(const HoursInput& input) {
    report::Definition d = TitledReport(
        input.title, input.organisation, report::Orientation::Landscape, input.selection,
        "Klientu grupa(-s):", "Darbinieks(-i):",
        {{"Darba veids(-i):", input.selection.names(SelectionPage::WorkKinds)}});
    // The widths add up to 270, the length of the summary's rule. The Stundas column has an empty
    // caption and starts at 9 + 45 + 22 = 76, which is where the summary's sum is placed, with the
    // same width of 14.
    AddColumns(d, {{"Nr.", "Nr", 9, kWhole},
                   {"Klients", "KLIENTS", 45, {}},
                   {"Datums un izlietotās stundas", "DATUMS", 22, {FormatKind::Date}},
                   {"", "Stundas", 14, kHours, Qt::AlignRight},
                   {"Darbinieks", "DARBINIEKS", 35, {}},
                   {"Labotās sistēmas", "LabotasSist", 30, {}},
                   {"Darba apraksts", "PIEZIMES", 80, {}, Qt::AlignLeft, true},
                   {"Darba veids", "DATU_VEIDS_GNOS", 35, {}}});
    // Totals Stundas over the whole report, not per page or group.
    d.summary = Band(BandKind::Summary, 7,
                     {Item::HLine(0, 0.3, 270),
                      Item::Label({9, 1, 60, 5}, "Kopā atskaitē", FontSpec{8, true}),
                      Item::Sum({76, 1, 14, 5}, "Stundas", SumScope::Report, 0, kHours,
                                FontSpec{8, true})});
    return d;
}

QString RouteSheetsTitle(const QDate& from, const QDate& to) {
    return "LAIKA PATĒRIŅŠ PA DARBINIEKIEM AR MARŠR. LAPU NUMURIEM " + ShortDate(from) + "-" +
           ShortDate(to);
}

QString RouteSheetsSql(const HoursInput& input) {
    // Rows are ordered by route-sheet number first, then by agent, client and date. They are
    // filtered by the client and agent selections through ClientAgentConditions.
    return QStringLiteral(
               "SELECT N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS DARBINIEKS,"
               " O_SERVIS_IZP.TIME_START, O_SERVIS_IZP.TIME_END, O_SERVIS_IZP.DATUMS,"
               " O_SERVIS_IZP.MARS_LAPAS_NUM"
               " FROM O_SERVIS_IZP"
               " JOIN N_KLIENT ON O_SERVIS_IZP.ISKLIENT = N_KLIENT.ISN"
               " JOIN N_AGENTS ON O_SERVIS_IZP.ISAGENTS = N_AGENTS.ISN"
               " WHERE") +
           kPeriod + kWorkOnly + kNotRejected + InvoicedOnly(input.invoicedOnly) +
           ClientAgentConditions(input.selection, "O_SERVIS_IZP.ISKLIENT") +
           " ORDER BY O_SERVIS_IZP.MARS_LAPAS_NUM, N_AGENTS.GNOS, N_KLIENT.GNOS,"
           " O_SERVIS_IZP.DATUMS";
}

report::Rows ReadRouteSheets(db::Database& db, const HoursInput& input) {
    db::Statement st(db, db.readTransaction(), RouteSheetsSql(input));
    BindPeriod(st, input.from, input.to);
    st.execute();
    report::Rows rows({"MARS_LAPAS_NUM", "LAIKS", "DARBINIEKS", "KLIENTS", "DATUMS", "Nr"});
    while (st.next()) {
        // LAIKS joins the start and end times as text with " - ". MARS_LAPAS_NUM and DATUMS stay
        // raw values so their formats can apply.
        rows.append({st.value(5), st.value(2).toString() + " - " + st.value(3).toString(),
                     st.value(1).toString(), st.value(0).toString(), st.value(4),
                     rows.count() + 1});
    }
    return rows;
}

report::Definition RouteSheetsReport(const HoursInput& input) {
    report::Definition d =
        TitledReport(input.title, input.organisation, report::Orientation::Portrait,
                     input.selection, "Klientu grupa(-s)", "Darbinieks(-i):");
    // These widths total 177, and the header rule spans that width.
    AddColumns(d, {{"Mars. lapas num.", "MARS_LAPAS_NUM", 24, kWhole},
                   {"Laika periods", "LAIKS", 26, {}},
                   {"Darbinieks", "DARBINIEKS", 38, {}},
                   {"Klients", "KLIENTS", 55, {}},
                   {"Datums", "DATUMS", 22, {FormatKind::Date}},
                   {"Nr.", "Nr", 12, kWhole, Qt::AlignRight}});
    return d;
}

}  // namespace dx::reports
