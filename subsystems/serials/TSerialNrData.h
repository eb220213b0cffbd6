#pragma once

#include <vector>

#include "data/Dataset.h"
#include "data/SqlFragment.h"

namespace dx::db {
class Database;
}

namespace dx::serials {

/// The serial register's data module: the item list (O_SN with its goods
/// name and the calculated warranty end "DarantLidzDat") and the choice
/// lists of goods, clients, departments and agents. Nothing is opened here;
/// posts are not committed here (the register writes through
/// data::WriteRecord). A new item's key comes from the database.
class TSerialNrData {
public:
    explicit TSerialNrData(db::Database& db);
    TSerialNrData(const TSerialNrData&) = delete;
    TSerialNrData& operator=(const TSerialNrData&) = delete;

    db::Database& database() { return m_db; }

    /// Closes the item list and gives it `statement` with its parameters.
    void MakeSQL(const data::SqlFragment& statement);

    std::vector<data::Dataset*> datasets();

    data::Dataset ibqPreces;    ///< goods with their group
    data::Dataset ibqKlienti;   ///< clients (supplier and buyer)
    data::Dataset ibqNodalas;   ///< departments
    data::Dataset ibqAgenti;    ///< agents (service engineer)
    data::Dataset O_SN;         ///< the items

private:
    db::Database& m_db;
};

}  // namespace dx::serials
