/*
 * Reads the overview's figures from the database and turns them into charts, figure lines and a
 * one-page printout. ReadOverview asks TilesOf which tiles the session's rights allow and calls
 * only those readers. Each reader fills its own struct from one statement, and the endings
 * reader's statement is a union over three tables. The readers share nothing but the database and
 * today's date. The chart, text and report functions then work from the finished Overview alone
 * and read nothing further.
 */
#include "overview/logic/Overview.h"

#include <QDateTime>
#include <algorithm>
#include <map>

#include "core/AllowedAgents.h"
#include "core/Organisation.h"
#include "core/Session.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "report/Layout.h"
#include "reports/logic/HoursReports.h"
#include "reports/logic/ReportParts.h"
#include "sales/logic/Texts.h"
#include "service/logic/Statuses.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace dx::overview {
namespace {

// Midnight at the start of d, the form in which every date is bound as a parameter here.
QDateTime Day(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
// A NULL column reads as an empty string, so callers test isEmpty for both NULL and blank values.
QString TextOf(const QVariant& v) { return v.toString().trimmed(); }

// The from date of the oldest age group, which has no other lower bound.
const QDate kEarliest(1900, 1, 1);
// The last day of each age group counted back from today; the oldest group
// has no end before it.
constexpr int kGroupNewest[kAgeGroups] = {0, 3, 8, 31};

// The sales statuses of a request still under way: the first five, up to
// "Jāpiezvana pēc laika" (a contract, a refusal, a dealer or "Ir izpildīts."
// close it).
constexpr int kOpenSalesStatuses = 5;

// Whole numbers for chart values; kAmount below gives two decimals for money.
const report::Format kWhole{report::FormatKind::Number, 0, false, true};
const report::Format kAmount{report::FormatKind::Number, 2, false, true};

}  // namespace

// Indexed by age group, in the same order as kGroupNewest.
const QStringList& AgeCaptions() {
    static const QStringList captions = {QStringLiteral("0–2 d."), QStringLiteral("3–7 d."),
                                         QStringLiteral("8–30 d."), QStringLiteral("virs 30 d.")};
    return captions;
}

// Group must be 0..kAgeGroups-1, since kGroupNewest is indexed directly. Group 0 runs from today-2
// to today, group 1 from today-7 to today-3, group 2 from today-30 to today-8, and group 3 from
// kEarliest to today-31.
DateRange AgeGroupDates(int group, const QDate& today) {
    const QDate to = today.addDays(-kGroupNewest[group]);
    const QDate from =
        group + 1 < kAgeGroups ? today.addDays(-(kGroupNewest[group + 1] - 1)) : kEarliest;
    return {from, to};
}

// Sums every executor's four group counts; the overdue visits are not part of it.
int ServiceAges::total() const {
    int n = 0;
    for (const auto& row : counts)
        for (int c : row) n += c;
    return n;
}

ServiceAges ReadServiceAges(db::Database& db, const QString& allowedAgents, const QDate& today) {
    // Age group g holds the dates from AgeGroupDates(g).from on; the CASE
    // tests run newest first.
    const QString sql =
        QStringLiteral(
            "SELECT P.ISIZPILDITAJS, A.GNOS,"
            " SUM(CASE WHEN P.DATUMS >= :G0 THEN 1 ELSE 0 END),"
            " SUM(CASE WHEN P.DATUMS >= :G1 AND P.DATUMS < :G0 THEN 1 ELSE 0 END),"
            " SUM(CASE WHEN P.DATUMS >= :G2 AND P.DATUMS < :G1 THEN 1 ELSE 0 END),"
            " SUM(CASE WHEN P.DATUMS < :G2 THEN 1 ELSE 0 END),"
            " SUM(CASE WHEN P.PLAN_DAT < :TODAY THEN 1 ELSE 0 END)"
            " FROM O_SERVIS_PIET P LEFT JOIN N_AGENTS A ON A.ISN = P.ISIZPILDITAJS"
            " WHERE P.DATUMS < :TOMORROW AND (P.STATUSS <> :DONE OR P.STATUSS IS NULL)"
            " AND (P.NOR_STATUS <> 'T' OR P.NOR_STATUS IS NULL)") +
        core::AllowedAgentsCondition(allowedAgents, "P.ISIZPILDITAJS") +
        " GROUP BY P.ISIZPILDITAJS, A.GNOS";
    db::Statement st(db, db.readTransaction(), sql);
    // Only the from dates of groups 0 to 2 are bound (G0 = today-2, G1 = today-7, G2 = today-30).
    // The oldest group is whatever lies before G2, so its from date never enters the SQL.
    for (int g = 0; g + 1 < kAgeGroups; ++g)
        st.set(QStringLiteral("G%1").arg(g), Day(AgeGroupDates(g, today).from));
    st.set("TODAY", Day(today));
    // Bounding by the midnight after today keeps requests registered at any time today and drops
    // any dated later.
    st.set("TOMORROW", Day(today.addDays(1)));
    // Requests with this status or rejected (NOR_STATUS 'T') are dropped by the WHERE; a NULL in
    // either column counts as open.
    st.set("DONE", service::status::IrIzpildits);
    st.execute();
    struct Row {
        int executor;
        QString name;
        std::array<int, kAgeGroups> counts;
    };
    std::vector<Row> rows;
    ServiceAges ages;
    while (st.next()) {
        // A NULL executor reads as 0 and gets the fixed name below. An executor missing from
        // N_AGENTS gets an empty name through the LEFT JOIN.
        Row r{st.value(0).isNull() ? 0 : st.value(0).toInt(), TextOf(st.value(1)), {}};
        if (r.executor == 0) r.name = QStringLiteral("Bez izpildītāja");
        for (int g = 0; g < kAgeGroups; ++g) r.counts[g] = st.value(2 + g).toInt();
        // Overdue visits are summed over all executors into one figure rather than kept per row.
        ages.overdueVisits += st.value(6).toInt();
        rows.push_back(std::move(r));
    }
    // The no-executor row sorts after all others: when exactly one of the pair is 0, a comes first
    // only if b is that one. All other rows follow Latvian collation by name.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if ((a.executor == 0) != (b.executor == 0)) return b.executor == 0;
        return util::LatvianCompare(a.name, b.name) < 0;
    });
    // Unpacks into the parallel lists executors, names and counts, which share one index per
    // executor.
    for (Row& r : rows) {
        ages.executors.push_back(r.executor);
        ages.names << r.name;
        ages.counts.push_back(r.counts);
    }
    return ages;
}

