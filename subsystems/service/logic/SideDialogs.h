#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "service/logic/CheckResult.h"

namespace dx::db {
class Database;
}

namespace dx::service {

/// The client's answers of the confirmation dialog, by index (`APST`).
enum ConfirmationAnswer {
    AnswerNotProcessed = 0,  ///< "Nav apstrādāts"
    AnswerSentToClient = 1,  ///< "Aizsūtīts klientam"
    AnswerAccepted = 2,      ///< "Klients akceptēja"
    AnswerRejected = 3,      ///< "Klients noraidīja"
    AnswerInProgress = 4,    ///< "Izpildes procesā"
};

/// The request status after the answer "Labi" writes: 0 and 2 "Nav
/// izpildīts", 1 "Gaida apmaksu vai apstiprinājumu.", 3 "Klients noraidīja",
/// 4 "Izpildes procesā..."; a request that is "Ir izpildīts." keeps it, and
/// an unknown answer keeps the current status.
QString StatusAfterConfirmation(int answer, const QString& currentStatus);

/// "Aizsūtīts klientam" needs the person it was given to (APST_PERSONA) and
/// the sending date (AIZSUT_DATUMS); otherwise the message with the focus
/// on the person field, and nothing is written.
CheckResult CheckSentToClient(int answer, const QString& confirmationPerson, const QDate& sentDate);

/// The dates an answer fills while the request is edited.
struct ConfirmationDates {
    QDate sent;      ///< AIZSUT_DATUMS
    QDate answered;  ///< APST_DATUMS
    bool operator==(const ConfirmationDates&) const = default;
};

/// Choosing "Aizsūtīts klientam" sets an empty sending date to `today`;
/// "Klients akceptēja" sets an empty answer date to `today`. A filled date
/// is kept.
ConfirmationDates DatesOnAnswer(int answer, ConfirmationDates dates, const QDate& today);

/// The confirmation person when the dialog starts editing: the request's
/// contact person when none is set yet.
inline QString ConfirmationPerson(const QString& confirmationPerson, const QString& requestPerson) {
    return confirmationPerson.isEmpty() ? requestPerson : confirmationPerson;
}

/// What recording the sending to the client reads from the request.
struct SentToClientRequest {
    int isn = 0;                    ///< ISN
    std::optional<int> client;      ///< ISKLIENT
    std::optional<int> executor;    ///< ISIZPILDITAJS
    std::optional<int> department;  ///< ISNODALA
    QDate date;                     ///< DATUMS
    QString number;                 ///< NUMURS
    QString description;            ///< PIEZIMES
    QString address;                ///< ADRESE
    std::optional<int> kind;        ///< KONS_VEIDS
};

/// The message when the request was already recorded as sent.
inline const QString kAlreadySentToClient = QStringLiteral("Jau bija aizsutīts klientam!");

/// Records "Aizsūtīts klientam" as an execution sheet of the request, dated
/// `today`, with zero times and kilometres and marked not finished; the
/// database gives its key. When a sheet with the request's number whose
/// notes begin with "Aizsūtīts klientam" already exists, nothing is
/// inserted and false comes back (show kAlreadySentToClient). Does not
/// commit. Throws db::DbError.
bool RecordSentToClient(db::Database& db, const SentToClientRequest& request, const QDate& today);

/// The planned duration made of the three item times (PLAN_ILGUMS_1_TEXT
/// to PLAN_ILGUMS_3_TEXT): the text for "Darba ilgums:" and the hours for
/// PLAN_ILGUMS.
struct PlanDuration {
    QString text;
    double hours = 0;
    bool operator==(const PlanDuration&) const = default;
};

/// The sum of the item times (hours and minutes added, minutes carried into
/// hours). Nothing, which leaves the duration as it is, when every item is
/// empty or "00:00", or when an item is not two numbers around ":".
std::optional<PlanDuration> PlanDurationFromItems(const QString& item1, const QString& item2,
                                                  const QString& item3);

/// "OK" of the planned execution dialog: the hours of a valid "Darba
/// ilgums:" text ("24:00" included), else "Kļūda. Darba ilgums nav
/// korekts!" with the focus on that field.
struct PlanDurationCheck {
    CheckResult check;
    double hours = 0;
};
PlanDurationCheck CheckPlanDuration(const QString& text);

}  // namespace dx::service
