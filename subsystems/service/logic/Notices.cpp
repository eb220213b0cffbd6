/*
 * Plans, composes and sends the service module's notification e-mails. The Plan functions decide
 * from a kind's N_VEIDI flags which notices apply. Each composer either builds a MailMessage or
 * returns a refusal text when a needed address is blank. The Read functions fetch the agents,
 * contacts and request data the composers use. SendNotice and SendComposedMail check the server,
 * run a composer and send its message in the background, turning mail errors into texts.
 */
#include "service/logic/Notices.h"

#include <QRegularExpression>

#include "db/Statement.h"
#include "util/Background.h"
#include "util/Clock.h"
#include "util/Times.h"
#include "mail/MailServer.h"
#include "service/logic/Statuses.h"

namespace dx::service {
namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// CRLF is the first alternative, so it counts as one break rather than two.
QStringList linesOf(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

// Each message is stamped with util::Clock::now() when composed, not when sent.
mail::MailMessage newMessage() {
    mail::MailMessage m;
    m.date = util::Clock::now();
    return m;
}

// A result without a message carries the text shown to the user.
NoticeResult refuse(const QString& text) { return {std::nullopt, text}; }

QString executorHasNoMail(const QString& name) {
    return "Vēstule netika nosūtīta - izpildītajam '" + name + "' nav norādīts e-mails!";
}

QString clientHasNoMail(const QString& person) {
    return "Vēstule netika nosūtīta - klientam nav e-mails kontaktpersonai '" + person + "'!";
}

// Only the trimmed text "T" sets a flag; null, "F" or a lowercase "t" leave it off.
bool flagYes(const QVariant& value) { return value.toString().trimmed() == QLatin1String("T"); }

}  // namespace

KindMailFlags ReadKindMailFlags(db::Database& db, int kind) {
    db::Statement select(
        db,
        "SELECT NEED_SEND_MAIL_KLIENTAM, NEED_SEND_MAIL_IZPILDITAJAM, NEED_SEND_MAIL_AGENTIEM, "
        "NEED_SEND_MAIL_PIETEICEJAM FROM N_VEIDI WHERE ISN = :ISN");
    select.set("ISN", kind).execute();
    KindMailFlags flags;
    // An unknown kind leaves every flag off, so no notice is planned.
    if (select.next()) {
        flags.client = flagYes(select.value(0));
        flags.executor = flagYes(select.value(1));
        flags.agents = flagYes(select.value(2));
        flags.requester = flagYes(select.value(3));
    }
    select.close();
    return flags;
}

RequestNotices PlanRequestNotices(bool inserting, const KindMailFlags& flags,
                                  const RequestSnapshot& before, const RequestSnapshot& now) {
    RequestNotices plan;
    // Nothing is planned without an executor, or when status::IsNotDone rejects the current
    // status.
    if (!now.executor || !status::IsNotDone(now.status)) return plan;
    if (inserting) {
        plan.executor = flags.executor;
        // The client offer needs a contact person. On an update only the executor notice applies,
        // and only when the snapshot changed.
        plan.offerClient = flags.client && !now.person.isEmpty();
    } else {
        plan.executor = flags.executor && !(before == now);
    }
    return plan;
}

SheetNotices PlanSheetNotices(const KindMailFlags& flags, const QString& sheetPerson) {
    // The client notice needs a non-blank sheet person; agents and requester follow their flags
    // alone.
    return {flags.client && !sheetPerson.trimmed().isEmpty(), flags.agents, flags.requester};
}

// Completion notices get their own text; every other notice gets the second one.
QString SmtpHostMissingText(Notice notice) {
    if (notice == Notice::Completion)
        return QStringLiteral("Vēstule netik nosūtīta - smtp host parametrs ir tukšs!");
    return QStringLiteral("Vēstule netika nosūtīta - smtp host parametrs ir tukšs!");
}

QString ChangedSystemsSubject(const SystemFlags& changed, bool withDorvinex) {
    QString subject = QStringLiteral("izmainas programma ");
    if (changed.grevo) subject += "Grevo,";
    if (changed.talmor) subject += "Talmor,";
    if (changed.vesko) subject += "Vesko,";
    if (changed.brudin) subject += "Brudin,";
    if (withDorvinex && changed.dorvinex) subject += "Dorvinex,";
    // The last character, a comma after a name, becomes a full stop. With no flag set, the
    // prefix's trailing space is replaced instead, giving "izmainas programma.".
    subject[subject.size() - 1] = QLatin1Char('.');
    return subject;
}

NoticeResult NewRequestNotice(const NewRequestNoticeValues& v, const mail::SmsGateways& gateways) {
    // The executor's mail is checked first, so with both blank the refusal names the executor.
    if (v.executor.mail.trimmed().isEmpty()) return refuse(executorHasNoMail(v.executor.name));
    if (v.requester.mail.trimmed().isEmpty())
        return refuse("Vēstule netika nosūtīta - pieteicējam '" + v.requester.name +
                      "' nav norādīts e-mail!");

    mail::MailMessage m = newMessage();
    m.senderAddress = v.requester.mail.trimmed();
    m.recipients << v.executor.mail.trimmed();
    // A telephone that gives no SMS address adds nothing: the mail still goes.
    if (!v.executor.phone.trimmed().isEmpty())
        mail::AddSmsRecipient(m.recipients, v.executor.phone, gateways);
    m.subject = QStringLiteral("Jauns pieteikums");
    m.body << "Klients: " + v.clientName << "Adrese: " + v.address
           << "Tel., persona: " + v.phone + ", " + v.person << "Kons. veids: " + v.kindName
           << QStringLiteral("Iekārtas: ")
           << "Plān.izpildes datums, laiks: " + v.planDate.toString(kDateFormat) + ", " + v.planTime
           << "Plān. darba ilgums: " + util::HoursToTime(v.planDuration)
           << "Pieteikuma numurs: " + v.number << "Pieteicējs: " + v.requester.name
           << QStringLiteral("Piezīmes: ");
    m.body << linesOf(v.description);
    return {m, {}};
}

NoticeResult RegistrationNotice(const RegistrationNoticeValues& v) {
    if (v.requester.mail.trimmed().isEmpty())
        return refuse("Vēstule netika nosūtīta - pieteicējam '" + v.requester.name +
                      "' nav norādīts e-mail!");
    // The requester's mail is checked first, so with both blank the refusal names the requester.
    if (v.contactEmail.trimmed().isEmpty()) return refuse(clientHasNoMail(v.person));

    mail::MailMessage m = newMessage();
    m.senderName = v.orgName;
    m.senderAddress = v.requester.mail.trimmed();
    m.recipients << v.contactEmail.trimmed();
    m.subject = QStringLiteral("Pieteikums ieregistrets");
    m.body << "Jūsu pieteikums Nr. " + v.number + " :";
    m.body << linesOf(v.description);
    m.body << QString() << QStringLiteral("Ir iereģistrēts mūsu datu bāzē.")
           << "Datums: " + v.date.toString(kDateFormat) << "Statuss: " + v.status << QString()
           << QStringLiteral("Ar cieņu,") << v.orgName;
    return {m, {}};
}

NoticeResult CompletionNotice(const CompletionNoticeValues& v) {
    // The contact e-mail is checked before the agent's mail.
    if (v.contactEmail.trimmed().isEmpty()) return refuse(clientHasNoMail(v.person));
    // A request that was not found is refused with the same text as a blank agent mail.
    if (v.agent.mail.trimmed().isEmpty() || !v.requestFound)
        return refuse(executorHasNoMail(v.agent.name));

    mail::MailMessage m = newMessage();
    m.senderName = v.orgName;
    m.senderAddress = v.agent.mail.trimmed();
    m.recipients << v.contactEmail.trimmed();
    // The pelnaksOrg case also names the changed systems, including the last flag that
    // ChangeNotice leaves out.
    m.subject = v.pelnaksOrg ? ChangedSystemsSubject(v.changed, true)
                             : QStringLiteral("Pieteikums izpildits");
    m.body << (v.pelnaksOrg
                   ? QStringLiteral("Pēc Jūsu pieteikuma tika izdarītas izmaiņas programmā:")
                   : QStringLiteral("Pēc Jūsu pieteikuma tika izdarīts:"))
           << QString();
    m.body << linesOf(v.notes);
    m.body << QString() << "Pieteikuma numurs: " + v.number
           << "Datums: " + v.date.toString(kDateFormat) << "Pieteicejs: " + v.requesterName
           << "Izpilditājs: " + v.executorName << QString() << QStringLiteral("Ar cieņu,")
           << v.orgName;
    return {m, {}};
}

NoticeResult ChangeNotice(const ChangeNoticeValues& v) {
    if (v.agent.mail.trimmed().isEmpty())
        return refuse(QStringLiteral("Vēstule netika nosūtīta - darbiniekam nav e-mails!"));
    // Blank entries of otherMails are dropped; with none left the notice is refused even when the
    // agent has mail.
    QStringList recipients;
    for (const QString& mail : v.otherMails)
        if (!mail.trimmed().isEmpty()) recipients << mail.trimmed();
    if (recipients.isEmpty())
        return refuse(QStringLiteral("Vēstule netik nosūtīta - aģentiem nav e-maili!"));

    mail::MailMessage m = newMessage();
    m.senderAddress = v.agent.mail.trimmed();
    m.recipients = recipients;
    // Only the pelnaksOrg case sets a subject here.
    if (v.pelnaksOrg) m.subject = ChangedSystemsSubject(v.changed, false);
    m.body << "Datums: " + v.date.toString(kDateFormat) << "Pieteikuma numurs: " + v.orderNumber
           << "Pasūtīja (klients): " + v.clientName << "Pieteicējs: " + v.requesterName
           << "Izpildītājs: " + v.agent.name << QString();
    m.body << linesOf(v.notes);
    return {m, {}};
}

NoticeResult SheetNotice(const SheetNoticeValues& v) {
    // A sheet without a request gives neither message nor refusal, so nothing is sent and the
    // outcome's text is empty.
    if (!v.requestFound) return {};
    if (v.requester.mail.trimmed().isEmpty())
        return refuse("Vēstule netika nosūtīta - pieteicējam '" + v.requester.name +
                      "' nav norādīts e-mails!");
    // The requester's mail is checked before the executor's; the message goes from executor to
    // requester.
    if (v.executor.mail.trimmed().isEmpty()) return refuse(executorHasNoMail(v.executor.name));

    mail::MailMessage m = newMessage();
    m.senderAddress = v.executor.mail.trimmed();
    m.recipients << v.requester.mail.trimmed();
    m.subject = QStringLiteral("Servisa izpildes lapa:");
    m.body << "Servisa pieteikuma numurs: " + v.number << "Pieteicejs: " + v.requester.name
           << "Izpilditājs: " + v.executor.name << "Klients: " + v.clientName
           << "Datums: " + v.date.toString(kDateFormat) << QString()
           << QStringLiteral("Servisa pieteikuma problēmas apraksts: ");
    m.body << linesOf(v.requestDescription);
    m.body << QString() << QStringLiteral("Servisa izpildes lapas reālas problēmas apraksts:");
    m.body << linesOf(v.notes);
    return {m, {}};
}

// An unknown ISN gives an empty contact, which the composers refuse as having no mail.
AgentContact ReadAgentContact(db::Database& db, int isn) {
    db::Statement select(db, "SELECT GNOS, MAIL, TELEFONS FROM N_AGENTS WHERE ISN = :ISN");
    select.set("ISN", isn).execute();
    AgentContact agent;
    if (select.next()) {
        agent.name = select.value(0).toString();
        agent.mail = select.value(1).toString();
        agent.phone = select.value(2).toString();
    }
    select.close();
    return agent;
}

QString ClientContactEmail(db::Database& db, int client, const QString& person) {
    // A blank person returns empty without a query.
    if (person.isEmpty()) return {};
    db::Statement select(
        db,
        "SELECT ATBILDPERSONA1,E_MAIL1,ATBILDPERSONA2,E_MAIL2, ATBILDPERSONA3,E_MAIL3,"
        "ATBILDPERSONA4,E_MAIL4, ATBILDPERSONA5,E_MAIL5 FROM n_kl_strv WHERE isklient = :isn");
    select.set("isn", client).execute();
    QString email;
    // Only the first unit row returned is searched, with exact, untrimmed matching; a later pair
    // naming the same person overrides an earlier one.
    if (select.next())
        for (int i = 0; i < 5; ++i)
            if (select.value(2 * i).toString() == person)
                email = select.value(2 * i + 1).toString();
    select.close();
    return email;
}

QStringList OtherAgentMails(db::Database& db, int agent) {
    // Empty but non-null mails are included here; ChangeNotice drops the blank ones.
    db::Statement select(db, "SELECT mail FROM n_agents WHERE isn <> :isn AND mail IS NOT NULL");
    select.set("isn", agent).execute();
    QStringList mails;
    while (select.next()) mails << select.value(0).toString();
    return mails;
}

std::optional<SheetRequest> ReadSheetRequest(db::Database& db, int sheetIsn) {
    db::Statement select(
        db,
        "SELECT O_S_P.NUMURS, O_S_P.ISPIETEICEJS, O_S_P.ISIZPILDITAJS, O_S_P.PIEZIMES "
        "PIETEIKUMA_PIEZIMES, O_S_I.PIEZIMES LAPAS_PIEZIMES, O_S_I.ISKLIENT, O_S_I.DATUMS FROM "
        "O_SERVIS_PIET O_S_P, O_SERVIS_IZP O_S_I WHERE O_S_I.ISN = :isn AND O_S_I.ISPARENT = "
        "O_S_P.ISN AND O_S_I.ISPARENT_FLAG = 'SP'");
    select.set("isn", sheetIsn).execute();
    // Only a sheet whose ISPARENT_FLAG is 'SP' joins to its request; any other sheet gives no
    // value.
    if (!select.next()) return std::nullopt;
    SheetRequest r;
    r.number = select.value(0).toString();
    r.requester = select.value(1).toInt();
    r.executor = select.value(2).toInt();
    r.requestDescription = select.value(3).toString();
    r.sheetNotes = select.value(4).toString();
    r.sheetClient = select.value(5).toInt();
    r.sheetDate = select.value(6).toDate();
    select.close();
    return r;
}

NoticeOutcome SendNotice(db::Database& db, Notice notice,
                         const std::function<NoticeResult()>& compose) {
    return SendComposedMail(db, SmtpHostMissingText(notice), compose);
}

NoticeOutcome SendComposedMail(db::Database& db, const QString& hostMissing,
                               const std::function<NoticeResult()>& compose) {
    mail::MailServer server = mail::GetMailServer(db);
    // A blank host stops before composing, so no refusal checks run and the host text is returned.
    if (server.host.trimmed().isEmpty()) return {hostMissing, false};
    // A relay that listens on another port than 25 is written "host:port".
    const QString host = server.host.trimmed();
    // Only a single colon past the first character splits off a port: "relay:587" gives host
    // "relay" and port 587. Text with two colons, or a port that is not a number, leaves the host
    // as written.
    const qsizetype colon = host.lastIndexOf(':');
    if (colon > 0 && host.indexOf(':') == colon) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            server.host = host.left(colon);
            server.port = port;
        }
    }
    // Timeouts are applied after the host and port are settled.
    mail::ApplyConfiguredTimeouts(server);
    // The composer runs only once the server has a host.
    const NoticeResult result = compose();
    // A refusal is returned with false, and nothing is sent.
    if (!result.message) return {result.refusal, false};
    try {
        // The sending gets its own copies: it may run on a worker thread.
        util::RunInBackground(kSendingNoticeCaption,
                              [server, message = *result.message](util::Progress& progress) {
                                  mail::SendMessage(server, message, &progress);
                              });
    } catch (const mail::MailCancelled&) {
        return {QStringLiteral("Vēstule netika nosūtīta - sūtīšana atcelta!"), false};
    } catch (const mail::MailError& e) {
        if (e.message().isEmpty())
            return {QStringLiteral("Sistēmas kļūda pie ziņas nosūtīšanas!"), true};
        return {"Sistēmas kļūda: " + e.message(), true};
    }
    // A sent message yields a default outcome with no text.
    return {};
}

}  // namespace dx::service
