#pragma once

#include <QString>
#include <QStringList>

#include "util/CheckResult.h"

namespace dx::db {
class Database;
}

namespace dx::documents {

/// The types the documents have, in the database's grouping order (the
/// lists of "Dokumentu tipu maiņa"). Throws db::DbError.
QStringList DocumentTypes(db::Database& db);

/// Checks "Mainīt" makes on the two texts (trimmed first): "from" given,
/// "to" given, and the two different. The focus names the list to fix:
/// "cbMainitTipuNo" or "cbMainitTipuUz".
util::CheckResult CheckTypeChange(const QString& from, const QString& to);

/// Gives every document of type `from` the type `to` (both trimmed) and
/// commits, as one step: on a failure nothing is changed. Returns how many
/// documents changed (none for a type no document has). Throws db::DbError.
int ChangeDocumentType(db::Database& db, const QString& from, const QString& to);

/// Writes every internal number that is not right-aligned to the column's
/// 15 characters again with blanks in front, and commits, as one step.
/// Numbers already 15 characters long are left alone, so a second run
/// changes nothing. Returns how many changed. Throws db::DbError.
int FillInternalNumbers(db::Database& db);

}  // namespace dx::documents
