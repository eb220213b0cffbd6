#pragma once

#include "data/Dataset.h"
#include "data/ListQuery.h"

namespace dx::db {
class Database;
}

namespace dx::projects {

/// The projects' data module: the project list with the edited project
/// (`ibqProjekti`; a new project's key from the database), the linked works
/// of the current project (`ibqSaistitie`, following the list), and the
/// clients and agents the project's lookups offer. Posts are committed by
/// the window through data::WriteRecord.
class TProjektiData {
public:
    explicit TProjektiData(db::Database& db);
    TProjektiData(const TProjektiData&) = delete;
    TProjektiData& operator=(const TProjektiData&) = delete;

    db::Database& database() { return m_db; }
    /// Reopens the list with `query`'s filter and order, back on the project
    /// that was current (when it is still listed).
    void ApplyFilter(const data::ListQuery& query);

    data::Dataset ibqKlienti;
    data::Dataset ibqAgenti;
    data::Dataset ibqProjekti;
    data::Dataset ibqSaistitie;

private:
    db::Database& m_db;
};

}  // namespace dx::projects
