#pragma once

#include <QString>

namespace dx::db {
class DbError;
}

namespace dx::core {

/// Whether attaching to the local database file `location` failed because
/// another process on this computer holds it open (another program with the
/// embedded engine, or a Firebird server in its SuperServer mode): the engine then
/// refuses with SQL code -902 and the I/O error code (isc_io_error) of its
/// file lock, followed by isc_already_opened.
///
/// db::DbError carries the SQL code and the first engine code only, and the
/// I/O error code is shared by every failing file operation (a folder in the
/// file's place gives it too). So, after the codes match, the file's lock is
/// tried the way the engine takes it (flock, shared, without waiting): it is
/// refused only while another process holds it. Always false for a server
/// location ("server:path").
bool OpenInAnotherProgram(const db::DbError& attachError, const QString& location);

}  // namespace dx::core
