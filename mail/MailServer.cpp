/*
 * Reads the SMTP host and user from N_ISI into a MailServer.
 */
#include "mail/MailServer.h"

#include "db/Database.h"
#include "db/Statement.h"

namespace dx::mail {

MailServer GetMailServer(db::Database& db) {
    db::Statement query(db, QStringLiteral("SELECT ISIHOST_MY, ISIUSER_MAIL\nFROM N_ISI"));
    query.execute();
    MailServer server;
    // Only the first row is read. With no row, the host and user stay empty and the port stays 25.
    if (query.next()) {
        server.host = query.value(0).toString();
        server.user = query.value(1).toString();
    }
    return server;
}

}  // namespace dx::mail
