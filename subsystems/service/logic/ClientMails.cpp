/*
 * Builds the prepared client e-mail of a service request from a settings template and the
 * request's values, and decides whether the user is then asked to mark the request as sent.
 * PrepareClientMail reads the template, sender and recipient, then hands the values to
 * mail::FillMailTemplate.
 */
#include "service/logic/ClientMails.h"

#include <QStringList>

#include "core/Organisation.h"
#include "db/Statement.h"
#include "mail/Mailto.h"
#include "service/logic/Notices.h"
#include "util/Times.h"

namespace dx::service {

const QString kAskSentToClient = QStringLiteral(
    "Vai jus gribējat izmainīt klienta apstiprinājuma statusu uz 'Aizsūtīts klientam'?");
const QString kAwaitingConfirmation = QStringLiteral("Gaida apmaksu vai apstiprinājumu.");

PreparedMail PrepareClientMail(db::Database& db, ClientMail mail, const ClientMailRequest& r) {
    // The column names are the program's own, chosen by the kind of mail.
    const QString column =
        mail == ClientMail::Maintenance ? "MAIL_TEXT_APKALP_KLIENTAM" : "MAIL_TEXT_UZTUR_KLIENTAM";
    const QString templateText =
        db::Statement(db, "SELECT FIRST 1 " + column + " FROM N_ISI2").scalar().toString();
    PreparedMail m;
    m.subject = "Pasutijuma saskanosana";
    // The N_ISI sender address is the fallback; a requester with a non-blank mail overrides it
    // below.
    m.from = db::Statement(db, "SELECT FIRST 1 ISIFROM_ADRESS FROM N_ISI").scalar().toString();
    db::Statement agent(db, "SELECT mail FROM n_agents WHERE isn = :isn");
    const QString requesterMail = agent.set("isn", r.requester).scalar().toString().trimmed();
    if (!requesterMail.isEmpty()) m.from = requesterMail;
    m.to = ClientContactEmail(db, r.client, r.person);

    mail::MailTemplateValues v;
    v.orgName = core::ReadOrganisation(db).name;
    v.number = r.number.trimmed();
    v.plannedDuration =
        r.planDuration.isNull() ? QString() : util::HoursToTime(r.planDuration.toDouble());
    v.requesterEmail = m.from;
    QString notes;
    // Breaks are first made "\n", then every line ends with "\r\n", so "a\nb" becomes
    // "a\r\nb\r\n".
    for (const QString& line : QString(r.description).replace("\r\n", "\n").split('\n'))
        notes += line + "\r\n";
    // An empty description gives empty notes rather than a lone line break.
    v.notes = r.description.isEmpty() ? QString() : notes;
    m.body = mail::FillMailTemplate(templateText, v);
    return m;
}

bool AsksSentToClient(const QVariant& confirmation) {
    // A null status counts like 0; any other value asks nothing.
    return confirmation.isNull() || confirmation.toInt() == 0;
}

}  // namespace dx::service
