#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dx::db {
class Database;
}

namespace dx::clients {

/// The settings section that keeps the client selection between runs.
inline constexpr char kClientSelectionSection[] = "KlientaAtlase";

/// The number of contract types offered ("Apkalpe (datoru)" ... "Nav līguma").
inline constexpr int kContractTypeCount = 8;
/// The index of "Nav līguma": none of the seven contract columns is set.
inline constexpr int kNoContractIndex = 7;

/// Narrowing of the client register's list by primary agent, secondary agent
/// and contract type. An agent key of -1 means no agent chosen; a contract
/// index of -1 means no type chosen.
struct ClientSelection {
    bool primaryChecked = false;
    int primaryAgent = -1;
    bool secondaryChecked = false;
    int secondaryAgent = -1;
    bool contractChecked = false;
    int contractIndex = -1;

    bool operator==(const ClientSelection&) const = default;
};

/// The contract types in index order, as the contract list shows them.
QStringList ContractTypeNames();

/// The condition piece over N_KLIENT's contract columns for one contract
/// type; empty for an index outside 0..7.
QString ContractTypeCondition(int index);

/// The condition that narrows N_KLIENT to the selection, to be joined after
/// WHERE: the ticked pieces in the order primary agent, secondary agent,
/// contract type, separated by " AND "; empty when nothing is ticked. A
/// ticked agent box without an agent gives the key -1, which no client has.
/// Only integer keys and fixed fragments make up the text.
QString ClientSelectionCondition(const ClientSelection& selection);

/// The selection stored in the settings store; a fresh store gives nothing
/// ticked and nothing chosen. Never throws.
ClientSelection LoadClientSelection();
/// Writes all six values of the selection. Never throws.
void StoreClientSelection(const ClientSelection& selection);

/// The keys of the clients that the selection lets through, in name order.
/// Throws db::DbError.
QList<int> MatchingClients(db::Database& db, const ClientSelection& selection);

}  // namespace dx::clients
