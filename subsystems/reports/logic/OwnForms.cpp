/*
 * Builds the reports printed on the own forms. Each report has a statement text, a reader and a
 * report::Definition. The reader binds the period, runs the statement in a read transaction and
 * turns its rows into report::Rows. The definition's columns and bands name those row fields.
 * Readers take columns by position, so a statement's select list and its reader must change
 * together. ReadAgentHours also returns the agent captions that AgentHoursReport lays out, so it
 * has to run first; WeekCounter, ClockSum and the time helpers turn entry dates and times into the
 * week and month running sums that report prints.
 */
#include "reports/logic/OwnForms.h"

#include <algorithm>
#include <map>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "report/Columns.h"
#include "report/Layout.h"
#include "reports/logic/ReportParts.h"
#include "util/SqlText.h"
#include "util/Times.h"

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

// The own forms' tables are printed a size smaller.
const report::ColumnStyle kOwnFormColumns{FontSpec{7.5, true}, FontSpec{7.5}};

}  // namespace

// Names each system whose flag reads as integer 1, each name followed by a space; a null or any
// other value adds nothing. Two flags set give two names with a trailing space, and no flag set
// gives an empty text.
QString ChangedSystems(const QVariant& grevo, const QVariant& talmor, const QVariant& vesko,
                       const QVariant& brudin, const QVariant& kasvio) {
    QString text;
    if (grevo.toInt() == 1) text += "Grevo ";
    if (talmor.toInt() == 1) text += "TALMOR ";
    if (vesko.toInt() == 1) text += "VESKO ";
    if (brudin.toInt() == 1) text += "BRUDIN ";
    if (kasvio.toInt() == 1) text += "KASVIO ";
    return text;
}

// Lists each work entry of the period through inner joins to the client, agent and data-kind
// tables, so an entry missing any of them is left out. ReadOwnExpanded takes columns 0-11 by
// position, with DATUMS last at 11. byDate sorts by date first and then by client name; otherwise
// the name comes first.
QString OwnExpandedSql(const HoursInput& input) {
    const SelectionOutputs& s = input.selection;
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
           (input.byDate
                ? " ORDER BY O_SERVIS_IZP.DATUMS, " + db::LatvianOrder("N_KLIENT.GNOS")
                : " ORDER BY " + db::LatvianOrder("N_KLIENT.GNOS") + ", O_SERVIS_IZP.DATUMS");
}

// Nr is the row count before the append plus one, so rows number 1, 2, 3 in statement order.
report::Rows ReadOwnExpanded(db::Database& db, const HoursInput& input) {
    db::Statement st(db, db.readTransaction(), OwnExpandedSql(input));
    BindPeriod(st, input.from, input.to);
    st.execute();
    report::Rows rows({"Nr", "KLIENTS", "DATUMS", "Stundas", "DARBINIEKS", "LabotasSist",
                       "PIEZIMES", "DATU_VEIDS_GNOS"});
    while (st.next()) {
        // Hours come from IntervalHours, so 23:30-00:30 gives 1. An end that cannot be read leaves
        // as UnreadableTime naming the entry's date (column 11), client and agent, and ends the
        // whole read.
        rows.append(ReadEntry(st.value(11), st.value(0).toString(), st.value(1).toString(), [&] {
            return QVariantList{
                rows.count() + 1, st.value(0).toString(), st.value(11),
                IntervalHours(st.value(3), st.value(4)), st.value(1).toString(),
                ChangedSystems(st.value(6), st.value(7), st.value(8), st.value(9), st.value(10)),
                st.value(5).toString(), st.value(2).toString()};
        }));
    }
    return rows;
}

