#pragma once

#include <QString>
#include <chrono>

namespace dx::db {
class Database;
}

namespace dx::mail {

/// Where notices are sent: the organisation's SMTP server.
struct MailServer {
    QString host;  ///< `N_ISI.ISIHOST_MY`; empty means "not set up"
    /// `N_ISI.ISIUSER_MAIL`. Kept with the settings; the organisation stores
    /// no mail password, so no SMTP authentication is attempted with it.
    QString user;
    int port = 25;
    /// The longest wait for the connection to be made and the server's
    /// greeting to arrive.
    std::chrono::milliseconds connectTimeout{20000};
    /// The longest wait for the server to answer; it also bounds the whole
    /// sending, connecting included.
    std::chrono::milliseconds responseTimeout{120000};
};

/// Reads the SMTP host and user id from the first row of `N_ISI` (empty texts
/// when there is no row or a value is NULL), port 25. Read anew before every
/// sending, so a changed setting takes effect at once. Throws db::DbError.
MailServer GetMailServer(db::Database& db);

/// Sets the server's timeouts from the settings store, section "Mail",
/// values "ConnectTimeout" and "ResponseTimeout" in seconds; a value that is
/// missing or not above zero leaves the timeout as it is. Reads settings, so
/// call it on the GUI thread before the sending is handed elsewhere.
void ApplyConfiguredTimeouts(MailServer& server);

}  // namespace dx::mail
