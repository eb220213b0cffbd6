#pragma once

// The sales request report (summary and detailed forms, with the stored
// choices of its filter) and the report of written-out and paid invoices
// per agent.
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/Organisation.h"
#include "data/SqlFragment.h"
#include "report/Definition.h"
#include "report/Rows.h"
#include "settings/ChoiceTable.h"

namespace dx::db {
class Database;
}

namespace dx::reports {

/// Items of "Kārtošana".
enum SalesReportSort {
    SalesByNumber = 0,
    SalesByClient = 1,
    SalesByPlanDate = 2,
    SalesByExecutor = 3
};

/// The choices of the filter `TfmSalesReportFilter`, with the names shown in
/// the report's heading. Keys are -1 for none; dates may be empty.
struct SalesReportChoices {
    QDate requestFrom, requestTo;  ///< "Pieteikuma datums:"
    QDate planFrom, planTo;        ///< "Plān.izpildes datums:"
    int client = -1;
    int requester = -1;
    int executor = -1;
    QString contactKind;  ///< "Kont. veids"; empty for any
    int sort = SalesByNumber;
    int status = -1;  ///< -1 "Visi", 0..5 a status, 6 "Noraidīts"
    QString clientName, requesterName, executorName, contactKindName;

    bool operator==(const SalesReportChoices&) const = default;
};

/// Section "SalesReportFilter": "piet_no", "piet_lidz", "izp_no", "izp_lidz",
/// "isklient", "ispieteicejs", "isizpilditajs", "kons_veids", "sort",
/// "status", "klientsStr", "pietejsejsStr", "izpilditajsStr", "kontVeidsStr".
const settings::ChoiceTable<SalesReportChoices>& SalesReportChoiceTable();
/// The stored choices over those of a first use (requests of `today`'s
/// month, nothing else chosen). A date stored empty stays empty.
SalesReportChoices RestoreSalesReportChoices(const QDate& today);
void StoreSalesReportChoices(const SalesReportChoices& choices);

/// The status choice's items, for the codes -1 to 6 in order.
const QStringList& SalesReportStatuses();
/// The item of a code ("Visi" for an unknown one).
QString SalesReportStatusText(int status);

enum class SalesReportForm { Summary, Detailed };

/// The statement of a form: the sheets made from requests joined to their
/// requests, narrowed by the choices (every value bound) and by the agents
/// the user may see (`allowedAgents`, the session's key list; empty or "0"
/// for all), in the chosen order. A missing date stands for 01.01.1900 or
/// 01.01.3000; the last day counts whole.
data::SqlFragment SalesReportQuery(const SalesReportChoices& choices, SalesReportForm form,
                                   const QString& allowedAgents);
/// The rows of a form, with a running number NR.
report::Rows ReadSalesReport(db::Database& db, const SalesReportChoices& choices,
                             SalesReportForm form, const QString& allowedAgents);

/// The organisation's lines at the foot of the sales reports.

/// `TPrRealizPietSummara` "Summārā forma" or `TPrRealizPietIzversta`
/// "Izvērstā forma", with the filter's heading lines.
report::Definition SalesReport(SalesReportForm form, const SalesReportChoices& choices,
                               const core::Organisation& organisation);

/// The choices of "Realizētas preces".
struct RealisedGoodsChoices {
    QDate from, to;
    int agent = -1;
    int client = -1;
    bool byInvoice = false;  ///< "Sagrupēt pa pavadzīmēm"
};

/// Fully paid outgoing invoices of the period, per agent of the invoice line:
/// the lines, or one row per invoice summed.
data::SqlFragment RealisedGoodsQuery(const RealisedGoodsChoices& choices);
/// The rows, each line's SUMMA rounded to cents, and AGENT_TOTAL: the sum of
/// the agent's rounded amounts.
report::Rows ReadRealisedGoods(db::Database& db, const RealisedGoodsChoices& choices);
/// An amount as "# ##0.00": groups of three digits parted by a blank.
QString MoneyText(double value);
report::Definition RealisedGoodsReport(const RealisedGoodsChoices& choices);

}  // namespace dx::reports