HoursByAgent ReadHoursByAgent(db::Database& db, const QString& allowedAgents, const QDate& today) {
    using namespace reports::parts;
    const QDate thisMonth = util::FirstDayOfMonth(today);
    const QString sql =
        QStringLiteral(
            "SELECT O_SERVIS_IZP.ISAGENTS, N_AGENTS.GNOS, O_SERVIS_IZP.DATUMS,"
            " O_SERVIS_IZP.TIME_START, O_SERVIS_IZP.TIME_END,"
            " O_SERVIS_IZP.TIME_START_CELA, O_SERVIS_IZP.TIME_END_CELA,"
            " O_SERVIS_IZP.TIME_START_VIRS, O_SERVIS_IZP.TIME_END_VIRS,"
            " O_SERVIS_IZP.TIME_START_CELA_VIRS, O_SERVIS_IZP.TIME_END_CELA_VIRS"
            " FROM O_SERVIS_IZP JOIN N_AGENTS ON N_AGENTS.ISN = O_SERVIS_IZP.ISAGENTS"
            " WHERE") +
        kPeriod + kWorkOnly + kNotRejected +
        core::AllowedAgentsCondition(allowedAgents, "O_SERVIS_IZP.ISAGENTS");
    db::Statement st(db, db.readTransaction(), sql);
    // Covers the first day of last month through today, so last month is whole and this month runs
    // only up to today.
    BindPeriod(st, util::AddMonths(thisMonth, -1), today);
    st.execute();
    // Keyed by agent so that all of an agent's rows add into one entry; the key order is replaced
    // by the name sort below.
    std::map<int, AgentHours> byAgent;
    HoursByAgent out;
    while (st.next()) {
        const int agent = st.value(0).toInt();
        // operator[] creates the entry before the hours are read, so an agent whose every row is
        // unreadable still appears with zero hours.
        AgentHours& a = byAgent[agent];
        a.agent = agent;
        a.name = TextOf(st.value(1));
        double hours = 0;
        try {
            // Columns 3 to 10 are four start/end pairs; i takes 3, 5, 7 and 9.
            for (int i = 3; i < 11; i += 2)
                hours += reports::IntervalHours(st.value(i), st.value(i + 1));
        } catch (const util::ConversionError&) {
            // One unreadable interval drops the whole row, its readable intervals too, and counts
            // the row once.
            ++out.unreadable;
            continue;
        }
        const QVariant date = st.value(2);
        // The date column may arrive as a timestamp or as a plain date; either one is reduced to a
        // QDate.
        const QDate day =
            date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
        (day >= thisMonth ? a.thisMonth : a.lastMonth) += hours;
    }
    for (auto& [key, hours] : byAgent) out.agents.push_back(hours);
    std::sort(out.agents.begin(), out.agents.end(), [](const AgentHours& a, const AgentHours& b) {
        return util::LatvianCompare(a.name, b.name) < 0;
    });
    return out;
}

