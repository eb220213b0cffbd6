#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dx::db {
class Database;
class Statement;
}  // namespace dx::db

namespace dx::data {

/// What a user is told when a record was changed by someone else between
/// reading it and saving it.
inline const QString kChangedByOthers = QStringLiteral(
    "Ierakstu pa to laiku ir mainījis cits lietotājs. Pārlasiet to un labojiet vēlreiz.");

/// Guards a modify statement of the shape
/// `UPDATE table SET column = :PARAM, ... WHERE key = :OLD_KEY` against lost
/// updates: just before the update runs, the row is read again and locked
/// (`SELECT ... WITH LOCK`, in the writing transaction), and every column the
/// update writes must still hold the value the editing user read. Otherwise
/// the save is refused with kChangedByOthers and nothing is written. A row
/// locked by another user's unsaved change fails at once with the server's
/// lock conflict. No column or table is added to the shared tables.
class ConflictCheck {
public:
    /// The check for `modifySql`, or nothing when the statement has another
    /// shape (such datasets are not guarded).
    static std::unique_ptr<ConflictCheck> ForModifySql(const QString& modifySql);
    ~ConflictCheck();

    /// Whether the stored value of the column written from `param` is still
    /// the one the user read (true for a parameter that is not a field).
    using Matches = std::function<bool(const QString& param, const QVariant& stored)>;

    /// Reads and locks the row whose key is `key` and asks `matches` about
    /// each written column. Throws DataError(kChangedByOthers) on the first
    /// difference, db::DbError from the server (a lock conflict among them).
    /// A row that is gone passes: the update then finds nothing and says so.
    void Verify(db::Database& db, const QVariant& key, const Matches& matches);

    /// The same check for a row a command writes without a dataset: the
    /// columns of `read` (column name → the value the user read) of the row
    /// of `table` whose `keyColumn` is `key` are read again and locked, and
    /// must still hold what `read` says. Names are fixed names of the
    /// program, never typed text. Throws as Verify.
    static void VerifyUnchanged(db::Database& db, const QString& table, const QString& keyColumn,
                                const QVariant& key, const QVariantMap& read);
    /// Whether a stored value is still the one read (NULL equals only NULL).
    static bool SameValue(const QVariant& read, const QVariant& stored);

    /// The key parameter of the update, e.g. "OLD_ISN".
    const QString& KeyParam() const { return m_keyParam; }

private:
    ConflictCheck() = default;

    QString m_table;
    QString m_keyColumn;
    QString m_keyParam;                                  // "OLD_..."
    std::vector<std::pair<QString, QString>> m_written;  // column, parameter
    std::unique_ptr<db::Statement> m_select;
};

}  // namespace dx::data
