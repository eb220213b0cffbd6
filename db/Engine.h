#pragma once

// The Firebird C interface behind the access layer: the engine's handles and
// its status vectors. Only the layer's own sources (db/*.cpp) include this
// header; the rest of the program sees Database, Transaction and Statement
// without the engine's C header.

#include <ibase.h>

#include <QString>

namespace dx::db {

/// An attachment handle; 0 when not attached.
struct AttachmentHandle {
    isc_db_handle value = 0;
};

/// A transaction handle; 0 when no transaction is active.
struct TransactionHandle {
    isc_tr_handle value = 0;
};

/// Whether a status vector reports a failure.
inline bool failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

/// Throws DbError for a failed status vector, with the server's message lines
/// joined by line breaks, its SQL code and the first engine code.
void throwIfError(const ISC_STATUS* status, const char* where);

/// The server's message text of a status vector.
QString statusText(const ISC_STATUS* status);

}  // namespace dx::db