SalesState ReadSalesState(db::Database& db, const QString& allowedAgents, const QDate& today) {
    SalesState s;
    // Eleven months back from the first of this month. For example, today in June gives the first
    // of July a year earlier, twelve months counting the current one.
    s.from = util::AddMonths(util::FirstDayOfMonth(today), -11);
    const QString allowed = core::AllowedAgentsCondition(allowedAgents, "R.ISIZPILDITAJS");
    const QString notRejected =
        QStringLiteral(" AND (%1.NOR_STATUS <> 'T' OR %1.NOR_STATUS IS NULL)");
    // The requests by status, then one row of the open offers.
    const QString sql =
        "SELECT 1, R.STATUSS, COUNT(*), CAST(0 AS DOUBLE PRECISION) FROM O_REALIZ_PIET R"
        " WHERE R.DATUMS >= :DAT_NO AND R.DATUMS < :DAT_PEC" +
        notRejected.arg("R") + allowed +
        " GROUP BY R.STATUSS"
        " UNION ALL"
        " SELECT 2, CAST(NULL AS VARCHAR(60)), COUNT(DISTINCT S.ISN),"
        " SUM(ROUND(D.CENA * D.SKAITS, 2)) FROM O_REALIZ_PIET R"
        " JOIN O_REALIZ_IZP S ON S.ISPARENT = R.ISN AND S.ISPARENT_FLAG = 'RP'"
        " JOIN O_DETALAS D ON D.ISRIZP = S.ISN"
        " WHERE R.DATUMS >= :DAT_NO AND R.DATUMS < :DAT_PEC"
        " AND (R.STATUSS IS NULL OR R.STATUSS = ' ' OR R.STATUSS IN (:OPEN0, :OPEN1, :OPEN2,"
        " :OPEN3, :OPEN4)) AND D.CENA IS NOT NULL AND D.SKAITS IS NOT NULL"
        " AND (D.IZCELT IS NULL OR D.IZCELT <> '1')" +
        notRejected.arg("R") + notRejected.arg("S") + allowed;
    db::Statement st(db, db.readTransaction(), sql);
    reports::parts::BindPeriod(st, s.from, today);
    // The open statuses are the first kOpenSalesStatuses entries of sales::Statuses(), which must
    // therefore hold at least five. BindPeriod supplies :DAT_NO and :DAT_PEC.
    for (int i = 0; i < kOpenSalesStatuses; ++i)
        st.set(QStringLiteral("OPEN%1").arg(i), sales::Statuses()[i]);
    st.execute();
    std::map<QString, int> counts;
    while (st.next()) {
        // Tag 2 is a single aggregate row that is present even when nothing matches; its SUM is
        // then NULL and reads as 0.
        if (st.value(0).toInt() == 2) {
            s.openOfferSheets = st.value(2).toInt();
            s.openOffers = st.value(3).toDouble();
            continue;
        }
        // Trimming merges NULL and blank statuses, which the GROUP BY keeps apart, into one
        // kNotDone entry through the += below.
        QString status = TextOf(st.value(1));
        if (status.isEmpty()) status = sales::kNotDone;
        counts[status] += st.value(2).toInt();
    }
    // Known statuses come first in sales::Statuses() order, each only if it was counted. Erasing
    // them leaves the unknown ones, which follow in the map's QString order.
    for (const QString& known : sales::Statuses()) {
        auto it = counts.find(known);
        if (it == counts.end()) continue;
        s.statuses << known;
        s.counts.push_back(it->second);
        counts.erase(it);
    }
    for (const auto& [status, n] : counts) {
        s.statuses << status;
        s.counts.push_back(n);
    }
    s.currency = core::ReadCurrency(db);
    return s;
}

