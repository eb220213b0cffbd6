/*
 * Builds the sales-request reports and the realised-goods report. The sales filter choices are
 * restored and stored through one ChoiceTable, defaulting to the current month on first use.
 * SalesReportQuery turns the choices into a statement for the summary or expanded form,
 * ReadSalesReport runs it and appends NR, and SalesReport lays out the page, whose column fields
 * must match the selected names. RealisedGoodsQuery selects paid invoices, ReadRealisedGoods adds
 * each agent's AGENT_TOTAL, and RealisedGoodsReport prints amounts through MoneyText with one
 * group per agent.
 */
#include "reports/logic/SalesReports.h"

#include <QImage>

#include "core/AllowedAgents.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "report/Columns.h"
#include "report/Layout.h"
#include "sales/logic/Texts.h"
#include "util/Dates.h"
#include "util/Rounding.h"

namespace dx::reports {

using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;

namespace {
// This must stay the same text as the ChoiceTable's section, or the first-use check below reads a
// different section from the one Restore uses.
const QString kSalesReportSection = QStringLiteral("SalesReportFilter");
}  // namespace

const settings::ChoiceTable<SalesReportChoices>& SalesReportChoiceTable() {
    using C = SalesReportChoices;
    namespace rules = settings::rules;
    // The table is built once on first call, and every later Restore and Store shares it. The
    // string keys are the names the values are stored under.
    static const auto table =
        settings::ChoiceTable<C>("SalesReportFilter")
            .Date("piet_no", &C::requestFrom)
            .Date("piet_lidz", &C::requestTo)
            .Date("izp_no", &C::planFrom)
            .Date("izp_lidz", &C::planTo)
            .Key("isklient", &C::client)
            .Key("ispieteicejs", &C::requester)
            .Key("isizpilditajs", &C::executor)
            .Text("kons_veids", &C::contactKind)
            .Int("sort", &C::sort, rules::ItemOrDefault(SalesByNumber, SalesByExecutor))
            .Int("status", &C::status, rules::ItemOrDefault(-1, 6))
            .KeyName("klientsStr", &C::clientName)
            .KeyName("pietejsejsStr", &C::requesterName)
            .KeyName("izpilditajsStr", &C::executorName)
            .Text("kontVeidsStr", &C::contactKindName);
    return table;
}

SalesReportChoices RestoreSalesReportChoices(const QDate& today) {
    SalesReportChoices c;
    // The current month only on a first use: request dates the user emptied
    // are stored empty and stay so (no limit on that side).
    if (!settings::ReadSettingNames(kSalesReportSection).contains("piet_no")) {
        c.requestFrom = util::FirstDayOfMonth(today);
        c.requestTo = util::LastDayOfMonth(today);
    }
    // Restore runs after the month defaults, so any stored value, including an emptied date,
    // replaces them.
    SalesReportChoiceTable().Restore(c);
    return c;
}

void StoreSalesReportChoices(const SalesReportChoices& choices) {
    SalesReportChoiceTable().Store(choices);
}

const QStringList& SalesReportStatuses() {
    // "Visi" goes at index 0, then the first seven sales statuses at 1 to 7.
    static const QStringList list = [] {
        QStringList l{QStringLiteral("Visi")};
        l << sales::Statuses().mid(0, 7);  // "Nav izpildīts" ... "Noraidīts"
        return l;
    }();
    return list;
}

QString SalesReportStatusText(int status) {
    // The choice is shifted by one: -1 gives "Visi", 0 gives the first sales status and 6 the
    // seventh. Anything outside -1 to 6 also gives "Visi".
    return status >= -1 && status <= 6 ? SalesReportStatuses().at(status + 1)
                                       : SalesReportStatuses().front();
}

namespace {

// These dates replace an empty date, both in the statement's bounds and in the title's text.
const QDate kNoFrom(1900, 1, 1);
const QDate kNoTo(3000, 1, 1);

// Upper bounds are midnight of the day after, so entries with a time of day on the last day still
// count.
QDateTime DayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

}  // namespace

// Both forms join each request to its O_REALIZ_IPZ rows flagged 'RP', so a request with three such
// rows yields three report rows. "WHERE 1 = 1" lets every later condition begin with AND.
data::SqlFragment SalesReportQuery(const SalesReportChoices& c, SalesReportForm form,
                                   const QString& allowedAgents) {
    data::SqlFragment q;
    if (form == SalesReportForm::Summary)
        q.text = QStringLiteral(
            "SELECT R.NUMURS, R.ISKLIENT, R.STATUSS, K.GNOS, A.GNOS GNOS1, S.PED_DATUMS, "
            "S.PIEZIMES FROM O_REALIZ_PIET R "
            "JOIN O_REALIZ_IZP S ON R.ISN = S.ISPARENT AND S.ISPARENT_FLAG = 'RP' "
            "JOIN N_KLIENT K ON R.ISKLIENT = K.ISN "
            "JOIN N_AGENTS A ON R.ISIZPILDITAJS = A.ISN WHERE 1 = 1");
    else
        q.text = QStringLiteral(
            "SELECT R.NUMURS, R.DATUMS, R.LAIKS, R.PLAN_DAT, R.PLAN_LAIKS, K.GNOS KL, "
            "P.GNOS PIET, A.GNOS IZP, R.STATUSS, R.PIEZIMES, S.DATUMS IZP_DAT, S.LAIKS_NO, "
            "S.LAIKS_LIDZ, S.KONT_VEIDS FROM O_REALIZ_PIET R "
            "JOIN O_REALIZ_IZP S ON R.ISN = S.ISPARENT AND S.ISPARENT_FLAG = 'RP' "
            "JOIN N_KLIENT K ON R.ISKLIENT = K.ISN "
            "JOIN N_AGENTS P ON R.ISPIETEICEJS = P.ISN "
            "JOIN N_AGENTS A ON R.ISIZPILDITAJS = A.ISN WHERE 1 = 1");
    q.text += core::AllowedAgentsCondition(allowedAgents, "R.ISIZPILDITAJS");
    // Status 0 also matches a null or blank status. Statuses 1 to 5 need an exact match with their
    // text, for example 3 binds SalesReportStatusText(3). Status -1 and status 6 add no STATUSS
    // condition.
    if (c.status == 0) {
        // An empty status, or a blank, is "Nav izpildīts" too.
        q.text += " AND (R.STATUSS = :STATUSS OR R.STATUSS IS NULL OR TRIM(R.STATUSS) = '')";
        q.params["STATUSS"] = SalesReportStatusText(0);
    } else if (c.status >= 1 && c.status <= 5) {
        q.text += " AND R.STATUSS = :STATUSS";
        q.params["STATUSS"] = SalesReportStatusText(c.status);
    }
    // Choice 6 picks only rejected requests; every other choice excludes them.
    q.text += c.status == 6 ? QStringLiteral(" AND R.NOR_STATUS = 'T'")
                            : QStringLiteral(" AND (R.NOR_STATUS <> 'T' OR R.NOR_STATUS IS NULL)");
    // A negative key means no limit on that side; 0 or above narrows to that key.
    if (c.executor >= 0) {
        q.text += " AND R.ISIZPILDITAJS = :ISIZPILDITAJS";
        q.params["ISIZPILDITAJS"] = c.executor;
    }
    if (c.requester >= 0) {
        q.text += " AND R.ISPIETEICEJS = :ISPIETEICEJS";
        q.params["ISPIETEICEJS"] = c.requester;
    }
    if (c.client >= 0) {
        q.text += " AND R.ISKLIENT = :ISKLIENT";
        q.params["ISKLIENT"] = c.client;
    }
    // A blank contact kind adds no condition, but a non-blank one is bound untrimmed.
    if (!c.contactKind.trimmed().isEmpty()) {
        q.text += " AND S.KONT_VEIDS = :KONT_VEIDS";
        q.params["KONT_VEIDS"] = c.contactKind;
    }
    // Both date ranges always apply, so requests with a null DATUMS or PLAN_DAT never match. With
    // empty dates the range runs from 1900-01-01 to 3000-01-02, and a request end of 31.01 binds
    // PIET_PEC as 01.02 00:00.
    q.text +=
        " AND R.DATUMS >= :PIET_NO AND R.DATUMS < :PIET_PEC"
        " AND R.PLAN_DAT >= :IZP_NO AND R.PLAN_DAT < :IZP_PEC";
    q.params["PIET_NO"] = DayStart(c.requestFrom.isValid() ? c.requestFrom : kNoFrom);
    q.params["PIET_PEC"] = DayStart((c.requestTo.isValid() ? c.requestTo : kNoTo).addDays(1));
    q.params["IZP_NO"] = DayStart(c.planFrom.isValid() ? c.planFrom : kNoFrom);
    q.params["IZP_PEC"] = DayStart((c.planTo.isValid() ? c.planTo : kNoTo).addDays(1));
    // Client and executor orders use the Latvian collation. Every order breaks ties by request
    // number and then execution date, and any other sort value, SalesByNumber included, falls to
    // the default.
    switch (c.sort) {
        case SalesByClient:
            q.text += " ORDER BY " + db::LatvianOrder("K.GNOS") + ", R.NUMURS, S.DATUMS";
            break;
        case SalesByPlanDate:
            q.text += " ORDER BY R.PLAN_DAT, R.NUMURS, S.DATUMS";
            break;
        case SalesByExecutor:
            q.text += " ORDER BY " + db::LatvianOrder("A.GNOS") + ", R.NUMURS, S.DATUMS";
            break;
        default:
            q.text += " ORDER BY R.NUMURS, S.DATUMS";
            break;
    }
    return q;
}

namespace {

// The statement's fields are kept in order, with NR appended last as 1 for the first row, 2 for
// the next, and so on.
report::Rows ReadNumbered(db::Statement& st) {
    const report::Rows read = report::Rows::fromStatement(st);
    QStringList fields = read.fields();
    fields << "NR";
    report::Rows rows(fields);
    for (int r = 0; r < read.count(); ++r) {
        QVariantList values = read.row(r);
        values << r + 1;
        rows.append(values);
    }
    return rows;
}

void Bind(db::Statement& st, const data::SqlFragment& q) {
    for (auto it = q.params.cbegin(); it != q.params.cend(); ++it) st.set(it.key(), it.value());
}

}  // namespace

report::Rows ReadSalesReport(db::Database& db, const SalesReportChoices& choices,
                             SalesReportForm form, const QString& allowedAgents) {
    const data::SqlFragment q = SalesReportQuery(choices, form, allowedAgents);
    db::Statement st(db, db.readTransaction(), q.text);
    Bind(st, q);
    st.execute();
    return ReadNumbered(st);
}

namespace {

QString DateText(const QDate& d, const QDate& missing) {
    return (d.isValid() ? d : missing).toString("dd.MM.yyyy");
}

// The organisation takes three lines on the left 80 % of the width, and the page count sits
// right-aligned in the remaining 20 %.
Band Footer(const core::Organisation& o, double width) {
    const QString text = o.name + "\n" + o.address + "\nTālr." + o.phone + " fax " + o.fax;
    return Band(
        BandKind::PageFooter, 14,
        {Item::HLine(0, 0, width, 0.2), Item::Label({0, 1, width * 0.8, 12}, text, FontSpec{7}),
         Item::Label({width * 0.8, 1, width * 0.2, 4}, "{page}. lapa no {pages}", FontSpec{7},
                     Qt::AlignRight)});
}


}  // namespace

report::Definition SalesReport(SalesReportForm form, const SalesReportChoices& c,
                               const core::Organisation& org) {
    report::Definition d;
    d.page.orientation = report::Orientation::Landscape;
    const double w = d.page.contentWidth();
    const bool summary = form == SalesReportForm::Summary;
    d.name = summary ? "Summārā forma" : "Izvērstā forma";
    std::vector<Item> t;
    double y = 0;
    // The logo sits at the right edge, which is why the heading labels stop 55 mm short of the
    // full width.
    if (!org.logo.isNull()) t.push_back(Item::Picture({w - 50, 0, 50, 18}, org.logo));
    t.push_back(Item::Label({0, y, w - 55, 7}, "Realizācijas pieteikumu atskaite", {12, true}));
    y += 7;
    t.push_back(Item::Label({0, y, w - 55, 6}, d.name, {10, true}));
    y += 8;
    const std::vector<std::pair<QString, QString>> lines{
        {"Pieteikuma datums:",
         DateText(c.requestFrom, kNoFrom) + " - " + DateText(c.requestTo, kNoTo)},
        {"Plān.izpildes datums:",
         DateText(c.planFrom, kNoFrom) + " - " + DateText(c.planTo, kNoTo)},
        {"Statuss:", SalesReportStatusText(c.status)},
        {"Klients:", c.clientName},
        {"Pieteicējs:", c.requesterName},
        {"Izpildītājs:", c.executorName},
        {"Kont. veids:", c.contactKindName}};
    for (const auto& [caption, value] : lines) {
        t.push_back(Item::Label({0, y, 40, 4.5}, caption, FontSpec{8, true}));
        t.push_back(Item::Label({40, y, w - 40, 4.5}, value, FontSpec{8}));
        y += 4.5;
    }
    // The title grows with its lines. 7 + 8 + 7 × 4.5 gives y = 46.5, so the band is 48.5 mm high,
    // and it is never lower than 20 mm.
    d.title = Band(BandKind::Title, std::max(y + 2, 20.0), t);
    const Format date{FormatKind::Date};
    // The fixed columns add up to 187 mm in the summary form and 197 mm in the expanded form, so
    // Piezīmes takes the rest of the page width. A change to any width has to change that
    // subtraction too.
    if (summary)
        report::SetColumns(d, {{"Nr.", "NR", 12, {}},
                           {"Klients", "GNOS", 65, {}},
                           {"Pēd. kontakts", "PED_DATUMS", 25, date},
                           {"Izpildītājs", "GNOS1", 45, {}},
                           {"Statuss", "STATUSS", 40, {}},
                           {"Piezīmes", "PIEZIMES", w - 187, {}}});
    else
        report::SetColumns(d, {{"Nr.", "NR", 10, {}},
                           {"Piet. datums", "DATUMS", 21, date},
                           {"Laiks", "LAIKS", 12, {}},
                           {"Klients", "KL", 50, {}},
                           {"Plān. datums", "PLAN_DAT", 21, date},
                           {"Laiks", "PLAN_LAIKS", 12, {}},
                           {"Izpildītājs", "IZP", 36, {}},
                           {"Izp. datums", "IZP_DAT", 21, date},
                           {"Laiks no", "LAIKS_NO", 14, {}},
                           {"Piezīmes", "PIEZIMES", w - 197, {}}});
    d.pageFooter = Footer(org, w);
    return d;
}

// Only invoices whose paid sum equals their total are selected. With byInvoice, rows are grouped
// per agent, date, invoice and client, SUMMA is the sum of price × quantity, and the line columns
// are empty or null. Either way the names that RealisedGoodsReport binds are present. An invoice
// with lines of several agents appears once per agent.
data::SqlFragment RealisedGoodsQuery(const RealisedGoodsChoices& c) {
    data::SqlFragment q;
    const QString from =
        " FROM N_AGENTS A, N_KLPREC PR, O_PAVOUT PAV, N_KLIENT K, O_PRCOUT PAV_PRC"
        " WHERE PAV.ISKLIENT = K.ISN AND PAV_PRC.ISPAVOUT = PAV.ISN AND PAV_PRC.ISPRECE = PR.ISN"
        " AND PAV_PRC.ISPRECAGENTS = A.ISN";
    q.text = c.byInvoice
                 ? "SELECT A.GNOS AGENTS, PAV.DATUMS, PAV.NR_PAVADZ, K.GNOS,"
                   " SUM(PAV_PRC.CENA * PAV_PRC.DAUDZUMS) SUMMA, CAST('' AS VARCHAR(16)) ARTIKULS,"
                   " CAST('' AS VARCHAR(60)) PRECE, CAST(NULL AS DOUBLE PRECISION) CENA,"
                   " CAST(NULL AS DOUBLE PRECISION) DAUDZUMS" +
                       from
                 : "SELECT A.GNOS AGENTS, PAV.DATUMS, PAV.NR_PAVADZ, K.GNOS, PR.ARTIKULS,"
                   " PR.GNOS PRECE, PAV_PRC.CENA, PAV_PRC.DAUDZUMS,"
                   " PAV_PRC.CENA * PAV_PRC.DAUDZUMS SUMMA" +
                       from;
    q.text +=
        " AND PAV.DATUMS >= :DAT_NO AND PAV.DATUMS < :DAT_PEC"
        " AND PAV.APMAKS_SUM = PAV.KOPSUMMA";
    q.params["DAT_NO"] = DayStart(c.from);
    // The end bound is the start of the day after c.to, so a time on the last day still counts.
    q.params["DAT_PEC"] = DayStart(c.to.addDays(1));
    if (c.agent >= 0) {
        q.text += " AND A.ISN = :ISAGENTS";
        q.params["ISAGENTS"] = c.agent;
    }
    if (c.client >= 0) {
        q.text += " AND K.ISN = :ISKLIENT";
        q.params["ISKLIENT"] = c.client;
    }
    // Agent, date and invoice; an invoice's lines by article and name.
    const QString agent = db::LatvianOrder("A.GNOS");
    // The numbers 2, 3 and 5 are positions in the select list (date, invoice number and, in the
    // line form, article), so reordering the select changes the order.
    q.text += c.byInvoice ? " GROUP BY A.GNOS, PAV.DATUMS, PAV.NR_PAVADZ, K.GNOS ORDER BY " +
                                agent + ", 2, 3"
                          : " ORDER BY " + agent + ", 2, 3, 5, " + db::LatvianOrder("PR.GNOS");
    return q;
}

// Rows arrive ordered by agent name, and a run of rows with the same AGENTS value is buffered
// until the name changes. Every buffered row then gets the run's total of its rounded SUMMA. For
// example, lines of 1.004 and 1.004 become 1.00 each and total 2.00, so the footer agrees with the
// printed lines. A null SUMMA stays null and adds 0.
report::Rows ReadRealisedGoods(db::Database& db, const RealisedGoodsChoices& choices) {
    const data::SqlFragment q = RealisedGoodsQuery(choices);
    db::Statement st(db, db.readTransaction(), q.text);
    Bind(st, q);
    st.execute();
    const report::Rows read = report::Rows::fromStatement(st);
    QStringList fields = read.fields();
    fields << "AGENT_TOTAL";
    report::Rows rows(fields);
    const int summa = read.fieldIndex("SUMMA");
    const int agent = read.fieldIndex("AGENTS");
    // Rows come by agent: each agent's total over its rounded amounts.
    int first = 0;
    std::vector<QVariantList> pending;
    double total = 0;
    auto flush = [&] {
        for (QVariantList& values : pending) {
            // The total is rounded again to drop the drift from adding doubles.
            values << util::round(total, 2);
            rows.append(values);
        }
        pending.clear();
        total = 0;
    };
    for (int r = 0; r < read.count(); ++r) {
        if (r > 0 && read.value(r, agent) != read.value(first, agent)) {
            flush();
            first = r;
        }
        QVariantList values = read.row(r);
        if (!values[summa].isNull()) values[summa] = util::round(values[summa].toDouble(), 2);
        total += values[summa].toDouble();
        pending.push_back(values);
    }
    // The last agent's rows are still buffered after the loop; when nothing was read, the flush
    // adds nothing.
    flush();
    return rows;
}

QString MoneyText(double value) {
    const QString plain = QString::number(util::round(value, 2), 'f', 2);
    const bool negative = plain.startsWith('-');
    QString whole = plain.mid(negative ? 1 : 0, plain.indexOf('.') - (negative ? 1 : 0));
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, ' ');
    return (negative ? "-" : "") + whole + plain.mid(plain.indexOf('.'));
}

