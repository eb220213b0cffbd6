#pragma once

#include <QString>
#include <QStringList>

namespace dx::db {

/// A statement text with its named parameters (":NAME") turned into the
/// positional markers ("?") that the server understands.
struct ParsedSql {
    QString text;       ///< the statement with every ":NAME" replaced by "?"
    QStringList names;  ///< one upper-cased name per marker, in order; names may repeat
};

/// Finds ":NAME" parameters outside string literals, quoted identifiers and
/// comments. Names are letters, digits, "_" and "$", compared without case
/// like the server's identifiers. A lone "?" stays a nameless positional
/// parameter and gets an empty name.
ParsedSql parseNamedParams(const QString& sql);

}  // namespace dx::db
