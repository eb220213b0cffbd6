#pragma once

#include <QString>

#include "clients/logic/CheckResult.h"

namespace dx::db {
class Database;
}

namespace dx::clients {

/// The most characters a consultation type's name takes.
inline constexpr int kKindNameLength = 30;
/// Keys up to this one are the reserved day-mark kinds, never listed here.
inline constexpr int kLastReservedKind = 2;

/// A consultation type: its name and who is told by mail when a request or
/// an execution entry of it is saved.
struct Kind {
    int isn = 0;  ///< 0 for a new type
    QString name;
    bool mailClient = false;
    bool mailExecutor = false;
    bool mailRequester = false;
    bool mailAgents = false;
};

/// "+" for a set flag ("T"), "-" for any other value.
QString FlagView(const QVariant& flag);

/// The name check before a type is stored: an empty (or blank) name is
/// refused ("Nav ievadīts nosaukums!!!"); a name another type already has
/// asks "Tāds nosaukums jau eksistē!!! Turpināt?". `kind.name` must be
/// trimmed. Throws db::DbError.
Check CheckKindName(db::Database& db, const Kind& kind);

/// Inserts a new type (its key from the database) or updates the type
/// `kind.isn`, and commits. Returns the type's key. Throws db::DbError.
int StoreKind(db::Database& db, const Kind& kind);

/// Deletes a type and commits: false when requests or execution entries
/// still name it, or it is a reserved kind (nothing deleted). Throws
/// db::DbError for any other failure.
bool DeleteKind(db::Database& db, int isn);
/// The message when a type cannot be deleted.
QString CannotDeleteKindText();

}  // namespace dx::clients