Endings ReadEndings(db::Database& db, const QDate& today) {
    Endings e;
    // Both ends are included: the SQL uses BETWEEN and the warranty test uses <= on both sides, so
    // the range spans 31 days.
    e.range = {today, today.addDays(30)};
    // Warranties: the rows near the range by the server's month arithmetic,
    // then the ends as the coverage card counts them.
    const QString sql = QStringLiteral(
        "SELECT 1, SUM(IIF(K.LIGLIDZ BETWEEN :NO AND :LIDZ, 1, 0)"
        " + IIF(K.APKLIGLIDZ BETWEEN :NO AND :LIDZ, 1, 0)"
        " + IIF(K.UZTURLIGLIDZ BETWEEN :NO AND :LIDZ, 1, 0)),"
        " CAST(NULL AS TIMESTAMP), CAST(NULL AS INTEGER) FROM N_KLIENT K"
        " WHERE K.LIGLIDZ BETWEEN :NO AND :LIDZ OR K.APKLIGLIDZ BETWEEN :NO AND :LIDZ"
        " OR K.UZTURLIGLIDZ BETWEEN :NO AND :LIDZ"
        " UNION ALL"
        " SELECT 2, COUNT(*), NULL, NULL FROM O_SN S"
        " WHERE S.LIGUMS = 1 AND S.LIG_TERM BETWEEN :NO AND :LIDZ"
        " UNION ALL"
        " SELECT 3, 1, S.GAR_SAK, S.GAR_TERM FROM O_SN S"
        " WHERE S.GAR_SAK IS NOT NULL AND S.GAR_TERM IS NOT NULL"
        " AND DATEADD(S.GAR_TERM MONTH TO S.GAR_SAK) BETWEEN :NEAR_NO AND :NEAR_LIDZ");
    db::Statement st(db, db.readTransaction(), sql);
    st.set("NO", Day(e.range.from));
    st.set("LIDZ", Day(e.range.to));
    // Warranty ends are found in two steps. The server's DATEADD picks candidates within four days
    // either side of the range. The client then recomputes each end with util::AddMonths and
    // counts only ends inside the exact range, so AddMonths decides wherever the two month
    // arithmetics differ.
    st.set("NEAR_NO", Day(e.range.from.addDays(-4)));
    st.set("NEAR_LIDZ", Day(e.range.to.addDays(4)));
    st.execute();
    while (st.next()) {
        switch (st.value(0).toInt()) {
            case 1:
                // A client with two or three ends in the range adds one for each, so this counts
                // ends, not clients. If no client matches, the SUM is NULL and reads as 0.
                e.clientContracts = st.value(1).toInt();
                break;
            case 2:
                e.itemContracts = st.value(1).toInt();
                break;
            default: {
                // Each tag 3 row is one candidate item, and column 3 is its term in months.
                const QDate start = st.value(2).toDateTime().date();
                const QDate end = util::AddMonths(start, st.value(3).toInt());
                if (end >= e.range.from && end <= e.range.to) ++e.warranties;
            }
        }
    }
    return e;
}

// Admins see every tile. The hours tile follows the service right, and the endings tile needs
// either the clients right or the serial items right.
Tiles TilesOf(const core::Session& s) {
    Tiles t;
    t.service = s.IsAdmin || s.RtServissSkatit();
    t.hours = t.service;
    t.sales = s.IsAdmin || s.RtRealizSkatit();
    t.endings = s.IsAdmin || s.RtKlientiSkatit() || s.RtSerNrSkatit();
    return t;
}

