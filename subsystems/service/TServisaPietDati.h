#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/Dataset.h"

namespace dx::db {
class Database;
class Statement;
}  // namespace dx::db

namespace dx::service {

/// The base text of the service request list; the list refresh appends its
/// filter and ORDER BY to it. A request whose client or executor row is
/// missing is never listed (the request table is read first, so the list's
/// order can walk its index).
extern const QString kPietBaseSql;
/// The request list's rows: only the columns its grid shows, over the same
/// rows as kPietBaseSql (whole records are read one at a time; see
/// Dataset::setNarrowRows).
extern const QString kPietListSql;
/// The base text of the execution sheet list; a sheet without its client,
/// agent or kind row is never listed.
extern const QString kIzpBaseSql;
/// The sheet list's rows: the columns its grid shows.
extern const QString kIzpListSql;
/// The columns a posted request writes, in order (ISN is not among them).
extern const QStringList kPietWrittenColumns;
/// The columns a posted execution sheet writes, in order (ISN included;
/// IR_VEIDOTS_PAS and IR_VEIDOTS_IZR are set by their own statements).
extern const QStringList kIzpWrittenColumns;

/// The service data module: every dataset the service request window shows
/// and edits, in one instance for the program. The datasets carry the
/// system's names and are reached as members; a data source name
/// ("O_SERVIS_PIET_DS") stands for its dataset (see dataset()).
///
/// Keys of new rows come from the database: a new request takes its ISN
/// from INSERT ... RETURNING, a new execution sheet from the generator
/// O_SERVIS_IZPGEN just before its insert (the same sequence the day marks
/// inserted without a key use). The request list's date and times of the
/// newest sheet not marked unfinished come with its rows (kPietBaseSql); the
/// blobs of requests, sheets and clients are read when a row's value is
/// first used.
///
/// Every dataset runs on the given connection and its default transaction;
/// posts are not committed here: the window commits (retaining) after them.
class TServisaPietDati {
public:
    /// Sets up the nine datasets on `db`, which must outlive the module.
    /// Nothing is opened.
    explicit TServisaPietDati(db::Database& db);
    ~TServisaPietDati();
    TServisaPietDati(const TServisaPietDati&) = delete;
    TServisaPietDati& operator=(const TServisaPietDati&) = delete;

    /// What creating the service window opens: the request list, the sheet
    /// details, and the kinds, agents, clients and departments lists. The
    /// sheet list and the device list are opened by the list refreshes.
    void OpenForWindow();

    /// A dataset by its name or its data source's name; nullptr when unknown.
    data::Dataset* dataset(const QString& name);
    /// The datasets in the order they are declared.
    std::vector<data::Dataset*> datasets();

    /// After a cancel the device list follows the request list again.
    void O_SERVIS_PIETAfterCancel(data::Dataset& ds);

    data::Dataset O_SERVIS_PIET;  ///< requests; source O_SERVIS_PIET_DS (no auto-edit)
    data::Dataset N_VEIDI;        ///< kinds; source N_VEIDI_DS
    data::Dataset O_DETALAS;      ///< devices of the current request; source O_DETALAS_DS
    data::Dataset O_SERVIS_IZP;   ///< execution sheets; source O_SERVIS_IZP_DS
    data::Dataset N_AGENTS;       ///< agents; source N_AGENTS_DS
    data::Dataset N_KLIENT;       ///< clients offered for choice; source N_KLIENT_DS
    data::Dataset N_DEPART;       ///< departments; source N_DEPART_DS
    data::Dataset O_DET_IZP;      ///< parts used on the current sheet; source O_DET_IZP_DS
    data::Dataset
        O_DET_REM_IZP;  ///< devices repaired on the current sheet; source O_DET_IZP_REM_DS
    /// The kinds a request can have: N_VEIDI without the day-mark kinds
    /// (keys 0 to 2, which only sheets carry).
    data::Dataset N_VEIDI_PIET;

private:
    void setUpRequests();
    void setUpSheets();
    void setUpLists();
};

}  // namespace dx::service
