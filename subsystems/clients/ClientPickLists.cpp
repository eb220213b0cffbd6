/*
 * Keeps two lists of clients, offered and chosen, and moves entries between them one at a time by
 * index or all at once; fill starts again with everything offered. chosenKeys gives the keys of
 * the chosen entries in the order they were added. ReadPickableClients loads every client's key
 * and name in Latvian name order.
 */
#include "clients/ClientPickLists.h"

#include "data/Dataset.h"
#include "db/Win1257Text.h"

namespace dx::clients {

void ClientPickLists::fill(const QList<PickedClient>& clients) {
    m_offered = clients;
    m_chosen.clear();
}

QList<int> ClientPickLists::chosenKeys() const {
    QList<int> keys;
    keys.reserve(m_chosen.size());
    for (const PickedClient& client : m_chosen) keys << client.key;
    return keys;
}

// An index outside the offered list returns false and changes nothing. The taken client is
// appended to the end of the chosen list.
bool ClientPickLists::addOne(int index) {
    if (index < 0 || index >= m_offered.size()) return false;
    m_chosen << m_offered.takeAt(index);
    return true;
}

void ClientPickLists::addAll() {
    m_chosen << m_offered;
    m_offered.clear();
}

bool ClientPickLists::removeOne(int index) {
    if (index < 0 || index >= m_chosen.size()) return false;
    m_offered << m_chosen.takeAt(index);
    return true;
}

void ClientPickLists::removeAll() {
    m_offered << m_chosen;
    m_chosen.clear();
}

QString PickableClientsSql() {
    return QStringLiteral("SELECT ISN, GNOS\n FROM N_KLIENT\n ORDER BY ") +
           db::LatvianOrder("GNOS");
}

QList<PickedClient> ReadPickableClients(db::Database& db) {
    data::Dataset clients(db, QStringLiteral("N_KLIENT"));
    clients.setSelectSql(PickableClientsSql());
    clients.open();
    QList<PickedClient> list;
    for (bool more = clients.first(); more; more = clients.next())
        list << PickedClient{clients.value(QStringLiteral("ISN")).toInt(),
                             clients.value(QStringLiteral("GNOS")).toString()};
    return list;
}

}  // namespace dx::clients
