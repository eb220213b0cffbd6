#pragma once

#include <QString>
#include <vector>

#include "datamanagement/logic/RecordKinds.h"

namespace dx::core {
struct Session;
}
namespace dx::db {
class Database;
}

namespace dx::datamanagement {

/// The refusals of attaching a record under another.
inline constexpr const char* kNoFocus = "Vajag norādīt kam pielikt!";
inline constexpr const char* kNotItself = "Nevar pielikt paši sevi!";
inline constexpr const char* kHasParent = "Nevar pielikt dokumentu. Tas jau ir pielikts!";
inline constexpr const char* kWouldLoop =
    "Nevar pielikt dokumentu. Tas jau ir saistīts ar šo dokumentu.";
inline constexpr const char* kMissing = "Ieraksts vairs nav atrodams.";
inline constexpr const char* kHeldByAnother =
    "Ierakstu pašlaik maina cits lietotājs. Mēģiniet vēlreiz.";
inline constexpr const char* kNothingChosen = "Vajag izvelēties ko noņemt!";

/// Whether `session` may attach a record of kind `flag` under another or
/// detach it: the edit right of the record's own register.
bool MayChangeLinks(const core::Session& session, const QString& flag);

/// Attaches `child` under `parent` (ISPARENT, ISPARENT_FLAG of the child's
/// row) and commits, as one step in the connection's default transaction.
/// The child's row and every record from `parent` up to the top of its
/// chain are read with a lock, so the checks hold until the commit: a second
/// user attaching at the same time either waits for nothing and is refused
/// (a row another transaction holds), or sees this link once committed.
/// Refused, changing nothing: no parent chosen (isn -1), the record itself,
/// a child that already has a parent, a parent that descends from the child,
/// a record no longer there, a row another user holds. Returns the refusal's
/// message, empty when attached. Throws db::DbError for other database
/// failures (nothing written).
QString Attach(db::Database& db, const RecordKey& child, const RecordKey& parent);

/// Detaches `child` from `parent` and commits; a child that meanwhile has
/// another parent is left alone. Returns whether a link was removed. Throws
/// db::DbError (nothing written).
bool Detach(db::Database& db, const RecordKey& child, const RecordKey& parent);

/// The parent of a record (isn -1 for none). Throws db::DbError.
RecordKey ParentOf(db::Database& db, const RecordKey& record);

/// One node of a record's children tree.
struct ChildNode {
    RecordKey key;
    QString text;  ///< number, date, client, kind and the start of the notes
    std::vector<ChildNode> children;
};

/// The children of `record`, to any depth, in the order SP, SI, RP, RI, DR,
/// PR (rejected ones left out); one statement per record with children. A
/// link that leads back up the tree (data written by other means) is shown
/// once and not followed. Throws db::DbError.
std::vector<ChildNode> ReadChildren(db::Database& db, const RecordKey& record);

}  // namespace dx::datamanagement
