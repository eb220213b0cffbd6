#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "data/Dataset.h"

namespace dx::db {
class Database;
}

namespace dx::sales {

/// The columns a posted sales request writes, in order (ISN is not among
/// them: a new request's key comes back from the insert).
extern const QStringList kRequestWrittenColumns;
/// The columns a posted execution sheet writes, the offer texts and their
/// bold flags included.
extern const QStringList kSheetWrittenColumns;

/// The sales data module: every dataset the sales window shows and edits,
/// one instance for the program. The request list O_REALIZ_PIET and the
/// sheet list O_REALIZ_IZP are reopened only by the window's list refresh;
/// the goods lines follow the current request and sheet. Posts are not
/// committed here (the window writes through data::WriteRecord).
///
/// Keys of new requests and sheets come back from INSERT ... RETURNING; the
/// executor's name and the comments' start are columns of the list
/// statements (sales/logic), never a query per row.
class TRealizPietData {
public:
    /// Sets up the datasets on `db`, which must outlive the module. Nothing
    /// is opened.
    explicit TRealizPietData(db::Database& db);
    TRealizPietData(const TRealizPietData&) = delete;
    TRealizPietData& operator=(const TRealizPietData&) = delete;

    /// What creating the sales window opens: the lookup lists.
    void OpenLookups();
    /// The lists read again (after the client register changed them).
    void ReopenLookups();

    /// A dataset by its name; nullptr when unknown.
    data::Dataset* dataset(const QString& name);
    std::vector<data::Dataset*> datasets();

    data::Dataset O_REALIZ_PIET;        ///< the request list; current row = current request
    data::Dataset O_REALIZ_IZP;         ///< the execution sheet list
    data::Dataset O_DETALAS_PIET;       ///< goods lines of the current request
    data::Dataset O_DETALAS_IZP;        ///< goods lines of the current sheet
    data::Dataset N_KLIENT;             ///< buyers offered in the client boxes
    data::Dataset N_AGENTS;             ///< requesters
    data::Dataset N_AGENTS_IZPILD;      ///< executors of a request
    data::Dataset N_AGENTS_REALIZ_IZP;  ///< agents of a sheet
    data::Dataset N_DEPART;             ///< departments

private:
    void setUpRequests();
    void setUpSheets();
    void setUpLines();
    void setUpLookups();
};

}  // namespace dx::sales
