#pragma once

#include <vector>

#include "data/Dataset.h"
#include "data/SqlFragment.h"

namespace dx::db {
class Database;
}

namespace dx::documents {

/// The document register's data module: the document list with the edited
/// document, and the agents, clients and departments its pick lists offer.
/// Nothing is opened here. The list reads only what its grid shows; the
/// whole record of a row (its content and scanned picture too) is read by
/// key when the form shows it. A new document's key comes from the
/// database (INSERT ... RETURNING). Posts are not committed here: the
/// register writes through data::WriteRecord.
class TDokRegData {
public:
    explicit TDokRegData(db::Database& db);
    TDokRegData(const TDokRegData&) = delete;
    TDokRegData& operator=(const TDokRegData&) = delete;

    db::Database& database() { return m_db; }

    /// Closes the list and gives it the statement for `where` and the
    /// ORDER BY clause `orderBy` (empty: the database's order).
    void MakeSQL(const data::SqlFragment& where, const QString& orderBy);

    std::vector<data::Dataset*> datasets();

    data::Dataset ibqAgenti;     ///< agents: receiver, handed to
    data::Dataset ibqKlients;    ///< clients
    data::Dataset ibqNodalas;    ///< departments
    data::Dataset ibqDokumenti;  ///< the document list

private:
    db::Database& m_db;
};

}  // namespace dx::documents
