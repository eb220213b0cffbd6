#pragma once

#include <vector>

#include "data/Dataset.h"

namespace dx::db {
class Database;
}

namespace dx::clients {

class ClientSeek;

/// The client register's data module: the client list with the edited
/// client, the lists its pick lists offer and the detail lists of its
/// pages. Nothing is opened here; the register opens what its pages show.
///
/// The list reads the two agents' names in its own statement; the contract
/// types (LIG_GNOS) are worked out from the row. A new client's key comes
/// from the database (INSERT ... RETURNING). Posts are not committed here:
/// the register writes through data::WriteRecord.
class TClientData {
public:
    explicit TClientData(db::Database& db);
    TClientData(const TClientData&) = delete;
    TClientData& operator=(const TClientData&) = delete;

    db::Database& database() { return m_db; }

    /// Closes the client list and sets its statement for the search and the
    /// selection condition (the caller opens it).
    void MakeSQL(const ClientSeek& seek, const QString& selectionCondition);

    /// The datasets in the order they are declared.
    std::vector<data::Dataset*> datasets();

    data::Dataset N_AGENTS;     ///< agents for the agent pick lists
    data::Dataset N_KLIENT;     ///< the client list and the edited client
    data::Dataset O_SPECCENAS;  ///< special prices of the current client
    data::Dataset O_SN;         ///< serial goods the current client bought
    data::Dataset Mestari;      ///< service engineers of the client's goods
    data::Dataset N_BANKA;      ///< banks for the bank pick list

private:
    void setUpClients();
    void setUpDetails();

    db::Database& m_db;
};

}  // namespace dx::clients
