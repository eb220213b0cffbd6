#pragma once

#include <QString>

namespace dx::db {
class Database;
}

namespace dx::core {

/// The users' passwords in a database shared with the warehouse program.
/// O_USERS.PASWORD (30 characters in the firm's database) holds the password
/// in the coded form (security::CodeText), which the warehouse program reads;
/// a prepared database keeps the program's own PBKDF2 hash of it in
/// DX_PAROLES (ISUSERS = O_USERS.ISN). Whether PASWORD keeps the coded form
/// beside the hash is the administrator's setting (schema::OwnObjects::
/// codedPasswords).

/// A user's stored password as the login reads it.
struct StoredPassword {
    int userIsn = 0;
    QString pasword;  ///< O_USERS.PASWORD: coded, or a hash of an earlier version, or empty
    QString hash;     ///< DX_PAROLES.PAROLE; empty when none is kept (yet)
};

/// Whether `coded` (PASWORD) decodes to `typed`, of the same length.
bool CodedPasswordMatches(const QString& coded, const QString& typed);

/// The hash DX_PAROLES keeps for the user, or empty text. Call only on a
/// prepared database. Throws db::DbError.
QString ReadPasswordHash(db::Database& db, int userIsn);

/// Whether `typed` is the user's password: the hash when one is kept (or,
/// with the coded setting on, the coded PASWORD, which the warehouse program
/// may have changed); otherwise PASWORD, coded or (a database an earlier
/// version of the program made) a hash.
bool PasswordMatches(const StoredPassword& stored, const QString& typed, bool codedPasswords);

/// Whether a login with the right `typed` password should write it again
/// (WritePassword): no hash kept yet or one of fewer iterations, a hash
/// that does not verify (the warehouse program changed the coded one), or
/// a PASWORD that does not match the setting.
bool PasswordNeedsWriting(const StoredPassword& stored, const QString& typed,
                          bool codedPasswords);

/// Writes a user's password inside the caller's write (no commit): the hash
/// into DX_PAROLES, and PASWORD := the coded form (setting on) or NULL.
/// Throws db::DbError, or data::DataError naming the field when the coded
/// form is wider than PASWORD.
void WritePassword(db::Database& db, int userIsn, const QString& password, bool codedPasswords);

/// Switches the setting "the warehouse program reads the users' passwords"
/// and commits. Off: every user without a hash gets one made from the coded
/// password first, then PASWORD is cleared for all. On: each user's coded
/// password is written again at the user's next login or password change.
/// Throws db::DbError.
void SetCodedPasswords(db::Database& db, bool on);

}  // namespace dx::core
