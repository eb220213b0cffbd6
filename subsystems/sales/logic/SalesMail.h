#pragma once

#include <QDate>
#include <QString>

#include "mail/Sms.h"
#include "service/logic/Notices.h"

namespace dx::db {
class Database;
}

namespace dx::sales {

/// The texts of a saved sales request that its executor's mail carries.
struct SalesMailValues {
    service::AgentContact executor;
    service::AgentContact requester;
    QString clientName;  ///< KLIENTS
    QString address;     ///< ADRESE
    QString phone;       ///< TELEFONS
    QString person;      ///< PERSONA
    QDate planDate;      ///< PLAN_DAT
    QString planTime;    ///< PLAN_LAIKS
    QString notes;       ///< PIEZIMES
};

/// Whether a saved request mails its executor: only when the requester is
/// someone else.
inline bool MailsExecutor(int requester, int executor) { return requester != executor; }

/// The text shown when the organisation has no SMTP host.
/// The status line while the executor's mail goes (two steps: the mail
/// composed, then sent).
inline const QString kSendingToAgent = QStringLiteral("Sūtam mailu aģentam...");
inline const QString kSalesMailNoHost =
    QStringLiteral("Vēstule nav atsūtīta - smtp host parametrs ir tukšs!");

/// "Jauns realizācijas pieteikums" from the requester to the executor (and
/// the executor's SMS address when the telephone gives one); a refusal
/// naming whoever has no mail address.
service::NoticeResult SalesRequestMail(const SalesMailValues& v, const mail::SmsGateways& gateways);

/// The values of the mail of request `isn` as stored, with both agents'
/// names and addresses. Throws db::DbError.
SalesMailValues ReadSalesMailValues(db::Database& db, int isn);

}  // namespace dx::sales
