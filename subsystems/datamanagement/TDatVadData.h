#pragma once

#include "data/Dataset.h"
#include "data/SqlFragment.h"

namespace dx::db {
class Database;
}

namespace dx::datamanagement {

/// Data management's data module: the list over the six kinds
/// (`ibqDatVad`, read on demand, with the computed LAIKS and DOK_NOS) and
/// the clients and agents its filters choose from.
class TDatVadData {
public:
    explicit TDatVadData(db::Database& db);
    TDatVadData(const TDatVadData&) = delete;
    TDatVadData& operator=(const TDatVadData&) = delete;

    db::Database& database() { return m_db; }
    /// Closes the list and gives it `statement` with its parameters.
    void SetListStatement(const data::SqlFragment& statement);

    data::Dataset ibqDatVad;
    data::Dataset ibqKlienti;
    data::Dataset ibqAgenti;

private:
    db::Database& m_db;
};

}  // namespace dx::datamanagement
