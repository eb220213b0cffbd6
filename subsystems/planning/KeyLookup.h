#pragma once

#include <QComboBox>

namespace dx::db {
class Database;
}

namespace dx::planning {

/// A lookup over "ISN, GNOS" rows: shows the names, holds the key; -1 when
/// nothing is chosen. Typing finds a name by any part of it.
class KeyLookup : public QComboBox {
    Q_OBJECT
public:
    KeyLookup(const QString& name, const QString& sql, QWidget* parent = nullptr);

    /// Reads the rows again, keeping the chosen key when it is still there.
    /// Database errors reach the user; false then.
    bool Reload(db::Database& db);
    int Key() const;
    /// Chooses the row of `key`; -1 (or a key not listed) chooses nothing.
    void SetKey(int key);

private:
    QString m_sql;
    int m_wanted = -1;  // the key to choose once the rows are read
};

}  // namespace dx::planning
