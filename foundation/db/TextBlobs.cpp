/*
 * Keeps the text-blob column names in one function-local set that SetTextBlobColumns replaces
 * whole and lookups match exactly.
 */
#include "db/TextBlobs.h"

namespace dx::db {
namespace {

QSet<QString>& Columns() {
    static QSet<QString> columns;
    return columns;
}

}  // namespace

void SetTextBlobColumns(const QSet<QString>& upperCaseNames) { Columns() = upperCaseNames; }

bool IsTextBlobColumn(const QString& upperCaseName) { return Columns().contains(upperCaseName); }

}  // namespace dx::db
