/*
 * Holds the logic for moving clients from one agent to another. It checks the pair of agents and
 * builds the queries that list an agent's clients: either as an attached agent, found in the
 * comma-separated ATLAUTIEAGENTI entries, or as the primary agent, found in ISAGENTS. It then
 * rewrites that column for the chosen clients in one committed write. Two date helpers decide
 * whether a client's last contact, such as the PED_KONTAKT value of the attached-agent query,
 * falls before a limit.
 */
#include "clients/logic/AgentChange.h"

#include <QDateTime>

#include "clients/logic/AgentSets.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"

namespace dx::clients {

// The tests run in order: a missing source is reported first, so from 0 to 0 gives the source
// message, not the "same agents" one.
Check CheckAgentChange(int from, int to) {
    if (from < 1) return Check::Error("Nav aģenta no kura pārnest!");
    if (to < 1) return Check::Error("Nav aģenta uz kuru pārnest!");
    if (from == to) return Check::Error("Izvelēti vienādi aģenti.");
    return Check::Ok();
}

namespace {

const char kClientColumns[] =
    "N_KLIENT.ISN, N_KLIENT.GNOS, N_KLIENT.REGNR, N_KLIENT.VALSTS, N_KLIENT.TELEFONS, "
    "N_KLIENT.MOBTELEFONS, N_KLIENT.FAKSS, N_KLIENT.ADRESE";

}  // namespace

data::SqlFragment AttachedAgentClientsSql(int agent) {
    data::SqlFragment f;
    f.text = QString("SELECT ") + kClientColumns +
             ", N_KLIENT.ATLAUTIEAGENTI, "
             "(SELECT MAX(R.DATUMS) FROM O_REALIZ_IZP R WHERE R.ISKLIENT = N_KLIENT.ISN) "
             "PED_KONTAKT FROM N_KLIENT";
    // An agent of 0 or less adds no filter, so every client is listed.
    if (agent > 0) {
        // An entry is the key followed by ",", at the start or after a ",".
        f.text += " WHERE (',' || N_KLIENT.ATLAUTIEAGENTI) LIKE :ENTRY";
        // For agent 7, the value "3,7," becomes ",3,7,", which matches "%,7,%". The value "17,"
        // becomes ",17,", which does not match, and the leading "," is what lets a first entry
        // such as "7," match.
        f.params.insert("ENTRY", "%," + QString::number(agent) + ",%");
    }
    f.text += " ORDER BY " + db::LatvianOrder("N_KLIENT.GNOS");
    return f;
}

data::SqlFragment PrimaryAgentClientsSql(int agent) {
    data::SqlFragment f;
    f.text = QString("SELECT ") + kClientColumns + " FROM N_KLIENT";
    if (agent > 0) {
        f.text += " WHERE N_KLIENT.ISAGENTS = :ISPRIMARAJS_AGENTS";
        f.params.insert("ISPRIMARAJS_AGENTS", agent);
    }
    f.text += " ORDER BY " + db::LatvianOrder("N_KLIENT.GNOS");
    return f;
}

int MoveAttachedAgents(db::Database& db, const QList<int>& clients, int from, int to) {
    int changed = 0;
    data::WriteAndCommit(db, [&] {
        changed = 0;
        // Both statements are prepared once and reused for every client inside the single
        // committed write.
        db::Statement read(db, "SELECT ATLAUTIEAGENTI FROM N_KLIENT WHERE ISN = :ISN");
        db::Statement write(db, "UPDATE N_KLIENT SET ATLAUTIEAGENTI = :AGENTI WHERE ISN = :ISN");
        for (int client : clients) {
            read.set("ISN", client);
            const QVariant stored = read.scalar();
            const QString before = stored.toString();
            const QString after = ReplaceAgentEntry(before, from, to);
            // A null column is skipped, and so is a list the replacement leaves unchanged; neither
            // is written or counted, so the result counts only clients actually rewritten.
            if (stored.isNull() || after == before) continue;
            write.set("AGENTI", after).set("ISN", client).execute();
            ++changed;
        }
    });
    return changed;
}

void MovePrimaryAgent(db::Database& db, const QList<int>& clients, int to) {
    data::WriteAndCommit(db, [&] {
        db::Statement write(db, "UPDATE N_KLIENT SET ISAGENTS = :AGENTS WHERE ISN = :ISN");
        // Every given client is written, whatever agent it had before, and no count is returned.
        for (int client : clients) write.set("AGENTS", to).set("ISN", client).execute();
    });
}

// For example, 30 days gives the date 30 days before today.
QDate ContactLimit(const QDate& today, int days) { return today.addDays(-days); }

bool IsNeglected(const QVariant& lastContact, const QDate& limit) {
    // A client with no contact at all counts as neglected.
    if (lastContact.isNull()) return true;
    const QDate day = lastContact.typeId() == QMetaType::QDateTime ? lastContact.toDateTime().date()
                                                                  : lastContact.toDate();
    // A date-time is compared by its date alone. An invalid date counts as neglected, while a
    // contact on the limit day itself does not, because the comparison is strict.
    return !day.isValid() || day < limit;
}

}  // namespace dx::clients