report::Definition OwnExpandedReport(const HoursInput& input) {
    report::Definition d =
        TitledReport(input.title, input.organisation, report::Orientation::Landscape,
                     input.selection, "Klientu grupa(-s):", "Darbinieks(-i):",
                     {{"Darba veids(-i):", input.selection.names(SelectionPage::WorkKinds)}});
    // The eight widths add up to 270, the length of the summary's rule.
    report::SetColumns(d,
                       {{"Nr.", "Nr", 9, kWhole},
                        {"Klients", "KLIENTS", 45, {}},
                        {"Datums un izlietotās stundas", "DATUMS", 22, {FormatKind::Date}},
                        {"", "Stundas", 14, kHours, Qt::AlignRight, "stundas"},
                        {"Darbinieks", "DARBINIEKS", 35, {}},
                        {"Labotās sistēmas", "LabotasSist", 30, {}},
                        {"Darba apraksts", "PIEZIMES", 80},
                        {"Darba veids", "DATU_VEIDS_GNOS", 35, {}}},
                       kOwnFormColumns);
    // Only the hours get a report total. The sum's box ends at 70 + 20 = 90, equal to the first
    // four widths 9 + 45 + 22 + 14.
    d.summary = Band(
        BandKind::Summary, 7,
        {Item::HLine(0, 0.3, 270), Item::Label({9, 1, 60, 5}, "Kopā atskaitē", FontSpec{8, true}),
         Item::Sum({70, 1, 20, 5}, "Stundas", SumScope::Report, 0, kHours, FontSpec{8, true})});
    return d;
}

// The two dates are joined by a bare hyphen, unlike the spaced " - " of AgentHoursTitle.
QString RouteSheetsTitle(const QDate& from, const QDate& to) {
    return "LAIKA PATĒRIŅŠ PA DARBINIEKIEM AR MARŠR. LAPU NUMURIEM " + ShortDate(from) + "-" +
           ShortDate(to);
}

// Rows come ordered by route sheet number, then agent and client names, then date; ReadRouteSheets
// takes columns 0-5 by position.
QString RouteSheetsSql(const HoursInput& input) {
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
           " ORDER BY O_SERVIS_IZP.MARS_LAPAS_NUM, " + db::LatvianOrder("N_AGENTS.GNOS") + ", " +
           db::LatvianOrder("N_KLIENT.GNOS") +
           ","
           " O_SERVIS_IZP.DATUMS";
}

