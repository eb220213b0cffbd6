#pragma once

#include <QList>
#include <QString>

namespace dx::db {
class Database;
}

namespace dx::clients {

/// One client in a pick list: its key (N_KLIENT.ISN) and name.
struct PickedClient {
    int key = 0;
    QString name;
    bool operator==(const PickedClient&) const = default;
};

/// The two lists of the multi-client choice: the clients offered and the
/// clients chosen, each in its own order. Moving a client appends it to the
/// end of the other list, so a client moved there and back comes last.
class ClientPickLists {
public:
    /// True before the first fill (and when the register had no clients).
    bool isEmpty() const { return m_offered.isEmpty() && m_chosen.isEmpty(); }
    /// Offers these clients, in this order, and chooses none.
    void fill(const QList<PickedClient>& clients);

    const QList<PickedClient>& offered() const { return m_offered; }
    const QList<PickedClient>& chosen() const { return m_chosen; }
    /// The chosen clients' keys, in the chosen list's order.
    QList<int> chosenKeys() const;

    /// Moves the offered client at `index` to the end of the chosen list;
    /// false (nothing moves) for an index outside the list.
    bool addOne(int index);
    /// Moves every offered client, in order, to the end of the chosen list.
    void addAll();
    /// Moves the chosen client at `index` to the end of the offered list;
    /// false for an index outside the list.
    bool removeOne(int index);
    /// Moves every chosen client, in order, to the end of the offered list.
    void removeAll();

private:
    QList<PickedClient> m_offered;
    QList<PickedClient> m_chosen;
};

/// The statement that lists the clients to pick from, by name.
QString PickableClientsSql();

/// Every client of the register, in name order, read through a dataset.
/// Throws db::DbError.
QList<PickedClient> ReadPickableClients(db::Database& db);

}  // namespace dx::clients
