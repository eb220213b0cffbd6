#pragma once

#include <QString>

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
};

/// Reads the SMTP host and user id from the first row of `N_ISI` (empty texts
/// when there is no row or a value is NULL), port 25. Read anew before every
/// sending, so a changed setting takes effect at once. Throws db::DbError.
MailServer GetMailServer(db::Database& db);

}  // namespace dx::mail
