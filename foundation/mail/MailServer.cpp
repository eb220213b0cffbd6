/*
 * Builds the SMTP server settings from the N_ISI table and the timeouts from the settings store.
 */
#include "mail/MailServer.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "settings/SettingsStore.h"

namespace dx::mail {

MailServer GetMailServer(db::Database& db) {
    db::Statement query(db, QStringLiteral("SELECT ISIHOST_MY, ISIUSER_MAIL\nFROM N_ISI"));
    query.execute();
    MailServer server;
    // Only the first row is read, and a NULL value converts to an empty string.
    if (query.next()) {
        server.host = query.value(0).toString();
        server.user = query.value(1).toString();
    }
    return server;
}

void ApplyConfiguredTimeouts(MailServer& server) {
    const auto configured = [](const char* name, std::chrono::milliseconds& timeout) {
        const int seconds =
            settings::ReadSettingInt(QString::fromLatin1(name), QStringLiteral("Mail"));
        // Only a positive number of seconds replaces the default timeout.
        if (seconds > 0) timeout = std::chrono::seconds(seconds);
    };
    configured("ConnectTimeout", server.connectTimeout);
    configured("ResponseTimeout", server.responseTimeout);
}

}  // namespace dx::mail
