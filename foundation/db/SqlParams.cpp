/*
 * Scans a statement once, character by character, and copies it to the output, replacing each
 * ":NAME" outside quotes and comments with "?". Quoted runs and comments are copied whole, so a
 * colon or question mark inside them is never taken as a parameter.
 */
#include "db/SqlParams.h"

namespace dx::db {
namespace {

// "$" counts as a name character, just like letters, digits and "_".
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

// Copies a quoted run starting at `i` (a ' or " character) and returns the
// position after its closing quote; a doubled quote stays inside the run.
qsizetype copyQuoted(const QString& sql, qsizetype i, QString& out) {
    const QChar quote = sql[i];
    out += sql[i++];
    while (i < sql.size()) {
        out += sql[i];
        if (sql[i] == quote) {
            // In 'a''b' the inner '' is copied whole and the scan goes on; an unclosed quote
            // copies the rest of the text and returns sql.size().
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                out += sql[++i];
            } else {
                return i + 1;
            }
        }
        ++i;
    }
    return i;
}

}  // namespace

ParsedSql parseNamedParams(const QString& sql) {
    ParsedSql result;
    QString& out = result.text;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            i = copyQuoted(sql, i, out);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // The comment is copied up to the newline, which the next pass copies as ordinary
            // text.
            const qsizetype end = sql.indexOf('\n', i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const qsizetype end = sql.indexOf("*/", i + 2);
            // An unclosed block comment copies everything to the end.
            const qsizetype stop = end < 0 ? sql.size() : end + 2;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == ':' && i + 1 < sql.size() && isNameChar(sql[i + 1]) &&
                   !sql[i + 1].isDigit()) {
            // A colon before a digit, as in "12:30", is copied unchanged. "a = :id or b = :ID"
            // gives "a = ? or b = ?" with the names ID and ID.
            qsizetype j = i + 1;
            while (j < sql.size() && isNameChar(sql[j])) ++j;
            result.names << sql.mid(i + 1, j - i - 1).toUpper();
            out += '?';
            i = j;
        } else {
            // A lone "?" records an empty name, so that names[k] still belongs to the k-th marker.
            if (c == '?') result.names << QString();
            out += c;
            ++i;
        }
    }
    return result;
}

}  // namespace dx::db
