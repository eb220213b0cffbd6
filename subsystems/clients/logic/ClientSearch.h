#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/SqlFragment.h"

namespace dx::clients {

/// The client columns the register's four search fields look in.
inline constexpr char kSeekName[] = "GNOS";
inline constexpr char kSeekAddress[] = "ADRESE";
inline constexpr char kSeekRegNr[] = "REGNR";
inline constexpr char kSeekPhone[] = "TELEFONS";
/// The most characters a search field takes (the widest of the columns).
inline constexpr int kSeekFieldLength = 60;

/// The register's search: the field changed last (`column`, `text`) and the
/// conditions that Enter has added up so far. Each condition is a prefix of
/// one column, compared in upper case; the text travels as a bound value in
/// which the LIKE wildcards a user typed ("%", "_") stand for themselves.
class ClientSeek {
public:
    /// A search field changed: its column (one of the kSeek names) and text.
    void setField(const QString& column, const QString& text);
    const QString& column() const { return m_column; }
    const QString& text() const { return m_text; }

    /// Enter in a search field: a non-empty text adds its condition to the
    /// earlier ones; an empty text drops them all.
    void apply();
    /// Forgets the field and every condition.
    void clear();
    bool isFiltered() const { return !m_conditions.isEmpty(); }

    /// The conditions joined by " AND " (empty when none), their values named
    /// SEEK1, SEEK2, ...
    data::SqlFragment where() const;

private:
    struct Condition {
        QString column;
        QString text;
    };
    QString m_column;
    QString m_text;
    QList<Condition> m_conditions;
};

/// The LIKE pattern for "begins with `text`" (upper-cased), with "\" as the
/// escape character for the wildcards and the escape character itself.
QString LikePrefixPattern(const QString& text);

/// Whether `value` begins with `text`, ignoring case (the quick move of the
/// list while a search field is typed in).
bool StartsWithIgnoringCase(const QString& value, const QString& text);

/// The client register's list: every column of the client record, its two
/// agents' names joined in the same statement, the search conditions and the
/// selection condition of the client selection dialog (integer keys and
/// fixed text only), ordered by name.
data::SqlFragment ClientListSql(const ClientSeek& seek, const QString& selectionCondition);

/// The client record's columns in the list's select (ISN first).
const QStringList& ClientColumns();

}  // namespace dx::clients
