#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "mail/MailServer.h"

namespace dx::util {
class Progress;
}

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

/// A sending stopped because its Progress was cancelled; nothing was sent.
class MailCancelled : public MailError {
public:
    MailCancelled();
};

/// A file sent with a message.
struct MailAttachment {
    QString fileName;
    /// The MIME type with its parameters ("text/calendar; charset=UTF-8").
    QByteArray contentType;
    QByteArray data;
};

/// One plain-text notice, with files attached or none.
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
    /// Sent after the text as parts of their own (multipart/mixed), base64.
    QList<MailAttachment> attachments;
};

/// Sends the message over SMTP to `server` (connect, send, disconnect),
/// blocking the calling thread meanwhile: at most the server's connect
/// timeout to connect, and at most its response timeout in all. The body goes
/// as UTF-8 text, declared so and quoted-printable; the subject and sender
/// name are RFC 2047 encoded when they hold more than ASCII, so Latvian
/// letters arrive readable.
///
/// Safe on any thread: it uses no Qt GUI object, reads no settings and
/// touches no database, so it may run as background work. With a `progress`
/// (not owned; may be null) it polls `cancelled()` about once a second and
/// more often while data moves, and stops with MailCancelled once it is set.
/// Whether the server took a message that was being handed over when the
/// cancel came cannot be known.
///
/// Returns false, sending nothing, when no recipient is left after dropping
/// empty and "0" entries. Throws MailError when the host is empty or not a
/// host name, a timeout is not above zero, an address is malformed (it could
/// otherwise rewrite the message's headers), or the server cannot be reached
/// in time or refuses the sender, any recipient or the message. The
/// connection is always closed on return.
bool SendMessage(const MailServer& server, const MailMessage& message,
                 util::Progress* progress = nullptr);

}  // namespace dx::mail
