/*
 * Builds the notice mail that tells a sales request's executor about the request, and reads the
 * values that mail needs from the database. ReadSalesMailValues loads the request row with its
 * client's name, then each agent's contact. SalesRequestMail turns those values into a message
 * from the requester to the executor. It returns either that message or a refusal text, never
 * both.
 */
#include "sales/logic/SalesMail.h"

#include <QRegularExpression>

#include "db/Statement.h"
#include "util/Clock.h"

namespace dx::sales {

service::NoticeResult SalesRequestMail(const SalesMailValues& v, const mail::SmsGateways& gateways) {
    // The executor is checked first, so when neither agent has an address the refusal names the
    // executor.
    if (v.executor.mail.trimmed().isEmpty())
        return {std::nullopt, "Vēstule nav atsūtīta - izpildītājam '" + v.executor.name +
                                  "' nav norādīts e-mail!"};
    if (v.requester.mail.trimmed().isEmpty())
        return {std::nullopt, "Vēstule nav atsūtīta - pieteicējam '" + v.requester.name +
                                  "' nav norādīts e-mail!"};
    mail::MailMessage m;
    m.date = util::Clock::now();
    m.senderAddress = v.requester.mail.trimmed();
    m.recipients << v.executor.mail.trimmed();
    // The SMS recipient is added only when the trimmed phone is non-empty; the phone itself is
    // passed untrimmed.
    if (!v.executor.phone.trimmed().isEmpty())
        mail::AddSmsRecipient(m.recipients, v.executor.phone, gateways);
    m.subject = QStringLiteral("Jauns realizācijas pieteikums");
    m.body << "Klients: " + v.clientName << "Adrese: " + v.address
           << "Telefons, kontaktpersona: " + v.phone + ", " + v.person
           << "Plān.izpildes datums, laiks: " + v.planDate.toString("dd.MM.yyyy") + ", " +
                  v.planTime
           << QString() << QStringLiteral("Piezīmes: ");
    // Static, so the pattern is built once. "\r\n" is listed first, so "a\r\nb" splits into "a"
    // and "b" rather than leaving an empty line between them.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    m.body << v.notes.split(breaks);
    return {m, {}};
}

// For an isn with no row, both agent keys stay 0 and the text fields keep their defaults;
// ReadAgentContact is still called with those zeros.
SalesMailValues ReadSalesMailValues(db::Database& db, int isn) {
    SalesMailValues v;
    int executor = 0;
    int requester = 0;
    {
        // LEFT JOIN keeps a request without a client readable; its client name then comes back
        // empty.
        db::Statement select(db,
                             "SELECT P.ISIZPILDITAJS, P.ISPIETEICEJS, K.GNOS, P.ADRESE, "
                             "P.TELEFONS, P.PERSONA, P.PLAN_DAT, P.PLAN_LAIKS, P.PIEZIMES "
                             "FROM O_REALIZ_PIET P LEFT JOIN N_KLIENT K ON K.ISN = P.ISKLIENT "
                             "WHERE P.ISN = :ISN");
        select.set("ISN", isn).execute();
        if (select.next()) {
            executor = select.value(0).toInt();
            requester = select.value(1).toInt();
            v.clientName = select.value(2).toString();
            v.address = select.value(3).toString();
            v.phone = select.value(4).toString();
            v.person = select.value(5).toString();
            v.planDate = select.value(6).toDate();
            v.planTime = select.value(7).toString();
            v.notes = select.value(8).toString();
        }
        // The request statement is closed before ReadAgentContact runs its own reads.
        select.close();
    }
    v.executor = service::ReadAgentContact(db, executor);
    v.requester = service::ReadAgentContact(db, requester);
    return v;
}

}  // namespace dx::sales
