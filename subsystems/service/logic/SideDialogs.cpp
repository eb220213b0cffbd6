/*
 * Pure helpers for the request's confirmation dialog and planned execution dialog, plus one
 * database write. StatusAfterConfirmation, CheckSentToClient and DatesOnAnswer each turn the
 * chosen answer index into a status, a check or dates. RecordSentToClient first looks for an
 * earlier "sent" execution sheet and inserts a new one only when none exists, without committing.
 * PlanDurationFromItems sums up to three item times into display text and decimal hours, and
 * CheckPlanDuration validates the edited text before its hours are kept.
 */
#include "service/logic/SideDialogs.h"

#include "db/Keys.h"
#include "db/Statement.h"
#include "util/Times.h"
#include "service/logic/ControlNames.h"
#include "service/logic/Statuses.h"
#include "service/logic/TimeText.h"

namespace dx::service {

QString StatusAfterConfirmation(int answer, const QString& currentStatus) {
    // This check comes before the switch, so a finished request keeps its status whatever answer
    // is chosen.
    if (currentStatus == status::IrIzpildits) return currentStatus;
    switch (answer) {
        case AnswerNotProcessed:
        case AnswerAccepted:
            return status::NavIzpildits;
        case AnswerSentToClient:
            return status::GaidaApmaksu;
        case AnswerRejected:
            return status::KlientsNoraidija;
        case AnswerInProgress:
            return status::IzpildesProcesa;
        default:
            return currentStatus;
    }
}

CheckResult CheckSentToClient(int answer, const QString& confirmationPerson,
                              const QDate& sentDate) {
    // Only answer 1 needs both the person and a valid date, so every other answer passes even with
    // both empty.
    if (answer == AnswerSentToClient && (confirmationPerson.isEmpty() || !sentDate.isValid()))
        return CheckResult::Error(
            "Jāievada dati par personu, kam nodots pieprasījums uz apstiprinājumu!",
            controls::ApstPersona);
    return CheckResult::Ok();
}

ConfirmationDates DatesOnAnswer(int answer, ConfirmationDates dates, const QDate& today) {
    // A date is filled only while it is invalid, so choosing the same answer again never moves a
    // date that is already set.
    if (answer == AnswerSentToClient && !dates.sent.isValid()) dates.sent = today;
    if (answer == AnswerAccepted && !dates.answered.isValid()) dates.answered = today;
    return dates;
}

bool RecordSentToClient(db::Database& db, const SentToClientRequest& r, const QDate& today) {
    // The same text is the LIKE prefix of the duplicate search and the start of the inserted
    // notes, so a sheet written here is found the next time.
    const QString sentText = QStringLiteral("Aizsūtīts klientam");
    {
        db::Statement existing(
            db,
            "SELECT ISN FROM O_SERVIS_IZP\nWHERE PASUT_NR = :pasut_nr AND PIEZIMES LIKE :piezime");
        existing.set("pasut_nr", r.number).set("piezime", sentText + '%').execute();
        const bool found = existing.next();
        // The cursor is closed before the early return and before the insert, so no select stays
        // open on either path.
        existing.close();
        if (found) return false;
    }
    db::Statement insert(
        db,
        "INSERT INTO O_SERVIS_IZP "
        "(ISN,ISKLIENT,ISAGENTS,ISNODALA,DATUMS,PASUT_DAT,TIME_START,TIME_END, "
        "PASUT_NR,PASUT_PUNKTS,NAV_IZPILD,KM,PIEZIMES,ADRESE,DATU_VEIDS, ISPARENT,ISPARENT_FLAG)\n"
        "VALUES(:isn,:isklient,:isagents,:isnodala,:datums,:pasut_dat,:time_start,:time_end, "
        ":pasut_nr,:pasut_punkts,:nav_izpild, :km,:piezime,:adrese,:datu_veids,:isparent,"
        ":isparent_flag)");
    // A missing client, executor or department is stored as key 1. An invalid request date or an
    // absent kind becomes NULL. ISPARENT with flag "SP" links the sheet to the request, which is
    // the link LatestRequestSignature joins on.
    insert.set("isn", db::NewKey(db, "O_SERVIS_IZP"))
        .set("isklient", r.client.value_or(1))
        .set("isagents", r.executor.value_or(1))
        .set("isnodala", r.department.value_or(1))
        .set("datums", today)
        .set("pasut_dat", r.date.isValid() ? QVariant(r.date) : QVariant())
        .set("time_start", "00:00")
        .set("time_end", "00:00")
        .set("pasut_nr", r.number)
        .set("pasut_punkts", "-")
        .set("nav_izpild", 1)
        .set("km", 0)
        .set("piezime", sentText + ": " + r.description)
        .set("adrese", r.address)
        .set("datu_veids", r.kind ? QVariant(*r.kind) : QVariant())
        .set("isparent", r.isn)
        .set("isparent_flag", "SP")
        .execute();
    return true;
}

std::optional<PlanDuration> PlanDurationFromItems(const QString& item1, const QString& item2,
                                                  const QString& item3) {
    const QString items[] = {item1, item2, item3};
    bool anything = false;
    // An item counts as set only when it is not empty by IsEmptyTime and is not exactly "00:00"
    // after trimming.
    for (const QString& item : items)
        if (!IsEmptyTime(item) && item.trimmed() != QLatin1String("00:00")) anything = true;
    if (!anything) return std::nullopt;

    // In 64 bits: three stored times may each have nine-digit hours.
    qint64 hours = 0;
    qint64 minutes = 0;
    for (const QString& item : items) {
        // Every non-empty item is added, "00:00" included. One item that SplitTime rejects makes
        // the whole result nothing, never a partial sum.
        if (IsEmptyTime(item)) continue;
        try {
            const util::HoursMinutes t = util::SplitTime(item);
            hours += t.hours;
            minutes += t.minutes;
        } catch (const util::ConversionError&) {
            return std::nullopt;
        }
    }
    // With "01:45", "00:30" and an empty item, hours are 1 and minutes 75. That carries to 2 hours
    // 15 minutes, giving the text "02:15" and 2.25 hours.
    hours += minutes / 60;
    minutes %= 60;
    PlanDuration d;
    // Each part is padded to at least two digits. Longer hours are kept whole, so 100 hours and 5
    // minutes read "100:05".
    d.text = QStringLiteral("%1:%2")
                 .arg(hours, 2, 10, QLatin1Char('0'))
                 .arg(minutes, 2, 10, QLatin1Char('0'));
    d.hours = double(hours) + double(minutes) / 60.0;
    return d;
}

PlanDurationCheck CheckPlanDuration(const QString& text) {
    // An invalid text gives zero hours alongside the error, so the caller must not store the hours
    // in that case.
    if (!util::IsValidTime(text))
        return {CheckResult::Error("Kļūda. Darba ilgums nav korekts!", controls::DarbaIlgums), 0};
    return {CheckResult::Ok(), util::TimeToHours(text)};
}

}  // namespace dx::service
