#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace dx::db {
class Database;
}

namespace dx::documents {

/// How many paths a request keeps in PIEV_DOK.
inline constexpr int kAttachedRows = 3;

/// The lines of a PIEV_DOK text (lines end with CR LF or LF; the empty
/// text after the last line end is no line).
QStringList PathLines(const QString& text);

/// The paths the dialog shows in its three rows: the first three lines.
std::array<QString, kAttachedRows> ShownPaths(const QString& text);

/// PIEV_DOK written from the three rows: the non-empty ones in row order,
/// each ended by CR LF, so that emptied rows close up. Empty when none is
/// given.
QString JoinPaths(const std::array<QString, kAttachedRows>& rows);

/// Every path attached to a service or sales request of the client: each
/// request's lines in order (empty lines and repeats as they are, all of
/// them). Throws db::DbError.
QStringList ClientDocumentLinks(db::Database& db, int client);

}  // namespace dx::documents
