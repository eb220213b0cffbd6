#pragma once

#include <ibase.h>

#include <QString>

namespace dx::db {

/// Throws DbError for a failed status vector, with the server's message lines
/// joined by line breaks, its SQL code and the first engine code.
void throwIfError(const ISC_STATUS* status, const char* where);

/// The server's message text of a status vector.
QString statusText(const ISC_STATUS* status);

}  // namespace dx::db
