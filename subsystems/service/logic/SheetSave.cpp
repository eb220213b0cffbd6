/*
 * Holds the non-window rules for saving and starting an execution sheet. CheckSheetSave runs its
 * checks in a fixed order and returns at the first failure, with a message, the control to focus
 * and a negative code. The time checks rely on earlier steps (both sides filled, valid times)
 * before the overlap tests dereference parsed minutes. The remaining functions are small helpers
 * for the save and the window: filling a telephone consultation, setting the parent request's
 * status, remembering the last kind in settings, seeding a new sheet, and route-sheet and
 * order-field defaults.
 */
#include "service/logic/SheetSave.h"

#include <cmath>

#include "core/PeriodLock.h"
#include "db/Statement.h"
#include "util/Clock.h"
#include "util/Times.h"
#include "service/logic/ControlNames.h"
#include "service/logic/Statuses.h"
#include "service/logic/TimeText.h"
#include "settings/SettingsStore.h"

namespace dx::service {
namespace {

// Per-period messages plus the start and end controls to focus. The controls are held by reference
// to the shared control names.
struct PeriodTexts {
    QString missingSide;  // only one of start and end filled
    QString badTime;      // start or end not a time
    QString badPeriod;    // start after end
    const QString& startControl;
    const QString& endControl;
};

// Rows follow Period's numeric order, so size_t(p) picks the row; reordering either side breaks
// the pairing.
const PeriodTexts& texts(Period p) {
    static const PeriodTexts table[4] = {
        {"Norm. laika periods jānorāda līdz galam!", "Nekorekts norm. laiks!",
         "Nekorekts norm. laika periods!", controls::TimeStart, controls::TimeEnd},
        {"Ceļa laika periods jānorāda līdz galam!", "Nekorekts ceļa laiks!",
         "Nekorekts ceļa laika periods!", controls::TimeStartCela, controls::TimeEndCela},
        {"Virsst. laika periods jānorāda līdz galam!", "Nekorekts virsst. laiks!",
         "Nekorekts virsst. laika periods!", controls::TimeStartVirs, controls::TimeEndVirs},
        {"Virsst. ceļa laika periods jānorāda līdz galam!", "Nekorekts virsst. ceļa laiks!",
         "Nekorekts virsst. ceļa laika periods!", controls::TimeStartCelaVirs,
         controls::TimeEndCelaVirs},
    };
    return table[size_t(p)];
}

SheetSaveCheck fail(const QString& message, const QString& focus, int code) {
    return {CheckResult::Error(message, focus, code), false};
}

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// Whether `later`'s start lies within [start, end) of `earlier`. Called once
// every filled period is known to hold two valid times.
bool startsInside(const SheetTimes& t, Period earlier, Period later) {
    // A later period with no start has nothing to overlap. The end is exclusive: with Normal
    // 08:00-12:00, a Travel start of 11:30 (690 minutes, within 480..719) overlaps, while a start
    // of 12:00 does not.
    if (IsEmptyTime(t[later].start)) return false;
    // These dereferences hold only after the validity loop in CheckSheetSave has passed for every
    // filled period.
    const int start = *MinutesOfDay(t[later].start);
    return start >= *MinutesOfDay(t[earlier].start) && start < *MinutesOfDay(t[earlier].end);
}

// Looks a kind up by ISN; name is filled only when the kind is found and a pointer was given.
bool kindExists(db::Database& db, int kind, QString* name = nullptr) {
    db::Statement select(db, "SELECT GNOS FROM N_VEIDI WHERE ISN = :ISN");
    select.set("ISN", kind).execute();
    const bool found = select.next();
    if (found && name) *name = select.value(0).toString();
    select.close();
    return found;
}

}  // namespace

SheetSaveCheck CheckSheetSave(db::Database& db, const SheetValues& v, bool pelnaksOrg) {
    namespace c = controls;
    // Checks run in this order and the first failure returns, so a sheet with several problems
    // reports only the earliest.
    if (!v.date.isValid()) return fail("Nav ievadīts datums !!!", c::IzpDatums, -1);
    if (!core::periodlock::IsDayOpen(db, v.date))
        return fail("Datums nav atļauts!", c::IzpDatums, -1);
    if (!v.orderDate.isValid())
        return fail("Nav ievadīts pasūtījuma datums !!!", c::IzpPasutDat, -2);
    // Client, agent and kind values below 2 are refused as not entered, as is a department below
    // 1.
    if (!v.client || *v.client < 2) return fail("Nav ievadīts klients !!!", c::IzpKlientaMekl, -3);
    if (!v.agent || *v.agent < 2) return fail("Nav izvēlēts darbinieks !!!", c::IzpAgents, -4);
    if (!v.kind || *v.kind < 2) return fail("Nav izvēlēts datu veids !!!", c::IzpVeids, -4);
    if (!v.department || *v.department < 1) return fail("Nav izvēlēta nodaļa !", c::IzpNodala, -5);
    // The work description may stay blank only for the telephone consultation, which is matched by
    // its shown name.
    if (blank(v.notes) && v.kindName != kTelephoneConsultation)
        return fail("Nav ievadīts darba apraksts !!!", c::IzpPiezimes, -6);
    if (blank(v.orderNumber)) return fail("Nav ievadīts Pasūtījuma Nr !!!", c::IzpPasutNr, -7);
    if (blank(v.orderItem))
        return fail("Nav ievadīts Pasūtījuma punkts !!!", c::IzpPasutPunkts, -8);

    // The four durations together must fit into one day (up to 23:59).
    int total = 0;
    for (Period p : kPeriods) {
        const QString& duration = v.times[p].duration;
        // Blank or unparsable durations are skipped here; invalid start and end times are reported
        // by later steps.
        if (IsEmptyTime(duration) || !util::IsValidTime(duration)) continue;
        const util::HoursMinutes d = util::SplitTime(duration);
        const int minutes = d.hours * 60 + d.minutes;
        // The test compares against the remaining room, so the sum never has to pass 1439. With
        // durations 20:00 and then 04:30, 239 minutes remain, which is less than 270, so Travel
        // fails with code -9 - 1 = -10.
        if (23 * 60 + 59 - total < minutes) {
            const QString message = p == Period::OvertimeTravel ? "Sumarais ceļa laiks ir liels!"
                                                                : "Sumarais laiks ir liels!";
            return fail(message, c::NormIlgums, -9 - int(p));
        }
        total += minutes;
    }

    if (pelnaksOrg) {
        // When no route-sheet number is given, only kind 3 is refused.
        if (!v.routeSheetNumber && v.kind == 3)
            return fail("Nav ievadīta maršruta lapas numurs !!!", {}, -13);
        if (v.routeSheetNumber) {
            db::Statement select(db, "select isn from o_servis_izp where mars_lapas_num = :num");
            select.set("num", *v.routeSheetNumber).execute();
            // Only the first matching row is looked at. A match carrying this sheet's own ISN, as
            // on a re-save, is not a conflict.
            const bool other = select.next() && select.value(0).toInt() != v.isn;
            select.close();
            if (other) return fail("Šāds maršruta lapas numurs jau ir ievadīts!", {}, -14);
        }
    }

    // Codes -15 to -18 follow the period order. Focus goes to the start control even when the
    // start is the filled side.
    for (Period p : kPeriods)
        if (IsEmptyTime(v.times[p].start) != IsEmptyTime(v.times[p].end))
            return fail(texts(p).missingSide, texts(p).startControl, -15 - int(p));

    bool anyStart = false;
    // At least one period must have a start; by the previous step, that period also has an end.
    for (Period p : kPeriods) anyStart = anyStart || !IsEmptyTime(v.times[p].start);
    if (!anyStart) return fail("Kaut kāds laiks jānorāda!!!", {}, -19);

    // A time must be a time of day: "24:00" ends the day, "24:30" is refused
    // here rather than failing later in the arithmetic.
    for (Period p : kPeriods) {
        const PeriodTimes& t = v.times[p];
        if (IsEmptyTime(t.start)) continue;
        // Each period gets three codes: invalid start, invalid end, and start after end. Normal
        // uses -20..-22 and OvertimeTravel -29..-31.
        const int code = -20 - 3 * int(p);
        const std::optional<int> start = MinutesOfDay(t.start);
        const std::optional<int> end = MinutesOfDay(t.end);
        if (!start) return fail(texts(p).badTime, texts(p).startControl, code);
        if (!end) return fail(texts(p).badTime, texts(p).endControl, code - 1);
        // An equal start and end passes as a zero-length period.
        if (*start > *end) return fail(texts(p).badPeriod, texts(p).startControl, code - 2);
    }

    // Only the start of a later-listed period is tested against an earlier period.
    const SheetTimes& t = v.times;
    // Later periods are tested against an earlier one only when the earlier one has a start. Its
    // end is then known to be filled, from the missing-side step.
    if (!IsEmptyTime(t[Period::Normal].start)) {
        if (startsInside(t, Period::Normal, Period::Travel))
            return fail("Norm. laiks nevar pārklāties ar ceļa laiku!", c::TimeStartCela, -32);
        if (startsInside(t, Period::Normal, Period::Overtime))
            return fail("Norm. laiks nevar pārklāties ar virsst. laiku!", c::TimeStartVirs, -33);
        if (startsInside(t, Period::Normal, Period::OvertimeTravel))
            return fail("Norm. laiks nevar pārklāties ar virsst. ceļa laiku!", c::TimeStartCelaVirs,
                        -34);
    }
    if (!IsEmptyTime(t[Period::Travel].start)) {
        if (startsInside(t, Period::Travel, Period::Overtime))
            return fail("Ceļas laiks nevar pārklāties ar virsst. laiku!", c::TimeStartVirs, -35);
        if (startsInside(t, Period::Travel, Period::OvertimeTravel))
            return fail("Ceļas laiks nevar pārklāties ar virsst. ceļa laiku!", c::TimeStartCelaVirs,
                        -36);
    }
    if (!IsEmptyTime(t[Period::Overtime].start) &&
        startsInside(t, Period::Overtime, Period::OvertimeTravel))
        return fail("Virsst. laiks nevar pārklāties ar virsst. ceļa laiku!", c::TimeStartCelaVirs,
                    -37);

    const bool kmBlank = !v.km.has_value();
    if (!kmBlank && *v.km < 0) return fail("Kilometri nevar but < 0!", c::IzpKm, -38);
    // Success carries code 1; setKmToZero is true exactly when km was left blank.
    return {CheckResult::Ok(1), kmBlank};
}

bool PrepareTelephoneConsultation(SheetTimes& times, const QString& kindName, const QTime& now) {
    // Other kinds leave times untouched and return false.
    if (kindName != kTelephoneConsultation) return false;
    PeriodTimes& normal = times[Period::Normal];
    // Only a blank or zero normal duration triggers the filling; a typed duration is kept.
    if (IsEmptyTime(normal.duration) || normal.duration.trimmed() == QLatin1String("00:00")) {
        if (IsEmptyTime(normal.start)) normal.start = now.toString("hh:mm");
        // When the start is not a time of day, AddMinutes yields nothing and end and duration stay
        // as they were. True is still returned.
        if (const std::optional<QString> end = AddMinutes(normal.start, 10)) {
            normal.end = *end;
            normal.duration = PeriodDuration(normal.start, normal.end);
        }
    }
    return true;
}

QString RequestStatusAfterSheet(int notFinished) {
    return notFinished == 1 ? status::BijaPildits : status::IrIzpildits;
}

bool MoveRequestOn(db::Database& db, const QString& parentFlag, int parentIsn, int notFinished) {
    // The flag is trimmed before comparing, so a padded flag still matches. Any other flag writes
    // nothing.
    if (parentFlag.trimmed() != QLatin1String("SP")) return false;
    db::Statement update(db, "UPDATE O_SERVIS_PIET SET STATUSS=:status WHERE ISN=:isn");
    update.set("status", RequestStatusAfterSheet(notFinished)).set("isn", parentIsn).execute();
    return true;
}

// Uses the same keys and section as WriteSheetKindMemory, so the two must change together.
SheetKindMemory ReadSheetKindMemory() {
    // Kinds are keys of the database.
    return {settings::ReadSettingInt("darbibas_veids", settings::DatabaseSection({})),
            settings::ReadSettingInt("darb.v_kons.patel", settings::DatabaseSection({}))};
}

void WriteSheetKindMemory(const SheetKindMemory& memory) {
    settings::WriteSettingInt(memory.kind, "darbibas_veids", settings::DatabaseSection({}));
    settings::WriteSettingInt(memory.telephoneConsultation, "darb.v_kons.patel",
                              settings::DatabaseSection({}));
}

NewSheetValues NewSheet(db::Database& db, const ServiceDefaults& defaults,
                        const SheetKindMemory& memory) {
    const QDateTime now = util::Clock::now();
    NewSheetValues v;
    QString kindName;
    // A remembered kind that no longer exists is dropped, and kindName then stays empty.
    if (memory.kind >= 0 && kindExists(db, memory.kind, &kindName)) v.kind = memory.kind;
    v.timeStart = now.time().toString("hh:mm");
    // After a telephone consultation, the end is set ten minutes on; QTime::addSecs wraps past
    // midnight, so 23:55 gives 00:05. The notes take the kind name, which is empty when the kind
    // was dropped above.
    if (memory.telephoneConsultation == 1) {
        v.timeEnd = now.time().addSecs(10 * 60).toString("hh:mm");
        v.notes = kindName;
    }
    v.orderNumber = QStringLiteral("-");
    v.date = now.date();
    v.orderDate = v.date;
    v.orderItem = QStringLiteral("-");
    // The remembered agent is used only while it still exists in N_AGENTS; the department is taken
    // without a check.
    if (defaults.sheetAgent >= 0) {
        db::Statement agent(db, "SELECT ISN FROM N_AGENTS WHERE ISN = :ISN");
        agent.set("ISN", defaults.sheetAgent).execute();
        if (agent.next()) v.agent = defaults.sheetAgent;
        agent.close();
    }
    // Client 1 is below the save's minimum of 2, so an untouched new sheet fails the client check
    // until a client is chosen.
    v.client = 1;
    if (defaults.sheetDepartment >= 0) v.department = defaults.sheetDepartment;
    return v;
}

CheckResult CheckRouteSheet(const RouteSheetRequest& r) {
    // Checked in order: no request, then no executor, then a request already finished.
    if (r.isn == 0) return CheckResult::Error("Nav ko veidot!");
    if (!r.executor) return CheckResult::Error("Nav izpildītāja!", controls::Izpilditajs);
    if (r.status == status::IrIzpildits) return CheckResult::Error("Pieteikums jau ir izpildīts!");
    return CheckResult::Ok();
}

QString RouteSheetEnd(const QString& planTime, std::optional<double> planDuration) {
    // A NaN or infinite duration gives an empty end.
    if (!planDuration || !std::isfinite(*planDuration)) return {};
    // The end wraps past midnight, so only the hours past whole days count;
    // that keeps any stored duration, however large, within an int.
    const double whole = std::trunc(*planDuration);
    // Example: 26.5 hours keeps 26 whole hours, and 26 mod 24 = 2 hours, plus 0.5 x 60 = 30,
    // giving 150 minutes, so 08:00 becomes 10:30. fmod keeps the sign, so -1.5 gives -60 - 30 =
    // -90 minutes.
    const int hoursOfDay = int(std::fmod(whole, 24.0));
    const int minutes = hoursOfDay * 60 + int(std::lround((*planDuration - whole) * 60));
    // A planned time that is not a time of day makes AddMinutes yield nothing, hence empty text.
    return AddMinutes(planTime, minutes).value_or(QString());
}

std::optional<int> InvoiceTransportFor(const QString& percent) {
    bool ok = false;
    const double value = percent.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return value > 0 ? 1 : 0;
}

OrderFields FillOrderFields(const OrderFields& order, const QDate& sheetDate) {
    // Works on a copy: only empty fields are filled, and filled ones are kept as typed.
    OrderFields out = order;
    if (!out.date.isValid()) out.date = sheetDate;
    if (out.number.isEmpty()) out.number = QStringLiteral("-");
    if (out.item.isEmpty()) out.item = QStringLiteral("-");
    return out;
}

}  // namespace dx::service
