/*
 * Checks typed passwords against what the login read and writes new ones, keeping two stores in
 * step: O_USERS.PASWORD, which holds the coded form or NULL depending on the setting, and the hash
 * in DX_PAROLES keyed by ISUSERS. PasswordMatches and PasswordNeedsWriting work on a
 * StoredPassword the caller filled, and ReadPasswordHash supplies its hash part. When
 * PasswordNeedsWriting says yes, the caller runs WritePassword inside its own write.
 * SetCodedPasswords changes the flag in DX_DATUBAZE. When switching it off, it first moves every
 * unhashed PASWORD into DX_PAROLES.
 */
#include "core/Passwords.h"

#include "data/Field.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"

namespace dx::core {

bool CodedPasswordMatches(const QString& coded, const QString& typed) {
    // The length test comes first, so text of another length is refused without decoding. An empty
    // coded value never matches, not even an empty typed password.
    if (coded.isEmpty() || coded.size() != typed.size()) return false;
    return security::DecodeText(coded) == typed;
}

QString ReadPasswordHash(db::Database& db, int userIsn) {
    db::Statement select(db, "SELECT PAROLE FROM DX_PAROLES WHERE ISUSERS = :ISN");
    select.set("ISN", userIsn).execute();
    const QString hash = select.next() ? select.value(0).toString() : QString();
    select.close();
    return hash;
}

bool PasswordMatches(const StoredPassword& stored, const QString& typed, bool codedPasswords) {
    // With a hash kept, the coded PASWORD is also accepted, but only while the setting is on,
    // because the warehouse program may have changed it. The hash then fails to verify, and
    // PasswordNeedsWriting asks for a rewrite.
    if (!stored.hash.isEmpty())
        return security::verifyPassword(typed, stored.hash) ||
               (codedPasswords && CodedPasswordMatches(stored.pasword, typed));
    // Without a hash, a PASWORD with a positive iteration count is treated as a hash from an
    // earlier version. Anything else is compared as coded text.
    if (security::storedIterations(stored.pasword) > 0)
        return security::verifyPassword(typed, stored.pasword);
    return CodedPasswordMatches(stored.pasword, typed);
}

bool PasswordNeedsWriting(const StoredPassword& stored, const QString& typed,
                          bool codedPasswords) {
    if (stored.hash.isEmpty() || security::needsRehash(stored.hash) ||
        !security::verifyPassword(typed, stored.hash))
        return true;
    // A verified hash still needs writing when PASWORD disagrees with the setting. With the
    // setting on, PASWORD must decode to the typed password; with it off, PASWORD must be empty.
    return codedPasswords ? !CodedPasswordMatches(stored.pasword, typed) : !stored.pasword.isEmpty();
}

void WritePassword(db::Database& db, int userIsn, const QString& password, bool codedPasswords) {
    QVariant coded;
    if (codedPasswords) {
        // This statement is prepared only to read PASWORD's declared width from its field
        // description. The width limits the plain password's length.
        db::Statement width(db, "SELECT PASWORD FROM O_USERS WHERE ISN = -1");
        const int size = width.field(width.fieldIndex("PASWORD")).size;
        if (password.size() > size)
            throw data::DataError(
                QString("Parole ir garāka par %1 zīmēm: noliktavas programma to nevarētu "
                        "nolasīt (sistēmas iestatījums \"Noliktavas programma lasa lietotāju "
                        "paroles\").")
                    .arg(size));
        coded = security::CodeText(password);
    }
    // PASWORD is written on every call. With the setting off, `coded` stays a null QVariant, so
    // the column is cleared.
    db::Statement pasword(db, "UPDATE O_USERS SET PASWORD = :PASWORD WHERE ISN = :ISN");
    pasword.set("PASWORD", coded).set("ISN", userIsn).execute();
    const QString hash = security::hashPassword(password);
    db::Statement update(db, "UPDATE DX_PAROLES SET PAROLE = :PAROLE WHERE ISUSERS = :ISN");
    update.set("PAROLE", hash).set("ISN", userIsn).execute();
    // No updated row means the user has no DX_PAROLES row yet. Updating first and inserting only
    // then keeps one row per user.
    if (update.affectedRows() == 0) {
        db::Statement insert(db, "INSERT INTO DX_PAROLES (ISUSERS, PAROLE) VALUES (:ISN, :PAROLE)");
        insert.set("ISN", userIsn).set("PAROLE", hash).execute();
    }
}

void SetCodedPasswords(db::Database& db, bool on) {
    data::WriteAndCommit(db, [&] {
        if (!on) {
            db::Statement select(db,
                                 "SELECT U.ISN, U.PASWORD FROM O_USERS U WHERE U.PASWORD IS NOT "
                                 "NULL AND NOT EXISTS (SELECT 1 FROM DX_PAROLES P "
                                 "WHERE P.ISUSERS = U.ISN)");
            select.execute();
            // The users are collected and the cursor closed before any insert, since the inserts
            // write the very table the select's NOT EXISTS reads.
            QList<std::pair<int, QString>> unhashed;
            while (select.next())
                unhashed.append({select.value(0).toInt(), select.value(1).toString()});
            select.close();
            db::Statement insert(db,
                                 "INSERT INTO DX_PAROLES (ISUSERS, PAROLE) VALUES (:ISN, :PAROLE)");
            for (const auto& [isn, coded] : unhashed) {
                // A hash of an earlier version of the program is kept as it is.
                const QString hash = security::storedIterations(coded) > 0
                                         ? coded
                                         : security::hashPassword(security::DecodeText(coded));
                insert.set("ISN", isn).set("PAROLE", hash).execute();
            }
            // By now every user whose PASWORD is set has a DX_PAROLES row, so clearing PASWORD for
            // all users loses no login.
            db::Statement(db, "UPDATE O_USERS SET PASWORD = NULL WHERE PASWORD IS NOT NULL")
                .execute();
        }
        // Switching on writes only the flag. The coded forms return through PasswordNeedsWriting
        // at each user's next login.
        db::Statement setting(db, "UPDATE DX_DATUBAZE SET KODETAS_PAROLES = :K WHERE ISN = 1");
        setting.set("K", on ? "T" : "F").execute();
    });
}

}  // namespace dx::core