report::Definition RealisedGoodsReport(const RealisedGoodsChoices& c) {
    report::Definition d;
    d.page.orientation = report::Orientation::Landscape;
    const double w = d.page.contentWidth();
    d.name = "Realizētas preces";
    d.pageHeader =
        Band(BandKind::PageHeader, 14,
             {Item::Label({0, 0, w, 7}, "IZRAKSTĪTAS UN APMAKSĀTAS PAVADZĪMES (SUMMĀRA FORMA)",
                          {11, true}, Qt::AlignHCenter),
              Item::Label({0, 7, w, 5},
                          c.from.toString("dd.MM.yyyy") + " - " + c.to.toString("dd.MM.yyyy"), {9},
                          Qt::AlignHCenter)});
    const Format date{FormatKind::Date};
    const Format number{FormatKind::Number, 2};
    // The fixed columns come to 215 mm, so PRECE takes the rest of the width.
    report::SetColumns(d, {{"Datums", "DATUMS", 22, date},
                       {"Klients", "GNOS", 60, {}},
                       {"Pavadzīmes Nr.", "NR_PAVADZ", 28, {}},
                       {"Artukuls", "ARTIKULS", 25, {}},
                       {"Prece", "PRECE", w - 215, {}},
                       {"Cena", "CENA", 25, number},
                       {"Daudzums", "DAUDZUMS", 20, {}},
                       {"Summa", "SUMMA", 35, number}});
    // Amounts right-aligned, in the "# ##0.00" form.
    for (Item& item : d.detail->items)
        if (item.field == "CENA" || item.field == "SUMMA" || item.field == "DAUDZUMS")
            item.align = Qt::AlignRight;
    // On each row, the last item bound to CENA or SUMMA loses its field binding and prints the
    // MoneyText of the row's value instead. A null value, as CENA is in the invoice form, prints
    // empty.
    d.detail->beforePrint = [](report::BandContext& ctx) {
        for (const char* f : {"CENA", "SUMMA"}) {
            report::Item* item = nullptr;
            for (Item& i : ctx.items())
                if (i.field == f) item = &i;
            const QVariant v = ctx.value(f);
            if (!item) continue;
            item->field.clear();
            item->text = v.isNull() ? QString() : MoneyText(v.toDouble());
        }
        return true;
    };
    report::Group agents;
    agents.key = "AGENTS";
    agents.caption = "Aģents";
    agents.header =
        Band(BandKind::GroupHeader, 6, {Item::Field({0, 0.5, w, 5}, "AGENTS", {}, {9, true})});
    agents.header->keepTogether = true;
    Band footer(BandKind::GroupFooter, 6,
                {Item::Label({w - 95, 0.5, 55, 5}, "Kopa agentam:", {9, true}, Qt::AlignRight),
                 Item::Label({w - 35, 0.5, 34.5, 5}, {}, {9, true}, Qt::AlignRight).named("sum")});
    // The sum of the agent's rounded amounts, in the form they print in.
    footer.beforePrint = [](report::BandContext& ctx) {
        if (report::Item* sum = ctx.item("sum"))
            sum->text = MoneyText(ctx.value("AGENT_TOTAL").toDouble());
        return true;
    };
    agents.footer = footer;
    d.groups.push_back(agents);
    return d;
}

}  // namespace dx::reports
