#pragma once

#include <QString>

namespace dx::db {

/// A text column (at most 250 characters) as windows-1257 text, for UPPER,
/// LIKE, STARTING WITH and CONTAINING without case: in a database of the
/// character set NONE, as older databases are, those fold only the ASCII
/// letters, so a search for "dā" would miss "DĀ". A no-op in a WIN1257
/// database. `column` is the program's own name, never typed text.
inline QString Win1257Text(const QString& column) {
    return "CAST(" + column + " AS VARCHAR(250) CHARACTER SET WIN1257)";
}

/// A text column in the Latvian order (Ā right after A, Č after C, ... Ž
/// after Z, capitals beside small letters), for ORDER BY: the column as
/// windows-1257 text in the database's Latvian collation. The preparing
/// command indexes this expression on the long name lists (clients, goods),
/// so their first screens still come from an index.
inline QString LatvianOrder(const QString& column) {
    return Win1257Text(column) + " COLLATE WIN1257_LV";
}

/// The same for a text blob (of sub-type 0 in an older database).
inline QString Win1257TextBlob(const QString& column) {
    return "CAST(" + column + " AS BLOB SUB_TYPE TEXT CHARACTER SET WIN1257)";
}

}  // namespace dx::db
