/*
 * Turns a modify statement into a lost-update check. ForModifySql parses the statement with two
 * expressions into its table, key column, key parameter and the column and parameter pairs it
 * writes. VerifyUnchanged fills the same fields by hand from a map of read values. Verify then
 * prepares one locking SELECT of the written columns on first use, runs it for the given key and
 * passes each column to the caller's predicate. The prepared statement is kept in m_select, so the
 * database and columns used by the first Verify stay fixed for that object.
 */
#include "data/ConflictCheck.h"

#include <QRegularExpression>

#include "data/Field.h"
#include "db/DbError.h"
#include "db/Statement.h"

namespace dx::data {

ConflictCheck::~ConflictCheck() = default;

std::unique_ptr<ConflictCheck> ConflictCheck::ForModifySql(const QString& modifySql) {
    // For example, "UPDATE T SET A = :A, B = :NEW_B WHERE ISN = :OLD_ISN" gives the table T, the
    // key column ISN, the key parameter OLD_ISN and the pairs (A, A) and (B, NEW_B). A WHERE
    // clause with more than one condition does not match, and nothing is returned.
    static const QRegularExpression statement(
        R"(^\s*update\s+(\w+)\s+set\s+(.+)\s+where\s+(\w+)\s*=\s*:(OLD_\w+)\s*$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression assignment(R"(^\s*(\w+)\s*=\s*:(\w+)\s*$)");
    const QRegularExpressionMatch m = statement.match(modifySql);
    if (!m.hasMatch()) return nullptr;
    std::unique_ptr<ConflictCheck> check(new ConflictCheck);
    check->m_table = m.captured(1).toUpper();
    check->m_keyColumn = m.captured(3).toUpper();
    check->m_keyParam = m.captured(4).toUpper();
    // The SET list is split at every comma, so an expression that contains a comma, such as a
    // function call, breaks into parts that fail the assignment pattern.
    for (const QString& part : m.captured(2).split(',')) {
        const QRegularExpressionMatch a = assignment.match(part);
        // Anything but plain "column = :param" (an expression, a literal) is
        // a statement this check does not understand.
        if (!a.hasMatch()) return nullptr;
        check->m_written.emplace_back(a.captured(1).toUpper(), a.captured(2).toUpper());
    }
    return check;
}

void ConflictCheck::VerifyUnchanged(db::Database& db, const QString& table,
                                    const QString& keyColumn, const QVariant& key,
                                    const QVariantMap& read) {
    ConflictCheck check;
    check.m_table = table;
    check.m_keyColumn = keyColumn;
    // The parameter of each pair is the column itself, so the predicate below looks the column up
    // in read. These names are used as given and are not upper-cased as in ForModifySql.
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        check.m_written.emplace_back(it.key(), it.key());
    check.Verify(db, key, [&](const QString& column, const QVariant& stored) {
        return SameValue(read.value(column), stored);
    });
}

bool ConflictCheck::SameValue(const QVariant& read, const QVariant& stored) {
    // Two NULLs match, and a NULL never matches a value, even where QVariant's == would call the
    // two equal.
    if (read.isNull() || stored.isNull()) return read.isNull() == stored.isNull();
    return read == stored;
}

void ConflictCheck::Verify(db::Database& db, const QVariant& key, const Matches& matches) {
    if (!m_select) {
        QStringList columns;
        for (const auto& [column, param] : m_written) columns << column;
        m_select = std::make_unique<db::Statement>(db, "SELECT " + columns.join(", ") + " FROM " +
                                                           m_table + " WHERE " + m_keyColumn +
                                                           " = :KEY WITH LOCK");
    }
    db::Statement& select = *m_select;
    try {
        select.set("KEY", key).execute();
        // The cursor is closed on each path, including the throw below, before the kept statement
        // runs again.
        if (!select.next()) {
            select.close();
            return;
        }
    } catch (const db::DbError& e) {
        // Another user's change of the row, saved or not, is a change all
        // the same.
        if (db::IsUpdateConflict(e)) throw DataError(kChangedByOthers);
        throw;
    }
    // Select column i is the column of m_written[i], because the select list was built in
    // m_written's order. The predicate is given the parameter name, not the column name.
    for (int i = 0; i < int(m_written.size()); ++i) {
        if (!matches(m_written[size_t(i)].second, select.value(i))) {
            select.close();
            throw DataError(kChangedByOthers);
        }
    }
    select.close();
}

}  // namespace dx::data
