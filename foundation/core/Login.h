#pragma once

#include <QString>
#include <QStringList>

namespace dx::core {

class TData;

/// How a login attempt ended.
/// DatabaseInUse: the local file is open in another program on this computer
/// (the embedded engine locks it), see OpenInAnotherProgram. DatabaseTooNew:
/// a newer version of the program prepared the database (the text says so).
enum class LoginOutcome {
    DatabaseMissing,
    DatabaseInUse,
    DatabaseTooNew,
    ConnectFailed,
    UnknownUser,
    WrongPassword,
    LoggedIn
};

struct LoginAttempt {
    LoginOutcome outcome;
    QString errorText;  ///< the server's text when the connection failed
    /// For a failed connection that db::ConnectionAdvice explains: the
    /// explanation (with the server's text); empty otherwise.
    QString advice = {};
};

/// The database list (settings section "Bazes": label -> location).
namespace databases {
/// The labels, sorted alphabetically (without case). When the section holds
/// no values, the default entry DX_DB is written first.
QStringList Labels();
/// The location of a label, or empty text when there is none.
QString Location(const QString& label);
/// The built-in default location: a local database file in the user's data folder.
QString DefaultLocation();
}  // namespace databases

/// The file to test for existence before connecting, or empty text when the
/// location names a server ("server:path" is not checked here). Local paths
/// ("/..."), drive paths ("C:...") and network paths ("\...") are checked as
/// they stand.
QString ExistenceCheckPath(const QString& location);

/// One login: checks the file, connects, looks the user up by the coded name,
/// verifies the password and fills the session. The session's login fields
/// are set from the user row even when the password is wrong (blank when the
/// user is unknown), as before; rights and names only on success.
/// A name longer than the user name column is an unknown user. The password
/// is checked as core/Passwords.h says (the hash the program keeps, or the
/// coded PASWORD); on a prepared database a successful login writes the
/// password again when its hash is missing or of fewer iterations than new
/// ones get, or PASWORD does not match the setting (left as it is when that
/// fails). A database a newer program prepared is refused (DatabaseTooNew).
LoginAttempt Login(TData& data, const QString& location, const QString& user,
                   const QString& password);

}  // namespace dx::core
