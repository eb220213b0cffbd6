/*
 * Builds the contracts report. A choice table keeps the dialog's period, key filters and sort
 * under one settings section. ContractsQuery turns those choices into parameterised SQL, and
 * ReadContracts runs it in a read transaction and returns rows. ContractsReport lays out the page
 * header, the chosen boxes' names and five columns whose fields match the query's aliases.
 * Restoring sets the current month before the stored values are applied, so a first use still has
 * a period.
 */
#include "reports/logic/ContractsReport.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "report/Columns.h"
#include "reports/logic/ReportParts.h"
#include "util/Dates.h"

namespace dx::reports {

using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;

const settings::ChoiceTable<ContractChoices>& ContractChoiceTable() {
    using C = ContractChoices;
    namespace rules = settings::rules;
    // The function-local static is built once, on the first call, and every later call returns the
    // same table. The sort entry is given a rule over ContractsByClient to ContractsByGoods.
    static const auto table =
        settings::ChoiceTable<C>("LigAtskFiltrs")
            .Date("lig_no", &C::from)
            .Date("lig_lidz", &C::to)
            .Key("isklient", &C::client)
            .Key("isdetala", &C::goods)
            .Key("isprgrupa", &C::goodsGroup)
            .Int("sort", &C::sort, rules::ItemOrNone(ContractsByClient, ContractsByGoods));
    return table;
}

ContractChoices RestoreContractChoices(const QDate& today) {
    ContractChoices c;
    c.from = util::FirstDayOfMonth(today);
    c.to = util::LastDayOfMonth(today);
    // The defaults are set before Restore, so any field it does not fill keeps the current month's
    // bounds or the struct's -1.
    ContractChoiceTable().Restore(c);
    return c;
}

void StoreContractChoices(const ContractChoices& choices) { ContractChoiceTable().Store(choices); }

QString ContractsTitle(const QDate& from, const QDate& to) {
    return "Atskaite par līgumiem " + parts::ShortDate(from) + "-" + parts::ShortDate(to);
}

data::SqlFragment ContractsQuery(const ContractChoices& c) {
    data::SqlFragment q;
    q.text = QStringLiteral(
        "SELECT K.GNOS, P.GNOS GNOS1, D.IEN_SN, D.LIG_TERM, D.LIG_NUMURS"
        " FROM O_SN D JOIN N_KLIENT K ON D.ISPIRCEJS=K.ISN JOIN N_KLPREC P ON D.ISPRECE=P.ISN"
        " WHERE D.LIG_TERM>=:LIG_NO AND D.LIG_TERM<:LIG_PEC");
    q.params["LIG_NO"] = QDateTime(c.from, QTime(0, 0));
    // The upper bound is the midnight after `to` and is compared with <, so contracts ending at
    // any time on the last day count. For example, to = 31.03.2024 gives LIG_PEC = 01.04.2024
    // 00:00.
    q.params["LIG_PEC"] = QDateTime(c.to.addDays(1), QTime(0, 0));
    // -1 is a cleared box and adds neither a condition nor a parameter; any other value, 0
    // included, narrows the query.
    if (c.client != -1) {
        q.text += " AND D.ISPIRCEJS=:ISKLIENT";
        q.params["ISKLIENT"] = c.client;
    }
    if (c.goods != -1) {
        q.text += " AND D.ISPRECE=:ISPRECE";
        q.params["ISPRECE"] = c.goods;
    }
    if (c.goodsGroup != -1) {
        q.text += " AND P.ISPRGRUPA=:ISPRGRUPA";
        q.params["ISPRGRUPA"] = c.goodsGroup;
    }
    switch (c.sort) {
        // Ties in the contract's end date, then the client's name.
        case ContractsByClient:
            q.text += " ORDER BY " + db::LatvianOrder("K.GNOS") + ", D.LIG_TERM";
            break;
        case ContractsByTerm:
            q.text += " ORDER BY D.LIG_TERM, " + db::LatvianOrder("K.GNOS");
            break;
        case ContractsByGoods:
            q.text += " ORDER BY " + db::LatvianOrder("P.GNOS") + ", D.LIG_TERM";
            break;
        // Any other sort value, -1 included, adds no ORDER BY, so the database's order stands.
        default:
            break;
    }
    return q;
}

report::Rows ReadContracts(db::Database& db, const ContractChoices& choices) {
    const data::SqlFragment q = ContractsQuery(choices);
    db::Statement st(db, db.readTransaction(), q.text);
    // Every collected parameter is bound by its name, which must match a :NAME placeholder in
    // q.text.
    for (auto it = q.params.cbegin(); it != q.params.cend(); ++it) st.set(it.key(), it.value());
    st.execute();
    return report::Rows::fromStatement(st);
}

report::Definition ContractsReport(const ContractsHeading& h) {
    report::Definition d;
    d.name = h.title;
    const double w = d.page.contentWidth();
    d.pageHeader = parts::PageHeader(h.organisation, h.title, w);
    d.title = parts::NamesBand(
        {{"Iekārta :", h.goods}, {"Klients :", h.client}, {"Preču grupa :", h.goodsGroup}}, w);
    // The field names must equal the SELECT's column names; the goods name is aliased GNOS1 so it
    // does not share the client's GNOS.
    report::SetColumns(d, {{"Klienta nosaukums", "GNOS", 55},
                           {"Iekārta", "GNOS1", 50},
                           {"S/N", "IEN_SN", 30},
                           {"Lig. term.", "LIG_TERM", 22, {FormatKind::Date}},
                           {"Lig. Nr.", "LIG_NUMURS", 26}});
    return d;
}

}  // namespace dx::reports
