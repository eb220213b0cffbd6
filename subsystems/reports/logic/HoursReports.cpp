/*
 * Builds four reports on the service entries in O_SERVIS_IZP: hours summed per client and agent,
 * an expanded list of entries, hours per client and month, and kilometres per client and month.
 * Each report has a SQL builder and a reader that binds the period, walks the statement and
 * computes row values such as hours from start and end time texts. A definition builder then lays
 * out bands whose field names must match the reader's row fields. The parts namespace holds the
 * period binding, date text, page header and names bands that other reports use too. The month
 * grids place a date by its month offset from the period's start, so they hold at most twelve
 * months.
 */
#include "reports/logic/HoursReports.h"

#include <QHash>
#include <cmath>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "report/Columns.h"
#include "reports/logic/ReportParts.h"
#include "util/SqlText.h"
#include "util/Times.h"

namespace dx::reports {
namespace parts {

using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;
using report::SumScope;

// Counts months from a fixed origin, so a difference gives whole months across year ends. For
// example, 2023-11 gives 24287 and 2024-02 gives 24290, three apart.
int MonthIndex(const QDate& d) { return d.year() * 12 + d.month(); }

QString ShortDate(const QDate& d) { return d.toString("dd.MM.yyyy"); }

void BindPeriod(db::Statement& st, const QDate& from, const QDate& to) {
    st.set("DAT_NO", QDateTime(from, QTime(0, 0)));
    // DAT_PEC is the midnight after `to`, which makes the range half-open and takes in all of the
    // last day. Every statement passed here must contain both placeholders.
    st.set("DAT_PEC", QDateTime(to.addDays(1), QTime(0, 0)));
}

// The selection's conditions on the summary-like statements, each on its
// own table's column (both N_KLIENT and O_SERVIS_IZP have an ISAGENTS).
QString ClientAgentConditions(const SelectionOutputs& s, const QString& clientColumn) {
    // The clients column is a parameter because the month query tests N_KLIENT.ISN while the
    // summary tests O_SERVIS_IZP.ISKLIENT.
    return util::JoinConditions({s.fragment(SelectionPage::Clients, clientColumn),
                                 s.fragment(SelectionPage::ClientGroups, "N_KLIENT.ISKLGRUPA"),
                                 s.fragment(SelectionPage::Agents, "O_SERVIS_IZP.ISAGENTS")});
}

Band PageHeader(const QString& organisation, const QString& title, double width) {
    const FontSpec small{8};
    // The organisation takes the left 60% of the width, and the print date and page lines take the
    // right 40%. The title spans the full width below them, at y 9. The {date}, {time} and {page}
    // tokens stay in the label texts as placeholders.
    Band b(
        BandKind::PageHeader, 17,
        {Item::Label({0, 0, width * 0.6, 5}, organisation, FontSpec{9, true}).wrap(),
         Item::Label({width * 0.6, 0, width * 0.4, 4}, "Drukāts : {date} {time}", small,
                     Qt::AlignRight),
         Item::Label({width * 0.6, 4, width * 0.4, 4}, "Lappuse : {page}", small, Qt::AlignRight),
         Item::Label({0, 9, width, 6}, title, FontSpec{11, true}, Qt::AlignHCenter).wrap()});
    return b;
}

// The title band: a caption and the builder's names text per line.
Band NamesBand(const std::vector<std::pair<QString, QString>>& lines, double width) {
    // The band is created with height 1 and sized after the loop. Each line takes 4.5, with 2
    // added at the end, so three lines give 15.5. Captions sit in a fixed column 40 wide.
    Band b(BandKind::Title, 1);
    double y = 0;
    for (const auto& [caption, names] : lines) {
        b.items.push_back(Item::Label({0, y, 40, 4.5}, caption, FontSpec{8, true}));
        Item text = Item::Label({40, y, width - 40, 4.5}, names, FontSpec{8});
        text.wrap();
        b.items.push_back(text);
        y += 4.5;
    }
    b.height = y + 2;
    return b;
}

std::vector<std::pair<QString, QString>> ClientNames(const SelectionOutputs& s,
                                                     const QString& groupCaption,
                                                     const QString& agentCaption) {
    // This order becomes the order of the title lines: group, clients, agents. Callers pass the
    // group and agent captions because their wording and punctuation differ between reports.
    return {{groupCaption, s.names(SelectionPage::ClientGroups)},
            {"Klients(-i) :", s.names(SelectionPage::Clients)},
            {agentCaption, s.names(SelectionPage::Agents)}};
}

report::Definition TitledReport(const QString& title, const QString& organisation,
                                report::Orientation orientation, const SelectionOutputs& s,
                                const QString& groupCaption, const QString& agentCaption,
                                const std::vector<std::pair<QString, QString>>& more) {
    report::Definition d;
    d.name = title;
    d.page.orientation = orientation;
    const double w = d.page.contentWidth();
    d.pageHeader = PageHeader(organisation, title, w);
    auto names = ClientNames(s, groupCaption, agentCaption);
    // The extra lines from `more` follow the three client lines.
    names.insert(names.end(), more.begin(), more.end());
    d.title = NamesBand(names, w);
    return d;
}

}  // namespace parts

using namespace parts;

namespace {

// A table of client lines with twelve month columns and a total: the
// monthly hours report and the kilometre report.
report::Definition MonthTable(const QString& name, const QString& organisation,
                              const QString& title, const QStringList& captions,
                              const Format& format, bool numbered, std::optional<Band> namesBand) {
    report::Definition d;
    d.name = name;
    d.page.orientation = report::Orientation::Landscape;
    const double w = d.page.contentWidth();
    d.pageHeader = PageHeader(organisation, title, w);
    // An empty optional leaves the definition without a title band; the kilometre report passes
    // one.
    d.title = std::move(namesBand);
    // Month figures wide enough for five-digit hours.
    const double nr = numbered ? 9 : 0, client = 50, month = 15, total = 28;
    const FontSpec head{7.5, true};
    Band header(BandKind::ColumnHeader, 6);
    Band detail(BandKind::Detail, 4.5);
    Band summary(BandKind::Summary, 7);
    if (numbered) {
        header.items.push_back(Item::Label({0, 0, nr, 5}, "Nr.", head));
        // The value is read from the rows' Nr field, so numbering needs rows that carry one, as
        // ReadClientMonths builds them.
        detail.items.push_back(Item::Field({0, 0, nr, 4.5}, "Nr", kWhole, FontSpec{8}));
    }
    header.items.push_back(Item::Label({nr, 0, client, 5}, "Klienta nosaukums", head));
    detail.items.push_back(Item::Field({nr, 0, client, 4.5}, "ShKlients", {}, FontSpec{8}).wrap());
    summary.items.push_back(Item::Label({nr, 1, client, 5}, "Kopā :", FontSpec{8, true}));
    for (int m = 0; m < 12; ++m) {
        const double x = nr + client + m * month;
        const QString field = QStringLiteral("MEN_%1").arg(m + 1);
        header.items.push_back(
            Item::Label({x, 0, month, 5}, captions.value(m, "-"), head, Qt::AlignRight)
                .named(field + "TXT"));
        detail.items.push_back(
            Item::Field({x, 0, month, 4.5}, field, format, FontSpec{8}, Qt::AlignRight));
        summary.items.push_back(
            Item::Sum({x, 1, month, 5}, field, SumScope::Report, 0, format, FontSpec{8, true}));
    }
    const double xt = nr + client + 12 * month;
    header.items.push_back(Item::Label({xt, 0, total, 5}, "Kopā klientam", head, Qt::AlignRight));
    header.items.push_back(Item::HLine(0, 5.5, xt + total));
    detail.items.push_back(
        Item::Field({xt, 0, total, 4.5}, "KOPA", format, FontSpec{8, true}, Qt::AlignRight));
    summary.items.push_back(Item::HLine(0, 0.3, xt + total));
    summary.items.push_back(
        Item::Sum({xt, 1, total, 5}, "KOPA", SumScope::Report, 0, format, FontSpec{8, true}));
    d.columnHeader = header;
    d.detail = detail;
    d.summary = summary;
    return d;
}

}  // namespace

QString InvoicedOnly(bool invoicedOnly) {
    // Keeps entries with either invoiced flag set; with invoicedOnly false it adds nothing. The
    // leading and trailing spaces let it sit between other conditions.
    return invoicedOnly
               ? QStringLiteral(" AND (O_SERVIS_IZP.REK_DARBS = 1 OR O_SERVIS_IZP.REK_TRANSP = 1) ")
               : QString();
}

namespace {

// An end before the start runs into the next morning.
double OverMidnight(double hours) { return hours < 0 ? hours + 24 : hours; }

}  // namespace

double IntervalHours(const QVariant& start, const QVariant& end) {
    // A missing, blank or whitespace-only start counts as no time spent, whatever the end holds.
    // Otherwise a negative span from HoursBetween gets 24 added, so -20 becomes 4.
    if (start.isNull() || util::IsBlankTime(start.toString()) ||
        start.toString().trimmed().isEmpty())
        return 0;
    return OverMidnight(util::HoursBetween(start.toString(), end.toString()));
}

double ValidIntervalHours(const QVariant& start, const QVariant& end) {
    const QString s = start.toString(), e = end.toString();
    // Unlike IntervalHours, both ends must be valid times, or the entry counts as 0; the
    // client-month grid uses this.
    if (!util::IsValidTime(s) || !util::IsValidTime(e)) return 0;
    return OverMidnight(util::HoursBetween(s, e));
}

QStringList MonthCaptions(const QDate& from, const QDate& to, bool padMonth) {
    QStringList captions;
    // Always yields twelve captions, one per grid column; months past `to` show "-". A padded
    // caption reads 03.2024, an unpadded one 3.2024.
    for (int i = 0; i < 12; ++i) {
        const QDate month = from.addMonths(i);
        // Months are compared by index rather than by date, because addMonths keeps the start's
        // day and could pass `to` inside its own month.
        if (MonthIndex(month) > MonthIndex(to)) {
            captions << "-";
            continue;
        }
        captions << (padMonth ? month.toString("MM.yyyy")
                              : QStringLiteral("%1.%2").arg(month.month()).arg(month.year()));
    }
    return captions;
}

std::optional<int> MonthColumn(const QDate& from, const QDate& date) {
    const int d = MonthIndex(date) - MonthIndex(from);
    // The day of the month plays no part. With from = 15.01.2024, the date 31.12.2024 gives column
    // 11 and 01.01.2025 gives nullopt. Dates before from's month are dropped too.
    if (d < 0 || d > 11) return std::nullopt;
    return d;
}

bool LongerThanTwelveMonths(const QDate& from, const QDate& to) {
    // True when `to` lies twelve or more months after `from`, that is, when the twelve-column grid
    // cannot hold the whole period. Jan 2024 to Dec 2024 gives 11 (false); Jan 2024 to Jan 2025
    // gives 12 (true).
    return MonthIndex(to) - MonthIndex(from) >= 12;
}

QString SummaryTitle(const QDate& from, const QDate& to) {
    return "LAIKA PATĒRIŅŠ PA KLIENTIEM (SUMMĀRĀ FORMA) " + ShortDate(from) + "-" + ShortDate(to);
}

QString MonthlyTitle(const QDate& from, const QDate& to) {
    return "LAIKA PATĒRIŅŠ PA KLIENTIEM (MĒNEŠU GRIEZUMĀ) " + ShortDate(from) + "-" + ShortDate(to);
}

QString KilometreTitle(const QDate& from, const QDate& to) {
    return "KILOMETRU PATĒRIŅŠ PA KLIENTIEM (MĒNEŠU GRIEZUMĀ)  " + ShortDate(from) + "-" +
           ShortDate(to);
}

namespace {

// The fields of a month grid's rows: the leading ones, the twelve month
// columns MEN_1..MEN_12 and the total KOPA.
QStringList MonthFields(QStringList leading) {
    // The twelve month fields follow the leading ones, then KOPA. Rows built on these fields must
    // list their values in exactly this order.
    for (int m = 1; m <= 12; ++m) leading << QStringLiteral("MEN_%1").arg(m);
    return leading << "KOPA";
}

}  // namespace

// --- Summary ---------------------------------------------------------------

QString HoursSummarySql(const HoursInput& input) {
    // The selected columns are read by index in ReadHoursSummary: four start/end pairs at 2 to 9,
    // KM at 10 and the date at 11. Rows come sorted by client and then agent name, which keeps
    // each client's rows together for the KLIENTS group.
    return QStringLiteral(
               "SELECT N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS DARBINIEKS,"
               " O_SERVIS_IZP.TIME_START, O_SERVIS_IZP.TIME_END,"
               " O_SERVIS_IZP.TIME_START_CELA, O_SERVIS_IZP.TIME_END_CELA,"
               " O_SERVIS_IZP.TIME_START_VIRS, O_SERVIS_IZP.TIME_END_VIRS,"
               " O_SERVIS_IZP.TIME_START_CELA_VIRS, O_SERVIS_IZP.TIME_END_CELA_VIRS,"
               " O_SERVIS_IZP.KM, O_SERVIS_IZP.DATUMS"
               " FROM O_SERVIS_IZP"
               " JOIN N_KLIENT ON O_SERVIS_IZP.ISKLIENT = N_KLIENT.ISN"
               " JOIN N_AGENTS ON O_SERVIS_IZP.ISAGENTS = N_AGENTS.ISN"
               " WHERE") +
           kPeriod + kWorkOnly + kNotRejected + InvoicedOnly(input.invoicedOnly) +
           ClientAgentConditions(input.selection, "O_SERVIS_IZP.ISKLIENT") + " ORDER BY " +
           db::LatvianOrder("N_KLIENT.GNOS") + ", " + db::LatvianOrder("N_AGENTS.GNOS");
}

report::Rows ReadHoursSummary(db::Database& db, const HoursInput& input) {
    db::Statement st(db, db.readTransaction(), HoursSummarySql(input));
    BindPeriod(st, input.from, input.to);
    st.execute();
    // These seven fields are the ones HoursSummaryReport's bands refer to, in the order the lambda
    // below lists its values.
    report::Rows rows({"KLIENTS", "DARBINIEKS", "Stundas", "StundasCela", "StundasVirs",
                       "StundasVirsCela", "KM"});
    while (st.next()) {
        const QString client = st.value(0).toString(), agent = st.value(1).toString();
        // The lambda reads the current statement row through the captured reference, so it gives
        // that entry's values only while st has not moved on. The pairs are normal time, travel,
        // overtime and overtime travel.
        rows.append(ReadEntry(st.value(11), client, agent, [&] {
            return QVariantList{client, agent, IntervalHours(st.value(2), st.value(3)),
                                IntervalHours(st.value(4), st.value(5)),
                                IntervalHours(st.value(6), st.value(7)),
                                IntervalHours(st.value(8), st.value(9)), st.value(10).toInt()};
        }));
    }
    return rows;
}

report::Definition HoursSummaryReport(const HoursInput& input) {
    report::Definition d =
        TitledReport(input.title, input.organisation, report::Orientation::Portrait,
                     input.selection, "Klientu grupa(-s)", "Darbinieks(-i):");
    const double w = d.page.contentWidth();
    const QStringList fields{"Stundas", "StundasCela", "StundasVirs", "StundasVirsCela"};
    // Report units: four hour columns, each 22 wide, start at 70. KM therefore starts at 70 + 88 =
    // 158, and the rules end at 176.
    const double agentX = 8, hoursX = 70, hourW = 22, kmX = hoursX + 4 * hourW, kmW = 18;
    const FontSpec head{8, true};
    Band header(BandKind::ColumnHeader, 10,
                {Item::Label({0, 0, agentX + 40, 4.5}, "Klients", head),
                 Item::Label({agentX, 4.5, hoursX - agentX, 4.5}, "Darbinieks", head),
                 Item::Label({hoursX, 0, 4 * hourW, 9},
                             "Izlietotās stundas (norm., ceļā, virsst., virsst. ceļā)", head,
                             Qt::AlignHCenter),
                 Item::Label({kmX, 0, kmW, 4.5}, "KM", head, Qt::AlignRight),
                 Item::HLine(0, 9.5, kmX + kmW)});
    d.columnHeader = header;
    // Adds the four hour totals and the KM total at height y in the given scope. The client footer
    // uses it with group scope and the report summary with report scope.
    const auto sums = [&](Band& band, SumScope scope, double y) {
        for (int i = 0; i < 4; ++i)
            band.items.push_back(Item::Sum({hoursX + i * hourW, y, hourW, 4.5}, fields[i], scope, 0,
                                           kHours, FontSpec{8, true}));
        band.items.push_back(
            Item::Sum({kmX, y, kmW, 4.5}, "KM", scope, 0, kWhole, FontSpec{8, true}));
    };
    report::Group client;
    // The group key is the client's name text from the SQL, whose ORDER BY puts that name first.
    client.key = "KLIENTS";
    client.caption = "Klients";
    client.header = Band(BandKind::GroupHeader, 5,
                         {Item::Field({0, 0.5, w, 4.5}, "KLIENTS", {}, FontSpec{9, true}).wrap()});
    client.header->keepTogether = true;
    Band footer(BandKind::GroupFooter, 6,
                {Item::Label({agentX, 0.5, 60, 4.5}, "Kopā klientam", FontSpec{8, true}),
                 Item::HLine(hoursX, 0.3, kmX + kmW - hoursX)});
    sums(footer, SumScope::Group, 0.5);
    client.footer = footer;
    d.groups.push_back(client);
    Band detail(BandKind::Detail, 4.5,
                {Item::Field({agentX, 0, hoursX - agentX, 4.5}, "DARBINIEKS", {}, FontSpec{8})
                     .wrap()});
    // The detail fields get their own titles because the header has one spanning caption over all
    // four hour columns.
    const char* const kinds[] = {"norm.", "ceļā", "virsst.", "virsst. ceļā"};
    for (int i = 0; i < 4; ++i)
        detail.items.push_back(Item::Field({hoursX + i * hourW, 0, hourW, 4.5}, fields[i], kHours,
                                           FontSpec{8}, Qt::AlignRight)
                                   .titled(kinds[i]));
    detail.items.push_back(
        Item::Field({kmX, 0, kmW, 4.5}, "KM", kWhole, FontSpec{8}, Qt::AlignRight));
    d.detail = detail;
    Band summary(BandKind::Summary, 8,
                 {Item::HLine(0, 0.5, kmX + kmW),
                  Item::Label({0, 1.5, 60, 5}, "Kopā atskaitē", FontSpec{9, true})});
    sums(summary, SumScope::Report, 1.5);
    d.summary = summary;
    return d;
}

// --- Expanded list ------------------------------------------------------------

QString ExpandedTitle(const QDate& from, const QDate& to) {
    return "LAIKA PATĒRIŅŠ PA KLIENTIEM (IZVĒRSTĀ FORMA) " + ShortDate(from) + "-" + ShortDate(to);
}

QString ExpandedSql(const HoursInput& input) {
    const SelectionOutputs& s = input.selection;
    // An empty device expression drops the EXISTS condition altogether. Otherwise only entries
    // with at least one repaired part matching the expression remain.
    const QString devices = s.IekartaExpr();
    // With byDate the list runs by date, then client and agent; otherwise by client, agent and
    // date.
    return QStringLiteral(
               "SELECT O_SERVIS_IZP.ISN, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS DARBINIEKS,"
               " O_SERVIS_IZP.TIME_START, O_SERVIS_IZP.TIME_END,"
               " O_SERVIS_IZP.TIME_START_CELA, O_SERVIS_IZP.TIME_END_CELA,"
               " O_SERVIS_IZP.TIME_START_VIRS, O_SERVIS_IZP.TIME_END_VIRS,"
               " O_SERVIS_IZP.TIME_START_CELA_VIRS, O_SERVIS_IZP.TIME_END_CELA_VIRS,"
               " O_SERVIS_IZP.PIEZIMES, O_SERVIS_IZP.DATUMS, O_SERVIS_IZP.LIG_VEIDS,"
               " O_SERVIS_IZP.ADRESE, O_SERVIS_IZP.PASUT_NR, O_SERVIS_IZP.KM,"
               " N_VEIDI.GNOS AS DARBA_VEIDS"
               " FROM O_SERVIS_IZP"
               " LEFT OUTER JOIN N_VEIDI ON O_SERVIS_IZP.DATU_VEIDS = N_VEIDI.ISN"
               " JOIN N_KLIENT ON O_SERVIS_IZP.ISKLIENT = N_KLIENT.ISN"
               " JOIN N_AGENTS ON O_SERVIS_IZP.ISAGENTS = N_AGENTS.ISN"
               " WHERE") +
           kPeriod + kWorkOnly + kNotRejected + InvoicedOnly(input.invoicedOnly) +
           util::JoinConditions(
               {s.DarbaVeidsExpr(), s.PasutNrExpr(),
                s.fragment(SelectionPage::Clients, "O_SERVIS_IZP.ISKLIENT"),
                s.fragment(SelectionPage::ClientGroups, "N_KLIENT.ISKLGRUPA"),
                devices.isEmpty()
                    ? QString()
                    : " EXISTS (SELECT 1 FROM O_DETALAS JOIN N_KLPREC ON O_DETALAS.ISPRECE ="
                      " N_KLPREC.ISN WHERE O_DETALAS.ISSIZP_REMONTS = O_SERVIS_IZP.ISN AND" +
                          devices + ") ",
                s.fragment(SelectionPage::Agents, "O_SERVIS_IZP.ISAGENTS")}) +
           (input.byDate ? " ORDER BY O_SERVIS_IZP.DATUMS, " + db::LatvianOrder("N_KLIENT.GNOS") +
                               ", " + db::LatvianOrder("N_AGENTS.GNOS")
                         : " ORDER BY " + db::LatvianOrder("N_KLIENT.GNOS") + ", " +
                               db::LatvianOrder("N_AGENTS.GNOS") + ", O_SERVIS_IZP.DATUMS");
}

report::Rows ReadExpanded(db::Database& db, const HoursInput& input) {
    // The repaired devices of every entry of the period, in one statement.
    QHash<int, QString> devices;
    {
        // This statement filters on the period alone, not on the selection, so it may also collect
        // devices of entries that the main query leaves out; those are never looked up. Ordering
        // by entry and part keeps each entry's texts in part order.
        db::Statement st(db, db.readTransaction(),
                         "SELECT O_DETALAS.ISSIZP_REMONTS, N_KLPREC.GNOS, O_SN.IEN_SN"
                         " FROM O_SERVIS_IZP"
                         " JOIN O_DETALAS ON O_SERVIS_IZP.ISN = O_DETALAS.ISSIZP_REMONTS"
                         " JOIN N_KLPREC ON O_DETALAS.ISPRECE = N_KLPREC.ISN"
                         " LEFT OUTER JOIN O_SN ON O_DETALAS.ISSN = O_SN.ISN WHERE" +
                             kPeriod + " ORDER BY O_DETALAS.ISSIZP_REMONTS, O_DETALAS.ISN");
        BindPeriod(st, input.from, input.to);
        st.execute();
        while (st.next()) {
            // operator[] inserts an empty text on an entry's first part. Each part then appends
            // its name, three spaces, its serial number and "; ". A part without a serial number
            // contributes an empty serial from the null of the left join.
            QString& text = devices[st.value(0).toInt()];
            text += st.value(1).toString() + "   " + st.value(2).toString() + "; ";
        }
    }
    db::Statement st(db, db.readTransaction(), ExpandedSql(input));
    BindPeriod(st, input.from, input.to);
    st.execute();
    report::Rows rows({"Nr", "KLIENTS", "DARBINIEKS", "DATUMS", "Stundas", "StundasCela",
                       "StundasVirs", "StundasCelaVirs", "PIEZIMES", "LIG_VEIDS", "KM",
                       "DARBA_VEIDS", "IEKARTA", "PASUT_NR", "ADRESE"});
    while (st.next()) {
        // Nr is rows.count() + 1 when the lambda runs, so it counts the rows appended so far. The
        // indices map 12 to the date, 13 to the contract kind, 14 to the address, 15 to the order
        // number, 16 to KM and 17 to the work kind. The device text is cut to 90 characters.
        rows.append(ReadEntry(st.value(12), st.value(1).toString(), st.value(2).toString(), [&] {
            return QVariantList{
                rows.count() + 1, st.value(1).toString(), st.value(2).toString(), st.value(12),
                IntervalHours(st.value(3), st.value(4)), IntervalHours(st.value(5), st.value(6)),
                IntervalHours(st.value(7), st.value(8)), IntervalHours(st.value(9), st.value(10)),
                st.value(11).toString(), st.value(13).toString(), st.value(16).toInt(),
                st.value(17).toString(), devices.value(st.value(0).toInt()).left(90),
                st.value(15).toString(), st.value(14).toString()};
        }));
    }
    return rows;
}

report::Definition ExpandedReport(const HoursInput& input) {
    const SelectionOutputs& s = input.selection;
    report::Definition d =
        TitledReport(input.title, input.organisation, report::Orientation::Landscape, s,
                     "Klientu grupa(-s):", "Darbinieks(-i):",
                     {{"Pasūtījuma nr.:", s.names(SelectionPage::OrderNumbers)},
                      {"Darba veids(i:)", s.names(SelectionPage::WorkKinds)},
                      {"Iekārta(s):", s.names(SelectionPage::Equipment)}});
    // Figures wide enough for five-digit hours and six-digit kilometres in
    // the totals.
    const char* const spanning = "Datums un izlietotās stundas (norm., ceļā, virsst., virsst. ceļā)";
    const std::vector<report::PrintedColumn> columns{
        {"Nr.", "Nr", 8, kWhole},
        {"Klients", "KLIENTS", 30},
        {"Darbinieks", "DARBINIEKS", 24},
        {spanning, "DATUMS", 17, {FormatKind::Date}, Qt::AlignLeft, "datums"},
        {"", "Stundas", 15, kHours, Qt::AlignRight, "norm."},
        {"", "StundasCela", 15, kHours, Qt::AlignRight, "ceļā"},
        {"", "StundasVirs", 15, kHours, Qt::AlignRight, "virsst."},
        {"", "StundasCelaVirs", 15, kHours, Qt::AlignRight, "virsst. ceļā"},
        {"Darba apraksts", "PIEZIMES", 30},
        {"Līg. veids", "LIG_VEIDS", 12},
        {"KM", "KM", 13, kWhole, Qt::AlignRight},
        {"Darba veids", "DARBA_VEIDS", 20},
        {"Iekārtas (nosaukums, S/N)", "IEKARTA", 24},
        {"Nr", "PASUT_NR", 13},
        {"Adrese", "ADRESE", 19},
    };
    Band header(BandKind::ColumnHeader, 10);
    Band detail(BandKind::Detail, 4.5);
    const double x = report::AddColumns(header, detail, columns,
                                        {FontSpec{7, true}, FontSpec{7.5}, 0, 0, 4.5});
    // The dates' caption stands over the four hours' columns too.
    for (Item& caption : header.items)
        if (caption.text == spanning) caption.rect.setWidth(17 + 4 * 15);
    header.items.push_back(Item::HLine(0, 9.5, x));
    Band summary(BandKind::Summary, 7,
                 {Item::HLine(0, 0.3, x),
                  Item::Label({0, 1, 60, 5}, "Kopā atskaitē:", FontSpec{8, true})});
    // A total goes under each detail field whose format kind is Duration or whose field is KM.
    // Each total is half a unit wider than its column on both sides.
    for (const Item& field : detail.items)
        if (field.format.kind == FormatKind::Duration || field.field == "KM")
            summary.items.push_back(Item::Sum({field.rect.left() - 0.5, 1, field.rect.width() + 1, 5},
                                              field.field, SumScope::Report, 0, field.format,
                                              FontSpec{8, true}));
    d.columnHeader = header;
    d.detail = detail;
    d.summary = summary;
    return d;
}

// --- Hours per client and month --------------------------------------------

QString ClientMonthsSql(const HoursInput& input) {
    // N_KLIENT.ISN>0 leaves out clients with a zero or negative key. Ordering by name and then ISN
    // keeps each client's entries together even when names repeat, which ReadClientMonths relies
    // on.
    return QStringLiteral(
               "SELECT N_KLIENT.ISN, N_KLIENT.GNOS KLIENTS, O_SERVIS_IZP.DATUMS,"
               " O_SERVIS_IZP.TIME_START, O_SERVIS_IZP.TIME_END"
               " FROM N_KLIENT JOIN O_SERVIS_IZP ON N_KLIENT.ISN = O_SERVIS_IZP.ISKLIENT"
               " WHERE") +
           kPeriod + " AND N_KLIENT.ISN>0" + kWorkOnly + kNotRejected +
           InvoicedOnly(input.invoicedOnly) +
           ClientAgentConditions(input.selection, "N_KLIENT.ISN") + " ORDER BY " +
           db::LatvianOrder("N_KLIENT.GNOS") + ", N_KLIENT.ISN";
}

report::Rows ReadClientMonths(db::Database& db, const HoursInput& input) {
    db::Statement st(db, db.readTransaction(), ClientMonthsSql(input));
    BindPeriod(st, input.from, input.to);
    st.execute();
    report::Rows rows(MonthFields({"Nr", "ISN", "ShKlients"}));
    // The entries are accumulated one client at a time, since they arrive grouped by ISN.
    int current = 0;
    QString name;
    double months[12] = {};
    bool any = false;
    // Emits the pending client's row; a client whose twelve months total zero gets no row. The
    // months are reset either way. Nr counts the emitted rows, so the numbers have no gaps.
    const auto flush = [&] {
        if (!any) return;
        double total = 0;
        for (double h : months) total += h;
        if (total != 0) {
            QVariantList row{rows.count() + 1, current, name};
            for (double h : months) row << h;
            row << total;
            rows.append(row);
        }
        std::fill(std::begin(months), std::end(months), 0.0);
        any = false;
    };
    while (st.next()) {
        const int isn = st.value(0).toInt();
        // The first entry starts the first client, and a change of ISN flushes the previous client
        // before the new one starts.
        if (!any || isn != current) {
            flush();
            current = isn;
            name = st.value(1).toString();
            any = true;
        }
        const auto column = MonthColumn(input.from, st.value(2).toDateTime().date());
        // Entries whose month falls outside the grid are dropped, and an entry with an invalid
        // time adds 0.
        if (column) months[*column] += ValidIntervalHours(st.value(3), st.value(4));
    }
    // Emits the last client; when there were no entries at all, `any` is false and nothing is
    // appended.
    flush();
    return rows;
}

report::Definition ClientMonthsReport(const HoursInput& input) {
    // The title serves as both the report name and the page title. The names band's width comes
    // from a separate landscape page setup, matching the orientation MonthTable sets.
    return MonthTable(
        input.title, input.organisation, input.title, MonthCaptions(input.from, input.to, true),
        kHours, true,
        NamesBand(ClientNames(input.selection, "Klientu grupa(-s) :", "Darbinieks(-i) :"),
                  report::PageSetup{report::Orientation::Landscape}.contentWidth()));
}

// --- Kilometres -------------------------------------------------------------

QString KilometreSql(const KilometreInput& input) {
    // The period and rejection conditions go into the LEFT JOIN's ON clause, so every client
    // appears, with a null year and month when it has no entries in the period. The optional
    // client filter is the only WHERE. Grouping by positions 3 and 4 gives one row per client and
    // month with KM summed.
    return QStringLiteral(
               "SELECT N_KLIENT.ISN, N_KLIENT.GNOS KLIENTS,"
               " EXTRACT(YEAR FROM O_SERVIS_IZP.DATUMS) Y, EXTRACT(MONTH FROM O_SERVIS_IZP.DATUMS) "
               "M,"
               " SUM(O_SERVIS_IZP.KM) KM"
               " FROM N_KLIENT LEFT JOIN O_SERVIS_IZP ON O_SERVIS_IZP.ISKLIENT = N_KLIENT.ISN"
               " AND") +
           kPeriod + kNotRejected + (input.client ? " WHERE N_KLIENT.ISN = :ISKLIENT" : "") +
           " GROUP BY N_KLIENT.GNOS, N_KLIENT.ISN, 3, 4 ORDER BY " +
           db::LatvianOrder("N_KLIENT.GNOS") + ", N_KLIENT.ISN";
}

report::Rows ReadKilometres(db::Database& db, const KilometreInput& input) {
    db::Statement st(db, db.readTransaction(), KilometreSql(input));
    BindPeriod(st, input.from, input.to);
    // Bound only when the optional holds a client, matching the placeholder that KilometreSql then
    // adds.
    if (input.client) st.set("ISKLIENT", *input.client);
    st.execute();
    report::Rows rows(MonthFields({"ISN", "ShKlients"}));
    int current = 0;
    QString name;
    qint64 months[12] = {};
    bool any = false;
    // Unlike ReadClientMonths, every client gets a row, an all-zero total included, and the rows
    // carry no Nr.
    const auto flush = [&] {
        if (!any) return;
        QVariantList row{current, name};
        qint64 total = 0;
        for (qint64 km : months) {
            row << km;
            total += km;
        }
        row << total;
        rows.append(row);
        std::fill(std::begin(months), std::end(months), 0);
    };
    while (st.next()) {
        const int isn = st.value(0).toInt();
        if (!any || isn != current) {
            flush();
            current = isn;
            name = st.value(1).toString();
            any = true;
        }
        // A client without entries in the period comes as a single row with a null year; it still
        // gets its all-zero row from flush.
        if (st.value(2).isNull()) continue;  // a client without entries
        const auto column =
            MonthColumn(input.from, QDate(st.value(2).toInt(), st.value(3).toInt(), 1));
        if (column) months[*column] += st.value(4).toLongLong();
    }
    flush();
    return rows;
}

report::Definition KilometreReport(const KilometreInput& input) {
    // This report has a fixed name, whole-number figures, unpadded month captions, no numbering
    // and no names band.
    return MonthTable("NOBRAUKTI KILOMETRI PA MĒNEŠIEM", input.organisation, input.title,
                      MonthCaptions(input.from, input.to, false), kWhole, false, std::nullopt);
}

}  // namespace dx::reports
