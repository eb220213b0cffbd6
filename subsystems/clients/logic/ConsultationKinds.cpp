/*
 * Checks, stores and deletes consultation types in N_VEIDI, which keeps the four mail flags as "T"
 * or "F" text. CheckKindName is the check before StoreKind. StoreKind updates or inserts depending
 * on kind.isn. DeleteKind relies on the database's foreign keys to find references.
 */
#include "clients/logic/ConsultationKinds.h"

#include <QVariant>

#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Keys.h"
#include "db/Statement.h"

namespace dx::clients {

namespace {

QString Flag(bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); }

}  // namespace

QString FlagView(const QVariant& flag) {
    // Anything other than "T", including a null value, shows as "-".
    return flag.toString() == "T" ? QStringLiteral("+") : QStringLiteral("-");
}

Check CheckKindName(db::Database& db, const Kind& kind) {
    if (kind.name.trimmed().isEmpty()) return Check::Error("Nav ievadīts nosaukums!!!", "eNosaukums");
    // ISN <> :ISN stops the edited type from matching its own name. A new type's 0 excludes only a
    // row keyed 0.
    db::Statement st(db, "SELECT ISN FROM N_VEIDI WHERE GNOS = :NOSAUKUMS AND ISN <> :ISN");
    st.set("NOSAUKUMS", kind.name).set("ISN", kind.isn);
    // A duplicate name only asks, so the user may still store it.
    if (!st.scalar().isNull()) return Check::Ask("Tāds nosaukums jau eksistē!!! Turpināt?", "eNosaukums");
    return Check::Ok();
}

int StoreKind(db::Database& db, const Kind& kind) {
    int isn = kind.isn;
    data::WriteAndCommit(db, [&] {
        // One binder serves both the UPDATE and the INSERT, which share these five parameter
        // names.
        auto bind = [&](db::Statement& st) {
            st.set("NOSAUKUMS", kind.name)
                .set("KLIENTAM", Flag(kind.mailClient))
                .set("IZPILDITAJAM", Flag(kind.mailExecutor))
                .set("PIETEICEJAM", Flag(kind.mailRequester))
                .set("AGENTIEM", Flag(kind.mailAgents));
        };
        // A positive key updates that row and is returned unchanged.
        if (kind.isn > 0) {
            db::Statement st(db,
                             "UPDATE N_VEIDI SET GNOS = :NOSAUKUMS, "
                             "NEED_SEND_MAIL_KLIENTAM = :KLIENTAM, "
                             "NEED_SEND_MAIL_IZPILDITAJAM = :IZPILDITAJAM, "
                             "NEED_SEND_MAIL_PIETEICEJAM = :PIETEICEJAM, "
                             "NEED_SEND_MAIL_AGENTIEM = :AGENTIEM WHERE ISN = :ISN");
            bind(st);
            st.set("ISN", kind.isn).execute();
            return;
        }
        db::Statement st(db,
                         "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, "
                         "NEED_SEND_MAIL_IZPILDITAJAM, NEED_SEND_MAIL_PIETEICEJAM, "
                         "NEED_SEND_MAIL_AGENTIEM) VALUES (:ISN, :NOSAUKUMS, :KLIENTAM, "
                         ":IZPILDITAJAM, :PIETEICEJAM, :AGENTIEM) RETURNING ISN");
        bind(st);
        // The key comes from db::NewKey, and StoreKind returns the key the INSERT gives back.
        st.set("ISN", db::NewKey(db, "N_VEIDI"));
        st.execute();
        if (st.next()) isn = st.value(0).toInt();
    });
    return isn;
}

QString CannotDeleteKindText() { return "Nevar izdzēst kons. veidi - ir atrasti ieraksti."; }

bool DeleteKind(db::Database& db, int isn) {
    // Keys up to kLastReservedKind (2) are refused before any database work.
    if (isn <= kLastReservedKind) return false;
    try {
        data::WriteAndCommit(db, [&] {
            db::Statement st(db, "DELETE FROM N_VEIDI WHERE ISN = :ISN");
            st.set("ISN", isn).execute();
        });
    } catch (const db::DbError& e) {
        // A failure whose message mentions FOREIGN KEY means the type is still named, so the
        // result is false. Any other error is rethrown.
        if (e.message().contains("FOREIGN KEY", Qt::CaseInsensitive)) return false;
        throw;
    }
    return true;
}

}  // namespace dx::clients
