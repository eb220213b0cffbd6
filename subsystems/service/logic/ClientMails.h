#pragma once

#include <QString>
#include <QVariant>

namespace dx::db {
class Database;
}

namespace dx::service {

/// The two prepared e-mails to a request's client, each from its template
/// in the system settings (N_ISI2).
enum class ClientMail {
    Maintenance,  ///< "e-pasts apkalpes klientam", MAIL_TEXT_APKALP_KLIENTAM
    Upkeep,       ///< "e-pasts uzturēšanas klientam", MAIL_TEXT_UZTUR_KLIENTAM
};

/// The request values a prepared client e-mail reads.
struct ClientMailRequest {
    int client = 0;        ///< ISKLIENT
    QString person;        ///< PERSONA: the contact whose e-mail is the recipient
    int requester = 0;     ///< ISPIETEICEJS: whose mail is the sender's
    QString number;        ///< NUMURS (padded or not)
    QVariant planDuration; ///< PLAN_ILGUMS in hours
    QString description;   ///< PIEZIMES
};

/// A message for the workstation's mail program.
struct PreparedMail {
    QString to;       ///< the contact person's e-mail; empty when the person has none
    QString from;     ///< the requester's mail, else the organisation's sender address
    QString subject;  ///< "Pasutijuma saskanosana"
    QString body;     ///< the filled template, with real line breaks
};

/// Reads the template, the organisation's name and sender address, the
/// requester's mail and the contact's e-mail, and fills the template:
/// "<ORGNOS>", "<NUMURS>" (trimmed), "<PLAN_ILGUMS>" (hh:mm),
/// "<PIETEICEJA_EMAIL>" (the sender) and "<PIEZIMES>" (each line of the
/// description followed by a line break). Throws db::DbError.
PreparedMail PrepareClientMail(db::Database& db, ClientMail mail, const ClientMailRequest& request);

/// Whether, after the mail, the user is asked to mark the request as sent to
/// the client: its confirmation status APST is empty or 0.
bool AsksSentToClient(const QVariant& confirmation);

/// The question asked then.
extern const QString kAskSentToClient;
/// STATUSS of a request sent to its client.
extern const QString kAwaitingConfirmation;

}  // namespace dx::service
