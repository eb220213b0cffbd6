#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <stdexcept>

namespace dx::util {

/// Thrown by the SQL text builders when a name or value handed to them could
/// change what the statement does (anything but a plain identifier where a
/// table or column is expected, anything but an integer in a key list).
/// Nothing is run.
class SqlTextError : public std::invalid_argument {
public:
    explicit SqlTextError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

/// True for a plain SQL identifier: a letter or "_" followed by letters,
/// digits, "_" or "$" (no quotes, blanks, dots or operators).
bool IsPlainIdentifier(const QString& name);

/// True for a plain identifier or a qualified one ("alias.COLUMN").
bool IsColumnReference(const QString& name);

/// Appends " AND " and the condition for every non-empty condition, in order,
/// so the result can follow a WHERE clause directly; empty when all are
/// empty. The conditions are fixed SQL fragments built by the program.
QString JoinConditions(const QStringList& conditions);
inline QString JoinConditions(std::initializer_list<QString> conditions) {
    return JoinConditions(QStringList(conditions));
}

/// " (C=a or C=b ...)" for the column C and the comma-separated integer keys
/// a,b,...; e.g. OrList("a.isn", "3,7") is " (a.isn=3 or a.isn=7)".
/// Blanks around a key are dropped. Throws SqlTextError when the column is
/// not a (qualified) identifier or an item is not an integer, which includes
/// an empty list or an empty item.
QString OrList(const QString& column, const QString& list);

/// "update T set C1 = :C1, ... where ISN = :OLD_ISN": the modify statement
/// of a dataset that writes these columns of table T by its key. Throws
/// SqlTextError when a name is not a plain identifier.
QString UpdateByKeySql(const QString& table, const QStringList& columns);

/// "insert into T (C1, ...) values (:C1, ...)", with " returning ISN" when
/// `returningKey`. Throws SqlTextError when a name is not a plain identifier.
QString InsertSql(const QString& table, const QStringList& columns, bool returningKey);

}  // namespace dx::util