// The readers run in turn on the same database. A throw from any of them ends the whole call, so
// no partial Overview is returned.
Overview ReadOverview(db::Database& db, const core::Session& session, const QDate& today) {
    const Tiles tiles = TilesOf(session);
    Overview o;
    o.today = today;
    const QString& allowed = session.AllowedAgents;
    if (tiles.service) o.service = ReadServiceAges(db, allowed, today);
    if (tiles.hours) o.hours = ReadHoursByAgent(db, allowed, today);
    if (tiles.sales) o.sales = ReadSalesState(db, allowed, today);
    if (tiles.endings) o.endings = ReadEndings(db, today);
    return o;
}

// Months outside 1..12 give an empty string.
QString MonthName(int month) {
    static const char* const names[] = {"janvāris",   "februāris", "marts",     "aprīlis",
                                        "maijs",      "jūnijs",    "jūlijs",    "augusts",
                                        "septembris", "oktobris",  "novembris", "decembris"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

// One series per age group, in AgeCaptions order. Each series holds one value per executor,
// indexed like ages.names, so each executor's bar stacks its four groups.
report::Chart AgesChart(const ServiceAges& ages) {
    report::Chart c;
    c.kind = report::ChartKind::StackedBars;
    c.title = QStringLiteral("Atvērtie servisa pieteikumi pēc vecuma");
    c.categories = ages.names;
    c.format = kWhole;
    c.legend = true;
    const QColor colors[kAgeGroups] = {QColor(0x4c, 0xa1, 0x4f), QColor(0x2e, 0x6f, 0xb7),
                                       QColor(0xe0, 0x8a, 0x1e), QColor(0xc6, 0x3d, 0x3d)};
    for (int g = 0; g < kAgeGroups; ++g) {
        report::ChartSeries s{AgeCaptions()[g], colors[g], {}};
        for (const auto& row : ages.counts) s.values.push_back(row[g]);
        c.series.push_back(std::move(s));
    }
    return c;
}

report::Chart HoursChart(const HoursByAgent& hours, const QDate& today) {
    report::Chart c;
    c.kind = report::ChartKind::Bars;
    // The previous month comes from AddMonths, so in January the comparison month is December.
    const int month = today.month(), last = util::AddMonths(today, -1).month();
    c.title = QStringLiteral("Darba stundas: %1 pret %2").arg(MonthName(month), MonthName(last));
    c.format = kWhole;
    c.legend = true;
    report::ChartSeries before{MonthName(last), QColor(0xa8, 0xa8, 0xa8), {}};
    report::ChartSeries now{
        QStringLiteral("%1 (līdz %2)").arg(MonthName(month), today.toString("dd.MM.yyyy")),
        report::ChartColor(0),
        {}};
    // Each agent is one category, with a last-month value and a this-month value at the same
    // index.
    for (const AgentHours& a : hours.agents) {
        c.categories << a.name;
        before.values.push_back(a.lastMonth);
        now.values.push_back(a.thisMonth);
    }
    c.series = {before, now};
    return c;
}

// A single series with one bar per status, in the order ReadSalesState produced; the legend is off
// because there is only the one series.
report::Chart SalesChart(const SalesState& sales) {
    report::Chart c;
    c.kind = report::ChartKind::Bars;
    c.title = QStringLiteral("Realizācijas pieteikumi pēc statusa (kopš %1)")
                  .arg(sales.from.toString("dd.MM.yyyy"));
    c.categories = sales.statuses;
    c.format = kWhole;
    c.legend = false;
    report::ChartSeries s{QStringLiteral("Pieteikumi"), report::ChartColor(0), {}};
    for (int n : sales.counts) s.values.push_back(n);
    c.series = {s};
    return c;
}

QString OverdueText(const ServiceAges& ages) {
    return QStringLiteral("Nokavēti plānotie apmeklējumi: %1").arg(ages.overdueVisits);
}

// The count fills %1; the amount, formatted with two decimals, fills %2 and the currency fills %3.
QString OffersText(const SalesState& sales) {
    return QStringLiteral("Atvērtie piedāvājumi: %1 (%2 %3)")
        .arg(sales.openOfferSheets)
        .arg(report::FormatValue(sales.openOffers, kAmount), sales.currency);
}

QStringList EndingsLines(const Endings& e) {
    return {QStringLiteral("Beidzas no %1 līdz %2:")
                .arg(e.range.from.toString("dd.MM.yyyy"), e.range.to.toString("dd.MM.yyyy")),
            QStringLiteral("Klientu līgumi: %1").arg(e.clientContracts),
            QStringLiteral("Iekārtu līgumi: %1").arg(e.itemContracts),
            QStringLiteral("Garantijas: %1").arg(e.warranties)};
}

// A single row with one column N, to be printed with OverviewReport, whose detail band holds the
// whole grid and reads no field.
report::Rows OverviewRows() {
    report::Rows rows({"N"});
    rows.append({1});
    return rows;
}

report::Definition OverviewReport(const Overview& o, const QString& organisation) {
    using report::Item;
    report::Definition d;
    d.name = QStringLiteral("Pārskats");
    d.page.orientation = report::Orientation::Landscape;
    d.page.left = d.page.right = 10;
    d.page.top = d.page.bottom = 10;
    const double w = d.page.contentWidth();                                // 277
    const double h = d.page.size().height() - d.page.top - d.page.bottom;  // 190
    const double titleHeight = 12;
    // The heading sits on the left; the organisation and the date sit on the right on two 5-unit
    // lines, with a rule at 10.5 beneath. The literal {time} passes through unchanged here.
    d.title = report::Band(
        report::BandKind::Title, titleHeight,
        {Item::Label({0, 0, w * 0.6, 7}, QStringLiteral("Pārskats"), {14, true}),
         Item::Label({w * 0.6, 0, w * 0.4, 5}, organisation, {9}, Qt::AlignRight).wrap(false),
         Item::Label({w * 0.6, 5, w * 0.4, 5},
                     QStringLiteral("%1 plkst. {time}").arg(o.today.toString("dd.MM.yyyy")), {9},
                     Qt::AlignRight),
         Item::HLine(0, 10.5, w)});

    // A grid of two by two cells; a tile the user may not see leaves its cell empty.
    const double gap = 6;
    // With the page's 277 by 190 content area, cellW = (277 - 6) / 2 = 135.5 and cellH = (190 - 12
    // - 6) / 2 - 1 = 85, so the band is 2 × 85 + 6 = 176 high.
    const double cellW = (w - gap) / 2, cellH = (h - titleHeight - gap) / 2 - 1;
    const double figureH = 6;
    report::Band cells(report::BandKind::Detail, 2 * cellH + gap);
    // Cell i sits in column i % 2 and row i / 2: 0 is top left, 1 top right, 2 bottom left and 3
    // bottom right.
    auto cell = [&](int i) { return QPointF((i % 2) * (cellW + gap), (i / 2) * (cellH + gap)); };
    auto chartCell = [&](int i, report::Chart chart, const QString& figure) {
        const QPointF at = cell(i);
        // A figure takes figureH off the chart's height. Its label starts one unit below the chart
        // and is one unit shorter, so it ends at the cell's bottom.
        const double chartH = figure.isEmpty() ? cellH : cellH - figureH;
        cells.items.push_back(Item::ChartBox({at.x(), at.y(), cellW, chartH}, std::move(chart)));
        if (!figure.isEmpty())
            cells.items.push_back(
                Item::Label({at.x(), at.y() + chartH + 1, cellW, figureH - 1}, figure, {10, true})
                    .wrap(false));
    };
    if (o.service) chartCell(0, AgesChart(*o.service), OverdueText(*o.service));
    // The hours tile passes no figure, so its chart fills the whole cell.
    if (o.hours) chartCell(1, HoursChart(*o.hours, o.today), {});
    if (o.sales) chartCell(2, SalesChart(*o.sales), OffersText(*o.sales));
    // The endings tile has no chart: a heading, then the EndingsLines lines seven units apart,
    // starting nine below the cell's top.
    if (o.endings) {
        const QPointF at = cell(3);
        cells.items.push_back(Item::Label({at.x(), at.y(), cellW, 7},
                                          QStringLiteral("Līgumi un garantijas"), {10.5, true}));
        const QStringList lines = EndingsLines(*o.endings);
        for (int i = 0; i < lines.size(); ++i)
            cells.items.push_back(
                Item::Label({at.x(), at.y() + 9 + i * 7, cellW, 6}, lines[i], {11, i > 0}));
    }
    d.detail = cells;
    return d;
}

}  // namespace dx::overview
