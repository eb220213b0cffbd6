#pragma once

// The contracts report: service contracts of serial-numbered items whose
// term ends in a period, with the dialog's remembered choices.
#include <QDate>
#include <QString>

#include "data/SqlFragment.h"
#include "report/Definition.h"
#include "report/Rows.h"
#include "settings/ChoiceTable.h"

namespace dx::db {
class Database;
}

namespace dx::reports {

/// Items of "Kārtošana" `rgSort`.
enum ContractSort { ContractsByClient = 0, ContractsByTerm = 1, ContractsByGoods = 2 };

/// The choices of the dialog `TfmLigAtlase`; -1 is a cleared box or no sort.
struct ContractChoices {
    QDate from, to;
    int client = -1;
    int goods = -1;
    int goodsGroup = -1;
    int sort = -1;

    bool operator==(const ContractChoices&) const = default;
};

/// Section "LigAtskFiltrs": "lig_no", "lig_lidz", "isklient", "isdetala",
/// "isprgrupa", "sort".
const settings::ChoiceTable<ContractChoices>& ContractChoiceTable();
/// The stored choices over the defaults of a first use: the month of
/// `today`, no box chosen, no sort.
ContractChoices RestoreContractChoices(const QDate& today);
void StoreContractChoices(const ContractChoices& choices);

/// "Atskaite par līgumiem " + from + "-" + to.
QString ContractsTitle(const QDate& from, const QDate& to);
/// Contracts ending from the first to the last day of the period (whole
/// days), narrowed by the chosen keys, in the chosen order (the database's
/// without one). Parameters LIG_NO, LIG_PEC and the chosen keys.
data::SqlFragment ContractsQuery(const ContractChoices& choices);
/// GNOS (client), GNOS1 (goods), IEN_SN, LIG_TERM, LIG_NUMURS.
report::Rows ReadContracts(db::Database& db, const ContractChoices& choices);

struct ContractsHeading {
    QString title;
    QString organisation;
    QString goods, client, goodsGroup;  ///< the boxes' shown texts
};
report::Definition ContractsReport(const ContractsHeading& heading);

}  // namespace dx::reports