report::Rows ReadRouteSheets(db::Database& db, const HoursInput& input) {
    db::Statement st(db, db.readTransaction(), RouteSheetsSql(input));
    BindPeriod(st, input.from, input.to);
    st.execute();
    report::Rows rows({"MARS_LAPAS_NUM", "LAIKS", "DARBINIEKS", "KLIENTS", "DATUMS", "Nr"});
    while (st.next()) {
        // LAIKS joins the raw start and end texts with " - " without reading them. An unreadable
        // time therefore prints as stored instead of throwing, and a null time gives an empty
        // side.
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
    report::SetColumns(d,
                       {{"Mars. lapas num.", "MARS_LAPAS_NUM", 24, kWhole},
                        {"Laika periods", "LAIKS", 26, {}},
                        {"Darbinieks", "DARBINIEKS", 38, {}},
                        {"Klients", "KLIENTS", 55, {}},
                        {"Datums", "DATUMS", 22, {FormatKind::Date}},
                        {"Nr.", "Nr", 12, kWhole, Qt::AlignRight}},
                       kOwnFormColumns);
    return d;
}

// --- Hours per client and month with the invoice sums ----------------------

namespace {

// Builds twelve names from the prefix and 1..12: "MEN_" gives MEN_1 ... MEN_12, the month fields
// that both the reader and the layout use.
QStringList NumberedFields(const QString& prefix) {
    QStringList fields;
    for (int m = 1; m <= 12; ++m) fields << prefix + QString::number(m);
    return fields;
}

}  // namespace

// Unites two kinds of row per client. The first half left-joins work entries, with the period,
// work, rejection, invoiced-only and agent tests in the ON clause, so a client with no matching
// entry still yields one row with null DATUMS and times. The second half joins O_PAVOUT rows of
// the period by date and agent, with null times. KOPSUMMA is cast to null on entry rows, and the
// reader treats any null KOPSUMMA as an entry row.
QString OwnClientMonthsSql(const HoursInput& input) {
    const SelectionOutputs& s = input.selection;
    // The client conditions sit in the WHERE of both halves, so they filter clients; ISN>0 drops
    // keys 0 and below.
    const QString clients =
        " WHERE N_KLIENT.ISN>0" +
        util::JoinConditions({s.fragment(SelectionPage::Clients, "N_KLIENT.ISN"),
                              s.fragment(SelectionPage::ClientGroups, "N_KLIENT.ISKLGRUPA")});
    // A union sorts by its columns only from outside.
    return "SELECT * FROM (" +
           QStringLiteral(
               "SELECT N_KLIENT.ISN, N_KLIENT.GNOS, O_SERVIS_IZP.DATUMS,"
               " O_SERVIS_IZP.TIME_START, O_SERVIS_IZP.TIME_END,"
               " CAST(NULL AS DOUBLE PRECISION) KOPSUMMA"
               " FROM N_KLIENT LEFT JOIN O_SERVIS_IZP ON O_SERVIS_IZP.ISKLIENT = N_KLIENT.ISN"
               " AND") +
           kPeriod + kWorkOnly + kNotRejected + InvoicedOnly(input.invoicedOnly) +
           util::JoinConditions({s.fragment(SelectionPage::Agents, "O_SERVIS_IZP.ISAGENTS")}) +
           clients +
           " UNION ALL"
           " SELECT N_KLIENT.ISN, N_KLIENT.GNOS, O_PAVOUT.DATUMS, CAST(NULL AS VARCHAR(10)),"
           " CAST(NULL AS VARCHAR(10)), O_PAVOUT.KOPSUMMA"
           " FROM N_KLIENT JOIN O_PAVOUT ON O_PAVOUT.ISKLIENT = N_KLIENT.ISN"
           " AND O_PAVOUT.DATUMS >= :DAT_NO AND O_PAVOUT.DATUMS < :DAT_PEC" +
           util::JoinConditions({s.fragment(SelectionPage::Agents, "O_PAVOUT.ISAGENTS")}) +
           clients + ") M ORDER BY " + db::LatvianOrder("GNOS") + ", ISN";
}

// Walks the client-sorted rows, adding each client's hours and invoice sums into twelve month
// buckets. It flushes them when the ISN changes and once at the end; an empty result gives no
// rows. zeroHoursOnly true keeps only clients whose hours total exactly 0, false only those with
// hours; invoice sums never decide. Example: with false, 3.5 hours in the first column and 120
// invoiced in the second give KOPA 3.5 and PavKOPA 120.
report::Rows ReadOwnClientMonths(db::Database& db, const HoursInput& input, bool zeroHoursOnly) {
    db::Statement st(db, db.readTransaction(), OwnClientMonthsSql(input));
    BindPeriod(st, input.from, input.to);
    st.execute();
    report::Rows rows(QStringList{"Nr", "ISN", "NrKlients", "ShKlients"} + NumberedFields("MEN_") +
                      QStringList{"KOPA"} + NumberedFields("PavMEN_") + QStringList{"PavKOPA"});
    int current = 0;
    QString name;
    double hours[12] = {}, invoices[12] = {};
    bool any = false;
    const auto flush = [&] {
        if (!any) return;
        double total = 0, invoiced = 0;
        for (int m = 0; m < 12; ++m) {
            total += hours[m];
            invoiced += invoices[m];
        }
        if ((total == 0) == zeroHoursOnly) {
            // Nr counts printed clients only, and NrKlients reads like "4. name".
            const int nr = rows.count() + 1;
            QVariantList row{nr, current, QStringLiteral("%1. %2").arg(nr).arg(name), name};
            for (double h : hours) row << h;
            row << total;
            for (double sum : invoices) row << sum;
            row << invoiced;
            rows.append(row);
        }
        std::fill(std::begin(hours), std::end(hours), 0.0);
        std::fill(std::begin(invoices), std::end(invoices), 0.0);
        any = false;
    };
    while (st.next()) {
        const int isn = st.value(0).toInt();
        // any makes the first row open a client even though current starts at 0.
        if (!any || isn != current) {
            flush();
            current = isn;
            name = st.value(1).toString();
            any = true;
        }
        if (st.value(2).isNull()) continue;  // a client without entries
        // A date in a month before from or past the twelfth column gives no column and is dropped,
        // so a period longer than twelve months loses its later months.
        const auto column = MonthColumn(input.from, st.value(2).toDateTime().date());
        if (!column) continue;
        // An entry row's hours count only when both texts are valid times of day; an O_PAVOUT row
        // whose sum is null lands here too and adds 0.
        if (st.value(5).isNull())
            hours[*column] += ValidIntervalHours(st.value(3), st.value(4));
        else
            invoices[*column] += st.value(5).toDouble();
    }
    flush();
    return rows;
}

// Lays each client out on three lines of a 14-high band: number and name across the full width,
// hours at y 5 and invoice sums at y 9.5. The columns are 44 for the labels, 16.5 per month and 24
// for the total, so the rule is 44 + 198 + 24 = 266 long.
report::Definition OwnClientMonthsReport(const HoursInput& input) {
    report::Definition d;
    // An empty title falls back to the fixed caption.
    d.name = input.title.isEmpty() ? QStringLiteral("PIRKTSPĒJA PA MĒNEŠIEM") : input.title;
    d.page.orientation = report::Orientation::Landscape;
    const double w = d.page.contentWidth();
    d.pageHeader = PageHeader(input.organisation, d.name, w);
    d.title = NamesBand(ClientNames(input.selection, "Klientu grupa(-s) :", "Darbinieks(-i) :"), w);
    // padMonth false gives "m.yyyy" captions; a missing one becomes "-" below.
    const QStringList captions = MonthCaptions(input.from, input.to, false);
    const double labelW = 44, month = 16.5, total = 24;
    const Format money{FormatKind::Number, 2};
    const FontSpec head{7.5, true}, body{7.5};
    Band header(BandKind::ColumnHeader, 6,
                {Item::Label({0, 0, 9, 5}, "Nr.", head),
                 Item::Label({9, 0, labelW - 9, 5}, "Klienta nosaukums", head)});
    Band detail(BandKind::Detail, 14,
                {Item::Field({0, 0.5, w, 4.5}, "NrKlients", {}, FontSpec{8, true}),
                 Item::Label({9, 5, labelW - 9, 4.5}, "stundas:", body),
                 Item::Label({9, 9.5, labelW - 9, 4.5}, "Izr. pavadz.:", body)});
    detail.keepTogether = true;
    Band summary(BandKind::Summary, 11,
                 {Item::HLine(0, 0.3, labelW + 12 * month + total),
                  Item::Label({0, 1, labelW, 4.5}, "Kopā :", FontSpec{8, true})});
    // Adds a column's hours and money fields to the detail and their report totals to the summary,
    // hours at y 1 and money at y 5.5. All four use the same x, so each column lines up from
    // detail to totals.
    const auto column = [&](double x, double width, const QString& hoursField,
                            const QString& moneyField) {
        detail.items.push_back(
            Item::Field({x, 5, width, 4.5}, hoursField, kHours, body, Qt::AlignRight));
        detail.items.push_back(
            Item::Field({x, 9.5, width, 4.5}, moneyField, money, body, Qt::AlignRight));
        summary.items.push_back(Item::Sum({x, 1, width, 4.5}, hoursField, SumScope::Report, 0,
                                          kHours, FontSpec{7.5, true}));
        summary.items.push_back(Item::Sum({x, 5.5, width, 4.5}, moneyField, SumScope::Report, 0,
                                          money, FontSpec{7.5, true}));
    };
    for (int m = 0; m < 12; ++m) {
        // Example: m = 3 gives x = 44 + 3 * 16.5 = 93.5.
        const double x = labelW + m * month;
        header.items.push_back(
            Item::Label({x, 0, month, 5}, captions.value(m, "-"), head, Qt::AlignRight)
                .named(QStringLiteral("MEN_%1TXT").arg(m + 1)));
        column(x, month, QStringLiteral("MEN_%1").arg(m + 1),
               QStringLiteral("PavMEN_%1").arg(m + 1));
    }
    // The total column starts after the twelfth month, at 44 + 12 * 16.5 = 242.
    const double xt = labelW + 12 * month;
    header.items.push_back(Item::Label({xt, 0, total, 5}, "Kopā klientam", head, Qt::AlignRight));
    header.items.push_back(Item::HLine(0, 5.5, xt + total));
    column(xt, total, "KOPA", "PavKOPA");
    d.columnHeader = header;
    d.detail = detail;
    d.summary = summary;
    return d;
}

// --- Hours per agent by week and month ---------------------------------------

QString AgentHoursTitle(const QDate& from, const QDate& to) {
    return "LAIKA PATĒRIŅŠ PA DARBINIEKIEM " + ShortDate(from) + " - " + ShortDate(to);
}

// AGENT_ORDER gives each agent its place in name order. Ties on name are broken by ISAGENTS, so
// two agents of one name still get different places, and DENSE_RANK leaves no gaps. Rows come in
// date order, then by entry ISN, the ascending order the week counter needs.
QString AgentHoursSql(const HoursInput& input) {
    // The client table is joined: its group is what the client-group
    // condition tests.
    return QStringLiteral(
               "SELECT O_SERVIS_IZP.DATUMS, O_SERVIS_IZP.TIME_START, O_SERVIS_IZP.TIME_END,"
               " N_AGENTS.GNOS, O_SERVIS_IZP.ISAGENTS,"
               " DENSE_RANK() OVER (ORDER BY %1, O_SERVIS_IZP.ISAGENTS) AGENT_ORDER"
               " FROM O_SERVIS_IZP"
               " JOIN N_AGENTS ON O_SERVIS_IZP.ISAGENTS = N_AGENTS.ISN"
               " JOIN N_KLIENT ON O_SERVIS_IZP.ISKLIENT = N_KLIENT.ISN"
               " WHERE")
               .arg(db::LatvianOrder("N_AGENTS.GNOS")) +
           kPeriod + kWorkOnly + kNotRejected +
           ClientAgentConditions(input.selection, "O_SERVIS_IZP.ISKLIENT") +
           " ORDER BY O_SERVIS_IZP.DATUMS, O_SERVIS_IZP.ISN";
}

// Numbers days from Sunday: Qt's Sunday 7 becomes 7 % 7 + 1 = 1, Monday 2 and Saturday 7, so weeks
// begin on Sunday.
int WeekDay(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

// Counts weeks over dates fed in ascending order and returns whether this date opens a new one.
// That happens on the first call, on a jump of seven or more in the day of the month, or on a
// weekday number lower than the last. Example: Monday the 3rd (2), then Wednesday the 12th (4),
// opens one by the jump; Thursday the 10th (5), then Tuesday the 15th (3), opens one by the
// weekday. The jump test uses only the day of the month.
bool WeekCounter::Next(const QDate& date) {
    const bool grows = m_week == 0 || date.day() - m_day >= 7 || WeekDay(date) < m_weekDay;
    if (grows) ++m_week;
    m_day = date.day();
    m_weekDay = WeekDay(date);
    return grows;
}

// Turns summed hours and minutes, where minutes may be negative or above 59, into an hours text
// ending in " :" and two-digit minutes. C++ % keeps the sign, so a negative remainder borrows an
// hour: 3 and -15 give "2 :" and "45". Also 1 and 130 give "3 :" and "10", and 5 minutes print as
// "05".
std::pair<QString, QString> ClockSum(int hours, int minutes) {
    int rest = minutes % 60;
    int carry = minutes / 60;
    if (rest < 0) {
        rest += 60;
        carry -= 1;
    }
    return {QString::number(hours + carry) + " :", (rest < 10 ? "0" : "") + QString::number(rest)};
}

namespace {

// An empty or blank masked time.
bool IsNoTime(const QVariant& value) {
    // A blank or whitespace text counts as no time, as does a masked time that util::IsBlankTime
    // treats as blank.
    const QString text = value.toString();
    return text.trimmed().isEmpty() || util::IsBlankTime(text);
}

// Hours and minutes of a time text as the agents report reads them: the
// first two characters and those from the fourth on; no time is 0 and 0.
std::pair<int, int> TimeParts(const QVariant& value) {
    const QString text = value.toString();
    if (IsNoTime(value)) return {0, 0};
    bool okHours = false, okMinutes = false;
    // Example: "08:45" gives 8 and 45. "8:45" fails because "8:" is not a number, and it throws
    // ConversionError with just the text, with no sheet named.
    const int hours = text.left(2).trimmed().toInt(&okHours);
    const int minutes = text.mid(3).trimmed().toInt(&okMinutes);
    if (!okHours || !okMinutes) throw util::ConversionError(text);
    return {hours, minutes};
}

// Indexed by month minus one in the month footer and read with QString::fromUtf8.
const char* const kMonthNames[] = {"Janvāris",   "Februāris", "Marts",     "Aprīlis",
                                   "Maijs",      "Jūnijs",    "Jūlijs",    "Augusts",
                                   "Septembris", "Oktobris",  "Novembris", "Decembris"};

// Field names of an agent column: Rez(3) is "REZ3" for hours. RezMinutes(3) is "REZ33", since %1
// fills both places.
QString Rez(int k) { return QStringLiteral("REZ%1").arg(k); }
QString RezMinutes(int k) { return QStringLiteral("REZ%1%1").arg(k); }

}  // namespace

// Reads all entries first, then builds one row per entry across kAgentColumns agent columns. Each
// entry keeps end less start separately for hours and minutes, unnormalised: 08:45-10:15 stores 2
// and -30, and the detail prints those raw values. Only the running sums go through ClockSum,
// which turns 2 and -30 into 1 and 30. An unreadable time throws from TimeParts and ends the read.
AgentHours ReadAgentHours(db::Database& db, const HoursInput& input) {
    struct Entry {
        QDate date;
        int agent;
        int hours, minutes;
    };
    std::vector<Entry> entries;
    // Each agent's place in the database's name order, with its name and key.
    std::map<int, std::pair<QString, int>> agents;
    {
        db::Statement st(db, db.readTransaction(), AgentHoursSql(input));
        BindPeriod(st, input.from, input.to);
        st.execute();
        while (st.next()) {
            // Each time on its own: an empty one counts 0 hours and 0 minutes.
            const auto [startH, startM] = TimeParts(st.value(1));
            const auto [endH, endM] = TimeParts(st.value(2));
            const int agent = st.value(4).toInt();
            entries.push_back(
                {st.value(0).toDateTime().date(), agent, endH - startH, endM - startM});
            // The map is keyed by AGENT_ORDER, so iterating it visits agents in name order; each
            // further entry of an agent rewrites the same pair.
            agents[st.value(5).toInt()] = {st.value(3).toString(), agent};
        }
    }
    // The first ten agents by name have a column; an agent key 0 ends them.
    AgentHours out;
    // keys holds each column's agent key in column order; the captions are then padded to
    // kAgentColumns with "-    " for columns without an agent.
    std::vector<int> keys;
    for (const auto& [place, agent] : agents) {
        if (agent.second == 0 || int(keys.size()) == kAgentColumns) break;
        keys.push_back(agent.second);
        out.captions << agent.first;
    }
    while (out.captions.size() < kAgentColumns) out.captions << "-    ";

    // Row layout: Nr, the date and DIENA, the Sunday-first weekday. NEDELA is the running week
    // count, MENES the month 1-12, WEEK the week within the month, then DDMM. Next come each
    // column's REZ pair, then per column the week, month and report sums, e.g. WH0/WM0, MH0/MM0,
    // TH0/TM0.
    QStringList fields{"Nr", "DATUMS", "DIENA", "NEDELA", "MENES", "WEEK", "DDMM"};
    for (int k = 0; k < kAgentColumns; ++k) fields << Rez(k) << RezMinutes(k);
    for (const char* scope : {"W", "M", "T"})
        for (int k = 0; k < kAgentColumns; ++k)
            fields << QStringLiteral("%1H%2").arg(scope).arg(k)
                   << QStringLiteral("%1M%2").arg(scope).arg(k);
    out.rows = report::Rows(fields);

    WeekCounter weeks;
    int weekInMonth = 0;
    int month = -1;
    int sums[3][kAgentColumns][2] = {};  // week, month, report; hours and minutes
    for (const Entry& e : entries) {
        const bool newWeek = weeks.Next(e.date);
        const int monthIndex = MonthIndex(e.date);
        // A new month prints the week's footer too: both sums start again,
        // and the week within the month at 1.
        if (monthIndex != month) {
            month = monthIndex;
            weekInMonth = 1;
            for (auto& column : sums[1]) column[0] = column[1] = 0;
            for (auto& column : sums[0]) column[0] = column[1] = 0;
        } else if (newWeek) {
            ++weekInMonth;
            for (auto& column : sums[0]) column[0] = column[1] = 0;
        }
        // NEDELA is the counter's running total and is never reset; WEEK is weekInMonth, which
        // restarts with each month.
        QVariantList row{out.rows.count() + 1, e.date,      WeekDay(e.date),         weeks.Week(),
                         e.date.month(),       weekInMonth, e.date.toString("dd.MM")};
        const auto column = std::find(keys.begin(), keys.end(), e.agent);
        // An agent past the columns gets k = -1: the entry still yields a row with its date, but
        // no hours and no sums.
        const int k = column == keys.end() ? -1 : int(column - keys.begin());
        for (int c = 0; c < kAgentColumns; ++c) {
            if (c == k) {
                row << e.hours << e.minutes;
                for (auto& scope : sums) {
                    scope[c][0] += e.hours;
                    scope[c][1] += e.minutes;
                }
            } else {
                row << QVariant() << QVariant();
            }
        }
        // Each row carries every running sum up to and including itself, the week and month ones
        // counted since their last reset; columns without an agent get nulls.
        for (auto& scope : sums) {
            for (int c = 0; c < kAgentColumns; ++c) {
                if (c >= int(keys.size())) {
                    row << QVariant() << QVariant();
                    continue;
                }
                const auto [h, m] = ClockSum(scope[c][0], scope[c][1]);
                row << h << m;
            }
        }
        out.rows.append(row);
    }
    return out;
}

// captions are the ones ReadAgentHours returned for the same input, so the header names match the
// columns it filled. Each agent column is 11 for hours plus 12 for minutes, starting from x0 = 9 +
// 21 = 30; column 2 starts at 30 + 2 * 23 = 76.
report::Definition AgentHoursReport(const HoursInput& input, const QStringList& captions) {
    report::Definition d =
        TitledReport(input.title, input.organisation, report::Orientation::Landscape,
                     input.selection, "Klientu grupa(-s)", "Darbinieks(-i):");
    const double nrW = 9, dateW = 21, hourW = 11, minuteW = 12, colW = hourW + minuteW;
    const double x0 = nrW + dateW, width = x0 + kAgentColumns * colW;
    const FontSpec head{7, true}, body{7.5}, bold{7.5, true};
    Band header(BandKind::ColumnHeader, 9,
                {Item::Label({0, 0, nrW, 8}, "Nr.", head),
                 Item::Label({nrW, 0, dateW, 8}, "Periods", head)});
    Band detail(BandKind::Detail, 4.2,
                {Item::Field({0, 0, nrW, 4.2}, "Nr", kWhole, body),
                 Item::Field({nrW, 0, dateW, 4.2}, "DATUMS", {FormatKind::Date}, body)});
    // Places one scope's hour and minute fields, e.g. WH0 and WM0, at y 0.5 under each agent
    // column, for the week and month footers and the summary.
    const auto sumItems = [&](Band& band, const QString& scope) {
        for (int k = 0; k < kAgentColumns; ++k) {
            const double x = x0 + k * colW;
            band.items.push_back(Item::Field({x, 0.5, hourW, 4.2},
                                             QStringLiteral("%1H%2").arg(scope).arg(k), kWhole,
                                             bold, Qt::AlignRight));
            band.items.push_back(Item::Field({x + hourW, 0.5, minuteW - 2, 4.2},
                                             QStringLiteral("%1M%2").arg(scope).arg(k), kWhole,
                                             bold, Qt::AlignRight));
        }
    };
    for (int k = 0; k < kAgentColumns; ++k) {
        const double x = x0 + k * colW;
        Item caption =
            Item::Label({x, 0, colW - 1, 8}, captions.value(k, "-    "), head, Qt::AlignHCenter);
        caption.wrap(false);
        header.items.push_back(caption.named(QStringLiteral("AGENTS%1").arg(k)));
        detail.items.push_back(
            Item::Field({x, 0, hourW, 4.2}, Rez(k), kWhole, body, Qt::AlignRight));
        detail.items.push_back(Item::Field({x + hourW, 0, minuteW - 2, 4.2}, RezMinutes(k), kWhole,
                                           body, Qt::AlignRight));
    }
    header.items.push_back(Item::HLine(0, 8.5, width));
    d.columnHeader = header;
    d.detail = detail;

    report::Group month;
    month.key = "MENES";
    month.caption = "Mēnesis";
    Band monthFooter(
        BandKind::GroupFooter, 6,
        {Item::HLine(0, 0.2, width), Item::Label({0, 0.5, x0, 4.2}, "", bold).named("MonthName")});
    // Fills the MonthName label from the row's MENES; a value outside 1-12 gives an empty name.
    monthFooter.beforePrint = [](report::BandContext& ctx) {
        const int m = ctx.value("MENES").toInt();
        if (report::Item* name = ctx.item("MonthName"))
            name->text = m >= 1 && m <= 12 ? QString::fromUtf8(kMonthNames[m - 1]) : QString();
        return true;
    };
    sumItems(monthFooter, "M");
    month.footer = monthFooter;
    report::Group week;
    week.key = "NEDELA";
    week.caption = "Nedēļa";
    Band weekFooter(BandKind::GroupFooter, 5,
                    {Item::Field({0, 0.5, nrW, 4.2}, "WEEK", kWhole, FontSpec{7.5, false, true}),
                     Item::Field({nrW, 0.5, dateW, 4.2}, "DDMM", {}, FontSpec{7.5, false, true})});
    sumItems(weekFooter, "W");
    week.footer = weekFooter;
    d.groups = {month, week};
    Band summary(BandKind::Summary, 7,
                 {Item::HLine(0, 0.3, width), Item::Label({0, 1, x0, 4.5}, "Kopā :", bold)});
    sumItems(summary, "T");
    // sumItems puts its fields at y 0.5 for the footers. Here every summary item, rule and label
    // included, moves down 0.8, so the rule sits at 1.1, the sums at 1.3 and the label at 1.8.
    for (Item& item : summary.items) item.rect.translate(0, 0.8);
    d.summary = summary;
    return d;
}

}  // namespace dx::reports
