#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace dx::db {
class Database;
}

namespace dx::clients {

// --- Agent set texts ----------------------------------------------------------
//
// A client's attached agents (N_KLIENT.ATLAUTIEAGENTI) are agent keys each
// followed by ","; a user's visible agents and the check list's result are
// keys separated by ",", "0" meaning none.

/// The keys of a set text, in order; entries that are not whole numbers
/// above 0 are skipped.
QList<int> AgentKeys(const QString& set);
/// Keys separated by "," (no final ","); "0" when there are none.
QString AgentSetText(const QList<int>& keys);

/// Whether `list` (keys each followed by ",") holds the entry of `agent`: its
/// key followed by ",", at the start of the text or right after a ",".
bool HasAgentEntry(const QString& list, int agent);
/// `list` with the entry of `from` replaced by the entry of `to` (left out
/// when `list` already holds it); unchanged when there is no entry of `from`.
QString ReplaceAgentEntry(const QString& list, int from, int to);

/// The check list's set for a client's attached agents: the text without
/// its final ",".
QString AttachedAgentsForCheckList(const QString& stored);
/// What the client stores from the check list's result: the result with a
/// "," appended, unless it is "0" or empty.
QString AttachedAgentsToStore(const QString& chosen);

/// The keys of `chosen` that `allowed` (a user's visible agents) does not
/// hold; none when `allowed` is empty or "0" (no limit).
QList<int> AgentsNotAllowed(const QList<int>& chosen, const QString& allowed);

// --- Forbidden sale prices ----------------------------------------------------

/// The number of sale prices.
inline constexpr int kPriceCount = 13;
/// The marker of price `n` in a forbidden-price text: "|n|".
QString PriceMarker(int n);
bool IsPriceForbidden(const QString& text, int n);
/// The markers of the given prices, in that order.
QString ForbiddenPricesText(const QList<int>& prices);
/// "n. pārdošanas cena".
QString PriceCaption(int n);

// --- The agent check list -------------------------------------------------------

/// One item of the check list: an agent (or a price number) and its tick.
struct CheckItem {
    int key = 0;
    QString caption;
    bool checked = false;
    bool operator==(const CheckItem&) const = default;
};

/// The agents of the check list, by name: every agent with the members of
/// `set` ticked, or with `showAll` false only the members. Agent keys are
/// read with one statement and never joined into its text. Throws
/// db::DbError.
QList<CheckItem> AgentCheckItems(db::Database& db, const QString& set, bool showAll);
/// The prices of the check list: 1 to 13 with the forbidden ones ticked, or
/// with `showAll` false only those.
QList<CheckItem> PriceCheckItems(const QString& forbidden, bool showAll);

/// The check list's result in the agents mode: the ticked keys in list
/// order, "0" when none.
QString CheckedAgentsText(const QList<CheckItem>& items);
/// The check list's result in the prices mode: the ticked prices' markers.
QString CheckedPricesText(const QList<CheckItem>& items);

}  // namespace dx::clients

namespace dx::clients {

/// The message when an agent cannot be deleted.
QString CannotDeleteAgentText();
/// Deletes an agent and commits: refused (false, nothing deleted) for the
/// placeholder agent and for an agent that other records name (clients,
/// units, requests, sheets, serial items, users, documents, projects,
/// warehouse documents, payments). Throws db::DbError.
bool DeleteAgent(db::Database& db, int agent);

}  // namespace dx::clients
