/*
 * Checks table and column names against a plain identifier pattern and builds SQL text from them.
 * The builders call these checks first and throw SqlTextError before any text is returned. OrList
 * also requires each list item to be a whole number. JoinConditions only chains fragments the
 * caller already holds and checks nothing.
 */
#include "util/SqlText.h"

#include <QRegularExpression>

namespace dx::util {

// The message goes to the base class as std::string, so what() carries it, and is kept as QString
// for message().
SqlTextError::SqlTextError(const QString& message)
    : std::invalid_argument(message.toStdString()), m_message(message) {}

bool IsPlainIdentifier(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return pattern.match(name).hasMatch();
}

bool IsColumnReference(const QString& name) {
    // "a.b.c" gives three parts and fails. "a." gives "a" and "", and the empty part fails the
    // identifier pattern.
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() > 2) return false;
    for (const QString& part : parts)
        if (!IsPlainIdentifier(part)) return false;
    return true;
}

// Every non-empty condition, the first included, gets its own " AND " prefix, so {"", "X=1"} gives
// " AND X=1".
QString JoinConditions(const QStringList& conditions) {
    QString out;
    for (const QString& condition : conditions)
        if (!condition.isEmpty()) out += QStringLiteral(" AND ") + condition;
    return out;
}

QString OrList(const QString& column, const QString& list) {
    if (!IsColumnReference(column))
        throw SqlTextError(QStringLiteral("Nederīgs kolonnas nosaukums: \"%1\"").arg(column));
    QStringList comparisons;
    for (const QString& item : list.split(QLatin1Char(','))) {
        bool ok = false;
        const QString key = item.trimmed();
        // Only digits with an optional minus: toLongLong alone would also
        // take a leading "+" or blanks inside.
        static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
        // When the pattern fails, ok stays false and the item throws. A matching key too long for
        // 64 bits also leaves ok false, so 20 digits throw as well.
        const qint64 value = integer.match(key).hasMatch() ? key.toLongLong(&ok) : 0;
        if (!ok)
            throw SqlTextError(QStringLiteral("Saraksta elements nav vesels skaitlis: \"%1\"").arg(item));
        // The parsed value is written back rather than the item's text, so "007" becomes "C=7" and
        // " 3" becomes "C=3".
        comparisons << column + QLatin1Char('=') + QString::number(value);
    }
    return QStringLiteral(" (") + comparisons.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

namespace {

// The table and every column are checked before any text is built, so one bad name rejects the
// whole statement.
void RequireIdentifiers(const QString& table, const QStringList& columns) {
    if (!IsPlainIdentifier(table))
        throw SqlTextError(QStringLiteral("Nederīgs tabulas nosaukums: \"%1\"").arg(table));
    for (const QString& c : columns)
        if (!IsPlainIdentifier(c))
            throw SqlTextError(QStringLiteral("Nederīgs kolonnas nosaukums: \"%1\"").arg(c));
}

}  // namespace

QString UpdateByKeySql(const QString& table, const QStringList& columns) {
    RequireIdentifiers(table, columns);
    QStringList sets;
    // Each parameter is named after its column, so the caller binds ":C1" for column C1 and binds
    // the old key as OLD_ISN.
    for (const QString& c : columns) sets << c + " = :" + c;
    return "update " + table + " set " + sets.join(", ") + " where ISN = :OLD_ISN";
}

QString InsertSql(const QString& table, const QStringList& columns, bool returningKey) {
    RequireIdentifiers(table, columns);
    QStringList params;
    for (const QString& c : columns) params << ":" + c;
    return "insert into " + table + " (" + columns.join(", ") + ") values (" + params.join(", ") +
           ")" + (returningKey ? " returning ISN" : "");
}

}  // namespace dx::util
