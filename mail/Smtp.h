#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "mail/MailServer.h"

namespace dx::mail {

/// A failed sending: bad settings or addresses, or a connection or protocol
/// failure reported by the mail server. `message()` is the text to show after
/// "Sistēmas kļūda: ".
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

/// One plain-text notice.
struct MailMessage {
    QString senderName = QStringLiteral("Dorvinex");
    QString senderAddress;
    /// Addresses; an entry may hold several separated by "," or ";". Empty
    /// entries and the "0" of an unmappable SMS number are left out.
    QStringList recipients;
    QString subject;
    /// Lines of the body; a line may itself hold line breaks.
    QStringList body;
    /// The message's date; the current time when left invalid.
    QDateTime date;
};

/// Sends the message over SMTP to `server` (connect, send, disconnect; the
/// GUI thread waits meanwhile). The body goes as UTF-8 text, declared so and
/// quoted-printable; the subject and sender name are RFC 2047 encoded when
/// they hold more than ASCII, so Latvian letters arrive readable.
///
/// Returns false, sending nothing, when no recipient is left after dropping
/// empty and "0" entries. Throws MailError when the host is empty or not a
/// host name, an address is malformed (it could otherwise rewrite the
/// message's headers), or the server cannot be reached or refuses the sender,
/// any recipient or the message. The connection is always closed on return.
bool SendMessage(const MailServer& server, const MailMessage& message);

}  // namespace dx::mail
