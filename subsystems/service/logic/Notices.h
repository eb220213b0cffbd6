#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "mail/Sms.h"
#include "mail/Smtp.h"
#include "service/logic/Systems.h"

namespace dx::db {
class Database;
}

namespace dx::service {

/// The e-mail notices that saving service requests and execution sheets sends.
enum class Notice {
    NewRequest,    ///< new request, to the executor ("Jauns pieteikums")
    Registration,  ///< registered request, to the client ("Pieteikums ieregistrets")
    Completion,    ///< sheet saved, to the client ("Pieteikums izpildits")
    Change,        ///< sheet saved, to all other agents
    Sheet,         ///< sheet saved, to the request's requester ("Servisa izpildes lapa:")
};

/// The questions the saves ask before the client and agents notices.
inline const QString kAskClientNotice = QStringLiteral("Vai izsūtīt ziņu klientam?");
inline const QString kAskAgentsNotice = QStringLiteral("Vai izsūtīt ziņu aģentiem?");

/// The mail flags of a kind (N_VEIDI.NEED_SEND_MAIL_*), "T" meaning yes.
struct KindMailFlags {
    bool client = false;     ///< NEED_SEND_MAIL_KLIENTAM
    bool executor = false;   ///< NEED_SEND_MAIL_IZPILDITAJAM
    bool agents = false;     ///< NEED_SEND_MAIL_AGENTIEM
    bool requester = false;  ///< NEED_SEND_MAIL_PIETEICEJAM
    bool operator==(const KindMailFlags&) const = default;
};

/// The flags of the kind; all off when the kind has no row. Throws db::DbError.
KindMailFlags ReadKindMailFlags(db::Database& db, int kind);

/// The part of a request that decides whether its executor is told again
/// after an edit: taken when editing starts and again at the save.
struct RequestSnapshot {
    QString address;              ///< ADRESE
    QString phone;                ///< TELEFONS
    QString person;               ///< PERSONA
    std::optional<int> kind;      ///< KONS_VEIDS
    std::optional<int> executor;  ///< ISIZPILDITAJS
    QString description;          ///< PIEZIMES
    QString status;               ///< STATUSS
    bool operator==(const RequestSnapshot&) const = default;
};

/// Which notices a saved request gets.
struct RequestNotices {
    bool executor = false;     ///< send the new-request notice to the executor
    bool offerClient = false;  ///< ask kAskClientNotice, then send the registration notice
    bool operator==(const RequestNotices&) const = default;
};

/// Only a request with an executor and the status "Nav izpildīts" (or
/// empty) gets notices. A new request: the executor's notice when the kind
/// asks for it, the client's offer when the kind asks for it and there is a
/// contact person. An edited request: the executor's notice again when the
/// kind asks for it and anything of the snapshot changed.
RequestNotices PlanRequestNotices(bool inserting, const KindMailFlags& flags,
                                  const RequestSnapshot& before, const RequestSnapshot& now);

/// Which notices a newly inserted execution sheet gets.
struct SheetNotices {
    bool askClient = false;      ///< ask kAskClientNotice, then the completion notice
    bool askAgents = false;      ///< ask kAskAgentsNotice, then the change notice
    bool sendRequester = false;  ///< the sheet notice, without asking
    bool operator==(const SheetNotices&) const = default;
};
SheetNotices PlanSheetNotices(const KindMailFlags& flags, const QString& sheetPerson);

/// What a notice came to: a message to send, or the text to show instead
/// (a missing address). Neither for a notice that silently has nothing to send.
struct NoticeResult {
    std::optional<mail::MailMessage> message;
    QString refusal;
};

/// The message shown when the SMTP host is not set, per notice.
QString SmtpHostMissingText(Notice notice);

/// An agent's name and contact (N_AGENTS).
struct AgentContact {
    QString name;
    QString mail;
    QString phone;
};

/// "izmainas programma " and each changed product's name with a comma, the
/// last character then replaced by "." ("izmainas programma Grevo,Talmor.";
/// with none ticked "izmainas programma."). Grevo, Talmor, Vesko and Brudin
/// are always listed, Dorvinex only `withDorvinex`, Kasvio never.
QString ChangedSystemsSubject(const SystemFlags& changed, bool withDorvinex);

/// New-request notice to the executor.
struct NewRequestNoticeValues {
    AgentContact executor;
    AgentContact requester;
    QString clientName;
    QString address;  ///< ADRESE
    QString phone;    ///< TELEFONS
    QString person;   ///< PERSONA
    QString kindName;
    QDate planDate;           ///< PLAN_DAT
    QString planTime;         ///< PLAN_LAIKS
    double planDuration = 0;  ///< PLAN_ILGUMS, hours
    QString number;           ///< NUMURS as stored, with its leading blanks
    QString description;      ///< PIEZIMES
};
NoticeResult NewRequestNotice(const NewRequestNoticeValues& v, const mail::SmsGateways& gateways);

/// Registration notice to the client.
struct RegistrationNoticeValues {
    AgentContact requester;
    QString orgName;       ///< N_ISI.ISIORGNOS
    QString contactEmail;  ///< the client contact's e-mail for `person`; empty when none
    QString person;        ///< PERSONA
    QString number;
    QString description;
    QDate date;      ///< DATUMS
    QString status;  ///< STATUSS
};
NoticeResult RegistrationNotice(const RegistrationNoticeValues& v);

/// Completion notice to the client.
struct CompletionNoticeValues {
    QString contactEmail;       ///< the client contact's e-mail for the sheet's person
    QString person;             ///< the sheet's PERSONA
    AgentContact agent;         ///< the sheet's agent
    bool requestFound = false;  ///< the sheet belongs to a request
    QString number;             ///< the request's NUMURS
    QString requesterName;      ///< the request's requester
    QString executorName;       ///< the request's executor
    QString orgName;            ///< the session's OrgName
    bool pelnaksOrg = false;
    SystemFlags changed;  ///< the sheet's IZM... flags
    QString notes;        ///< the sheet's PIEZIMES
    QDate date;           ///< the sheet's DATUMS
};
NoticeResult CompletionNotice(const CompletionNoticeValues& v);

/// Change notice to all other agents.
struct ChangeNoticeValues {
    AgentContact agent;      ///< the sheet's agent
    QStringList otherMails;  ///< every other agent's mail
    bool pelnaksOrg = false;
    SystemFlags changed;
    QDate date;             ///< the sheet's DATUMS
    QString orderNumber;    ///< the sheet's PASUT_NR
    QString clientName;     ///< the sheet's client
    QString requesterName;  ///< the requester of the window's current request
    QString notes;          ///< the sheet's PIEZIMES
};
NoticeResult ChangeNotice(const ChangeNoticeValues& v);

/// Sheet notice to the request's requester.
struct SheetNoticeValues {
    bool requestFound = false;  ///< without a request nothing is sent, silently
    QString number;
    AgentContact requester;
    AgentContact executor;
    QString clientName;          ///< the sheet's client
    QDate date;                  ///< the sheet's DATUMS
    QString requestDescription;  ///< the request's PIEZIMES
    QString notes;               ///< the sheet's PIEZIMES
};
NoticeResult SheetNotice(const SheetNoticeValues& v);

// --- Reading what the notices need -------------------------------------------
// Each throws db::DbError.

/// GNOS, MAIL and TELEFONS of an agent; empty texts when there is none.
AgentContact ReadAgentContact(db::Database& db, int isn);

/// The e-mail of the client's contact person `person`: from the first row
/// of the client's structural units, the E_MAILn of the ATBILDPERSONAn that
/// equals `person` exactly (a later match wins). Empty when none matches or
/// `person` is empty.
QString ClientContactEmail(db::Database& db, int client, const QString& person);

/// The mail of every agent other than `agent` that has one.
QStringList OtherAgentMails(db::Database& db, int agent);

/// The service request an execution sheet belongs to (ISPARENT with
/// ISPARENT_FLAG "SP"; a sheet linked to a record of another kind has none).
struct SheetRequest {
    QString number;
    int requester = 0;
    int executor = 0;
    QString requestDescription;
    QString sheetNotes;
    int sheetClient = 0;
    QDate sheetDate;
};
std::optional<SheetRequest> ReadSheetRequest(db::Database& db, int sheetIsn);

/// What sending a notice came to, for the user.
struct NoticeOutcome {
    /// The text to show; empty when there is nothing to show.
    QString text;
    /// The sending itself failed (the text starts "Sistēmas kļūda"): shown
    /// as an error. Missing settings and addresses are no failure.
    bool failed = false;
    bool operator==(const NoticeOutcome&) const = default;
};

/// The caption shown while a notice is being sent.
inline const QString kSendingNoticeCaption = QStringLiteral("Sūta paziņojumu...");

/// Sends one notice as every notice is sent: reads the SMTP server first
/// (an empty host ends with SmtpHostMissingText; a host written "name:port"
/// is reached on that port instead of 25; the timeouts come from the
/// settings, see mail::ApplyConfiguredTimeouts), then composes the notice
/// (a refusal ends with its text) and sends it.
///
/// Reading and composing run on the calling thread, so `compose` may read
/// the database and ask questions; only the SMTP conversation goes through
/// util::RunInBackground (caption kSendingNoticeCaption), so the windows
/// keep painting while a slow server answers. Call it on the GUI thread.
///
/// A failed sending gives "Sistēmas kļūda: " + the mail error's text
/// ("Sistēmas kļūda pie ziņas nosūtīšanas!" when the error has no text),
/// marked failed; a sending the user cancelled gives "Vēstule netika
/// nosūtīta - sūtīšana atcelta!", not marked failed. Never throws for a mail
/// failure; db::DbError from reading the settings or composing passes on.
NoticeOutcome SendNotice(db::Database& db, Notice notice,
                         const std::function<NoticeResult()>& compose);

/// SendNotice for a mail of another register: `hostMissing` is the text
/// shown when the organisation has no SMTP host.
NoticeOutcome SendComposedMail(db::Database& db, const QString& hostMissing,
                               const std::function<NoticeResult()>& compose);

}  // namespace dx::service
