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

/// Whether a failed status vector says the attachment's connection is gone:
/// the network failed, the server went away or ended the attachment. Decided
/// by the engine's codes, never by the text.
bool reportsLostConnection(const ISC_STATUS* status);

/// Whether a failed attach says that no server answered at the location
/// (refused, timed out, unreachable), as opposed to a server that answered
/// with a refusal of its own (a wrong password, a missing file).
bool reportsNoServer(const ISC_STATUS* status);

class Database;

/// Throws for a failed status vector of a call on `db`'s attachment:
/// ConnectionLost when the connection is gone (see Database::fail), DbError
/// otherwise. Does nothing for a status vector without a failure.
void check(Database& db, const ISC_STATUS* status, const char* where);

/// The server's message text of a status vector.
QString statusText(const ISC_STATUS* status);

}  // namespace dx::db
