/*
 * Parses, builds and edits agent key texts, where the stored attached-agents form ends every key
 * with "," and the check-list form separates keys with ",". It also encodes forbidden sale prices
 * as "|n|" markers. AgentCheckItems and PriceCheckItems turn a text into ticked items, and
 * CheckedAgentsText and CheckedPricesText turn the ticks back into text. DeleteAgent refuses any
 * agent that other tables still name.
 */
#include "clients/logic/AgentSets.h"

#include <QStringList>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"

namespace dx::clients {

// Example: " 5, x,0,7" gives [5, 7], because "x" fails toInt and "0" is not above 0; "0" alone
// gives an empty list.
QList<int> AgentKeys(const QString& set) {
    QList<int> keys;
    for (const QString& part : set.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int key = part.trimmed().toInt(&ok);
        if (ok && key > 0) keys << key;
    }
    return keys;
}

QString AgentSetText(const QList<int>& keys) {
    QStringList parts;
    for (int k : keys) parts << QString::number(k);
    // An empty list gives "0", which AgentKeys reads back as empty.
    return parts.isEmpty() ? QStringLiteral("0") : parts.join(',');
}

namespace {

// Where the entry of `agent` begins in `list`, or -1.
qsizetype EntryPosition(const QString& list, int agent) {
    const QString entry = QString::number(agent) + ',';
    // A match counts only at the start or after a ",". In "11,1," the search for "1," first hits
    // position 1 inside "11,", which follows a "1" and is skipped, and then finds position 3.
    for (qsizetype p = list.indexOf(entry); p >= 0; p = list.indexOf(entry, p + 1))
        if (p == 0 || list[p - 1] == ',') return p;
    return -1;
}

}  // namespace

bool HasAgentEntry(const QString& list, int agent) { return EntryPosition(list, agent) >= 0; }

QString ReplaceAgentEntry(const QString& list, int from, int to) {
    const qsizetype p = EntryPosition(list, from);
    if (p < 0) return list;
    const QString fromEntry = QString::number(from) + ',';
    const QString rest = list.mid(p + fromEntry.size());
    // Example: "3,7,12," with from 7 and to 12 finds p = 2, keeps "3," and "12,", and adds no
    // second "12,", giving "3,12,".
    const QString toEntry = HasAgentEntry(list, to) ? QString() : QString::number(to) + ',';
    return list.left(p) + toEntry + rest;
}

QString AttachedAgentsForCheckList(const QString& stored) {
    // Stored "3,7," becomes the check list's "3,7", and AttachedAgentsToStore turns it back.
    return stored.endsWith(',') ? stored.chopped(1) : stored;
}

QString AttachedAgentsToStore(const QString& chosen) {
    if (chosen.isEmpty() || chosen == "0") return chosen;
    return chosen + ',';
}

QList<int> AgentsNotAllowed(const QList<int>& chosen, const QString& allowed) {
    const QString limit = allowed.trimmed();
    // An empty or "0" limit lets the user see every agent, so nothing is outside.
    if (limit.isEmpty() || limit == "0") return {};
    const QList<int> allowedKeys = AgentKeys(limit);
    QList<int> outside;
    for (int k : chosen)
        if (!allowedKeys.contains(k)) outside << k;
    return outside;
}

QString PriceMarker(int n) { return '|' + QString::number(n) + '|'; }

// The bars on both sides keep price 3 from matching inside "|13|".
bool IsPriceForbidden(const QString& text, int n) { return text.contains(PriceMarker(n)); }

QString ForbiddenPricesText(const QList<int>& prices) {
    QString text;
    for (int n : prices) text += PriceMarker(n);
    return text;
}

QString PriceCaption(int n) { return QString::number(n) + ". pārdošanas cena"; }

QList<CheckItem> AgentCheckItems(db::Database& db, const QString& set, bool showAll) {
    const QList<int> members = AgentKeys(set);
    db::Statement st(
        db, "SELECT ISN, GNOS FROM N_AGENTS ORDER BY " + db::LatvianOrder("GNOS") + ", ISN");
    st.execute();
    QList<CheckItem> items;
    while (st.next()) {
        const int key = st.value(0).toInt();
        const bool member = members.contains(key);
        // Items follow the query's name-then-key order. A set member with no N_AGENTS row gets no
        // item.
        if (member || showAll) items.append({key, st.value(1).toString(), member});
    }
    return items;
}

QList<CheckItem> PriceCheckItems(const QString& forbidden, bool showAll) {
    QList<CheckItem> items;
    for (int n = 1; n <= kPriceCount; ++n) {
        const bool ticked = IsPriceForbidden(forbidden, n);
        if (ticked || showAll) items.append({n, PriceCaption(n), ticked});
    }
    return items;
}

QString CheckedAgentsText(const QList<CheckItem>& items) {
    QList<int> keys;
    for (const CheckItem& i : items)
        if (i.checked) keys << i.key;
    return AgentSetText(keys);
}

QString CheckedPricesText(const QList<CheckItem>& items) {
    QList<int> prices;
    for (const CheckItem& i : items)
        if (i.checked) prices << i.key;
    return ForbiddenPricesText(prices);
}

}  // namespace dx::clients

#include "clients/logic/ClientRecord.h"
#include "data/RecordWrite.h"

namespace dx::clients {

QString CannotDeleteAgentText() { return "Nevar izdzēst aģentu - ir atrasti ieraksti."; }

bool DeleteAgent(db::Database& db, int agent) {
    static const QList<Reference> references = {
        {"N_KLIENT", "ISAGENTS"},        {"N_KLIENT", "ISAGENTS2"},
        {"N_KLIENT", "ISKLAGENTS"},      {"N_KL_STRV", "ISSERVISS"},
        {"O_SERVIS_PIET", "ISIZPILDITAJS"}, {"O_SERVIS_PIET", "ISPIETEICEJS"},
        {"O_SERVIS_IZP", "ISAGENTS"},    {"O_REALIZ_PIET", "ISIZPILDITAJS"},
        {"O_REALIZ_PIET", "ISPIETEICEJS"}, {"O_REALIZ_IZP", "ISIZPILDITAJS"},
        {"O_SN", "ISAGENTS"},            {"O_USERS", "ISAGENTS"},
        {"O_DOKREG_HEAD", "ISAGENTS"},   {"O_DOKREG_HEAD", "ISIZPILDITAJS"},
        {"O_PROJEKTI", "ISPIETEICEJS"},  {"O_PROJEKTI", "ISIZPILDITAJS"},
        {"O_PAVOUT", "ISAGENTS"},        {"O_PASPAV", "ISAGENTS"},
        {"O_APMAKS", "ISAGENTS"},
    };
    // Keys 1 and below are refused before any database work.
    if (agent <= 1) return false;
    bool deleted = false;
    data::WriteAndCommit(db, [&] {
        // The reference check runs in the same WriteAndCommit call as the delete. Returning early
        // leaves `deleted` false.
        if (IsReferenced(db, references, agent)) return;
        db::Statement row(db, "DELETE FROM N_AGENTS WHERE ISN = :ISN");
        row.set("ISN", agent).execute();
        // A key with no row also gives false.
        deleted = row.affectedRows() > 0;
    });
    return deleted;
}

}  // namespace dx::clients
