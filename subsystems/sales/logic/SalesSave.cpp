/*
 * Holds the save checks and number helpers for sales requests (O_REALIZ_PIET) and their execution
 * sheets (O_REALIZ_IZP). Each check runs its tests in a fixed order and returns the first failure,
 * with its message and the control to focus; a database lock check on the date comes last. Sheet
 * times are handled as minutes since midnight and formatted back as "hh:mm", wrapping at 1440.
 * PassStatusToRequest and CreateFollowUpRequest write to the request table but leave the commit to
 * the caller.
 */
#include "sales/logic/SalesSave.h"

#include "core/PeriodLock.h"
#include "data/Dataset.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "sales/logic/ControlNames.h"
#include "sales/logic/Texts.h"
#include "service/logic/TimeText.h"
#include "util/Clock.h"
#include "util/Optional.h"
#include "util/Text.h"
#include "util/Times.h"

namespace dx::sales {
namespace {

// Shared by both numbered tables as their "cannot compute the next number" text.
const QString kCannotNumber = QStringLiteral("Nevaru aprēķināt nakošo numuru!");

// A failed request check carries no number and no notices.
SalesRequestSaveResult fail(const QString& message, const QString& focus) {
    return {CheckResult::Error(message, focus), {}, {}};
}

// Any failed sheet check reports kmToZero as false.
SalesSheetSaveCheck sheetFail(const QString& message, const QString& focus, bool errorBox = false) {
    return {CheckResult::Error(message, focus), errorBox, false};
}

// A request's times are checked by their hours and minutes: a new
// request's time carries seconds too ("10:15:30"), which are not looked at.
bool validRequestTime(const QString& time) {
    // section(':', 0, 1) keeps the first two parts, so "10:15:30" becomes "10:15"; a text with no
    // ':' is passed whole.
    return util::IsValidTime(time.trimmed().section(':', 0, 1));
}

// A missing key counts as below, so below(key, 2) rejects nothing, 0 and 1 alike.
bool below(const std::optional<int>& key, int least) { return !key || *key < least; }

QString minutesText(int minutes) {
    // C++ % keeps the sign, hence the second modulo. -30 gives (-30 + 1440) % 1440 = 1410, which
    // is "23:30"; 1500 gives 60, which is "01:00".
    minutes = ((minutes % 1440) + 1440) % 1440;
    return QString("%1:%2")
        .arg(minutes / 60, 2, 10, QChar('0'))
        .arg(minutes % 60, 2, 10, QChar('0'));
}

}  // namespace

// Built on the first call; every later call returns the same object.
const util::NumberedTable& SalesRequestNumbers() {
    static const util::NumberedTable table{QStringLiteral("O_REALIZ_PIET"), kCannotNumber};
    return table;
}

const util::NumberedTable& SalesSheetNumbers() {
    static const util::NumberedTable table{QStringLiteral("O_REALIZ_IZP"), kCannotNumber};
    return table;
}

QString NextSalesNumber(db::Database& db, const util::NumberedTable& table) {
    // An empty table starts at 1; with no number left the user types one.
    const std::optional<QString> next = util::NextNumber(db, table);
    // NextNumber gives nothing when no number is left, and the empty result lets the user type
    // one.
    if (!next) return {};
    return next->isEmpty() ? QStringLiteral("1") : *next;
}

SalesRequestSaveResult CheckSalesRequestSave(db::Database& db, const SalesRequestValues& v) {
    namespace c = controls;
    if (v.number.trimmed().isEmpty()) return fail("Nav ievadīts numurs!", c::Numurs);
    // The padded text is the one ResolveNumber checks for a new request.
    QString number = util::PadLeft15(v.number);
    // Key 1 is the "no client" row a new request starts with; 0 is what a
    // search that found nothing leaves.
    if (below(v.client, 2)) return fail("Nav klienta nosaukuma!", c::Klients);
    // Only an empty text fails here; a phone of blanks passes.
    if (v.phone.isEmpty()) return fail("Nav klienta telefona numura!", c::Telefons);
    if (!validRequestTime(v.planTime)) return fail("Nekorekts laiks!", c::PlanLaiks);
    if (!validRequestTime(v.time)) return fail("Nekorekts laiks!", c::Laiks);
    // Departments accept key 1, unlike the client and the agents, which need at least 2.
    if (below(v.department, 1)) return fail("Nav nodaļas!", c::Nodala);
    if (below(v.executor, 2)) return fail("Nav ievadīts izpilditājs!", c::Izpilditajs);
    if (below(v.requester, 2)) return fail("Nav ievadīts pieteicējs!", c::Pieteicejs);
    // An invalid date skips the period lock check instead of failing.
    if (v.date.isValid() && !core::periodlock::IsDayOpen(db, v.date))
        return fail("Datums nav atļauts!", c::Datums);
    if (v.planDate.isValid() && !core::periodlock::IsDayOpen(db, v.planDate))
        return fail("Plan. datums nav atļauts!", c::PlanDat);

    SalesRequestSaveResult result;
    // Only a new request has its number resolved; an edited request keeps the number in its field.
    // On failure the error has no focus control, but the notices gathered so far are still
    // returned.
    if (v.inserting) {
        util::NumberResult free = util::ResolveNumber(db, SalesRequestNumbers(), number);
        if (!free.ok) return {CheckResult::Error(free.error), {}, free.notices};
        number = free.number;
        result.notices = free.notices;
    }
    // The stored number is padded whichever way it was obtained.
    result.number = util::PadLeft15(number);
    return result;
}

std::optional<int> SheetMinutes(const QString& time) {
    // For example "09:30" gives 9 * 60 + 30 = 570.
    if (!util::IsValidTime(time)) return std::nullopt;
    const util::HoursMinutes t = util::SplitTime(time);
    return t.hours * 60 + t.minutes;
}

SalesSheetSaveCheck CheckSalesSheetSave(db::Database& db, const SalesSheetValues& v) {
    namespace c = controls;
    if (below(v.client, 2)) return sheetFail("Nav ievadīts klients!", c::IzpKlients);
    if (below(v.agent, 2)) return sheetFail("Nav izpildītāja!", c::IzpIzpilditajs);
    if (below(v.department, 1)) return sheetFail("Nav nodaļas!", c::IzpNodala);
    // A date before 1 January 2000 is treated as not entered.
    if (!v.date.isValid() || v.date < QDate(2000, 1, 1))
        return sheetFail("Nav ievadīts izpildes datums!", c::IzpDatums);
    if (v.status.isEmpty()) return sheetFail("Nav izvēlēts pieteikuma statuss!", c::IzpStatuss);
    // The next action and its date go together: either one without the other fails, and both empty
    // passes.
    const bool noAction = v.nextAction.trimmed().isEmpty();
    if (noAction && v.nextActionDate.isValid())
        return sheetFail("Nav ievadīta nākošā darbība!", c::IzpNextAction);
    if (!noAction && !v.nextActionDate.isValid())
        return sheetFail("Nav ievadīts nākošās darbības datums!", c::IzpNextActDate);
    // An empty km value passes here and is reported through kmToZero; 0 is accepted.
    if (v.km && *v.km < 0) return sheetFail("Kilometri nevar būt < 0 !", c::IzpKm);

    const bool noStart = service::IsEmptyTime(v.start);
    const bool noEnd = service::IsEmptyTime(v.end);
    // Both times blank skips the time checks. Only one blank, an unreadable time, or a start after
    // the end fails with an error box; start equal to end passes.
    if (!(noStart && noEnd)) {
        if (noStart != noEnd)
            return sheetFail("Laika periods jānorāda līdz galam!", c::IzpLaiksNo, true);
        const std::optional<int> start = SheetMinutes(v.start.trimmed());
        const std::optional<int> end = SheetMinutes(v.end.trimmed());
        if (!start) return sheetFail("Nekorekts laika perioda sakums!", c::IzpLaiksNo, true);
        if (!end) return sheetFail("Nekorekts laika perioda beigums!", c::IzpLaiksLidz, true);
        if (*start > *end) return sheetFail("Nekorekts laika periods!", c::IzpLaiksNo, true);
    }
    // The period lock is read only after every field check has passed.
    if (!core::periodlock::IsDayOpen(db, v.date))
        return sheetFail("Datums nav atļauts!", c::IzpDatums);
    return {CheckResult::Ok(), false, !v.km.has_value()};
}

std::optional<QString> SheetEnd(const QString& start, const QString& duration) {
    const std::optional<int> d = SheetMinutes(duration.trimmed());
    // A blank start counts as 0, so start "  :  " with duration "01:30" ends at "01:30". Start
    // "23:00" with "02:00" gives 1500 minutes, which wraps to "01:00".
    const std::optional<int> s =
        service::IsEmptyTime(start) ? std::optional<int>(0) : SheetMinutes(start.trimmed());
    if (!d || !s) return std::nullopt;
    return minutesText(*s + *d);
}

QString SheetDuration(const QString& start, const QString& end) {
    // Wrapping lets a period cross midnight: "22:00" to "01:00" gives -1260, which becomes 180,
    // shown as "03:00".
    if (service::IsEmptyTime(start) || service::IsEmptyTime(end)) return {};
    const std::optional<int> s = SheetMinutes(start.trimmed());
    const std::optional<int> e = SheetMinutes(end.trimmed());
    if (!s || !e) return {};
    return minutesText(*e - *s);
}

bool AsksForFollowUp(bool inserting, const QString& status) {
    return inserting && status != kDone;
}

bool PassStatusToRequest(db::Database& db, const QString& status, std::optional<int> parent) {
    if (!parent) return false;
    // affectedRows is 0 when no request has that ISN, so the result is false.
    db::Statement update(db, "UPDATE O_REALIZ_PIET SET STATUSS = :STATUSS WHERE ISN = :ISN");
    update.set("STATUSS", status).set("ISN", *parent).execute();
    return update.affectedRows() > 0;
}

FollowUpResult CreateFollowUpRequest(db::Database& db, const FollowUpSource& s) {
    FollowUpResult r;
    // The offered next number is padded and then resolved against taken numbers. The notices are
    // kept even when resolving fails.
    const util::NumberResult free = util::ResolveNumber(
        db, SalesRequestNumbers(), util::PadLeft15(NextSalesNumber(db, SalesRequestNumbers())));
    r.notices = free.notices;
    if (!free.ok) {
        r.error = free.error;
        return r;
    }
    const QDateTime now = util::Clock::now();
    db::Statement address(db, "SELECT ADRESE FROM N_KLIENT WHERE ISN = :ISN");
    address.set("ISN", s.client).execute();
    // A client key with no row leaves the address null, and null is what ADRESE stores.
    const QVariant clientAddress = address.next() ? address.value(0) : QVariant();
    address.close();
    // Both run after the address read and before the insert.
    util::GuardNewNumber(db, SalesRequestNumbers(), free.number);
    db::MoveKeyGeneratorPastKeys(db, "O_REALIZ_PIET");
    db::Statement insert(
        db,
        "INSERT INTO O_REALIZ_PIET (ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ADRESE, TELEFONS, "
        "PERSONA, DATUMS, LAIKS, PIEZIMES, PLAN_DAT, PLAN_LAIKS, NUMURS, ISNODALA) "
        "VALUES (:ISKLIENT, :AGENT, :AGENT2, :ADRESE, :TELEFONS, :PERSONA, :DATUMS, :LAIKS, "
        ":PIEZIMES, :PLAN_DAT, :PLAN_LAIKS, :NUMURS, :ISNODALA) RETURNING ISN");
    insert.set("ISKLIENT", s.client)
        .set("AGENT", s.agent)
        .set("AGENT2", s.agent)
        .set("ADRESE", clientAddress.isNull() ? QVariant() : QVariant(clientAddress.toString().left(60)))
        .set("TELEFONS", s.phone.left(30))
        .set("PERSONA", s.person.left(30))
        .set("DATUMS", now.date())
        .set("LAIKS", now.time().toString("hh:mm"))
        .set("PIEZIMES", s.nextAction + "\n" + s.comments)
        .set("PLAN_DAT", s.nextActionDate.isValid() ? QVariant(s.nextActionDate) : QVariant())
        .set("PLAN_LAIKS", s.nextActionTime)
        .set("NUMURS", free.number)
        .set("ISNODALA", s.department)
        .execute();
    r.ok = true;
    // The key comes from RETURNING ISN; if no row comes back, isn stays 0 even though ok is true.
    r.isn = insert.next() ? insert.value(0).toInt() : 0;
    insert.close();
    r.number = free.number;
    return r;
}

// Keys pass through OptionalInt, and inserting is true only while the dataset is in Insert state.
SalesRequestValues ReadSalesRequestValues(data::Dataset& p) {
    SalesRequestValues v;
    v.number = p.value("NUMURS").toString();
    v.client = util::OptionalInt(p.value("ISKLIENT"));
    v.phone = p.value("TELEFONS").toString();
    v.planTime = p.value("PLAN_LAIKS").toString();
    v.time = p.value("LAIKS").toString();
    v.department = util::OptionalInt(p.value("ISNODALA"));
    v.executor = util::OptionalInt(p.value("ISIZPILDITAJS"));
    v.requester = util::OptionalInt(p.value("ISPIETEICEJS"));
    v.date = p.value("DATUMS").toDate();
    v.planDate = p.value("PLAN_DAT").toDate();
    v.inserting = p.state() == data::DatasetState::Insert;
    return v;
}

}  // namespace dx::sales
