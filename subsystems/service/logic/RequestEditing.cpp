#include "service/logic/RequestEditing.h"

#include <QThread>

#include "core/PeriodLock.h"
#include "data/RecordWrite.h"
#include "db/DbError.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "service/logic/ControlNames.h"
#include "service/logic/Statuses.h"
#include "settings/SettingsStore.h"
#include "util/Clock.h"
#include "util/Text.h"
#include "util/Times.h"

namespace dx::service {
namespace {

const QString kCannotNumber = QStringLiteral("Nevar aprēķināt nākošo numuru!");

// The largest request number that is an integer, compared as a number: a
// typed "007" is stored as padded text that sorts above "             10",
// so the text maximum would not be the largest number. Numbers that are not
// integers are ignored; nothing when no number is an integer.
std::optional<qint64> maxNumber(db::Database& db, const NumberedTable& table) {
    const QVariant max = db::Statement(db,
                                       "SELECT MAX(CAST(TRIM(NUMURS) AS DOUBLE PRECISION)) "
                                       "FROM " + table.table +
                                           " WHERE TRIM(NUMURS) SIMILAR TO '[0-9]{1,15}'")
                             .scalar();
    if (max.isNull()) return std::nullopt;
    bool ok = false;
    const double n = max.toDouble(&ok);
    if (!ok) return std::nullopt;
    return qint64(n);
}

// Taken numbers the save steps over before it gives up; far more than two
// users can take between two reads of the maximum.
constexpr int kMaxNumberTries = 100;

bool numberTaken(db::Database& db, const NumberedTable& table, const QString& padded) {
    db::Statement select(db, "SELECT * FROM " + table.table + " WHERE NUMURS=:numurs");
    select.set("numurs", padded).execute();
    const bool taken = select.next();
    select.close();
    return taken;
}

RequestSaveResult fail(const QString& message, const QString& focus) {
    return {CheckResult::Error(message, focus), {}, {}};
}

}  // namespace

RequestSaveResult CheckRequestSave(db::Database& db, const RequestValues& v,
                                   const RequestSaveOptions& options) {
    namespace c = controls;
    if (v.number.trimmed().isEmpty()) return fail("Nav ievadīts numurs!", c::Numurs);
    QString number = util::PadLeft15(v.number);

    if (!v.department || *v.department < 1) return fail("Nav ievadīta nodaļa!", c::Nodala);
    // Key 1 is the "no client" row a new request starts with; 0 is what a
    // search that found nothing leaves.
    if (!v.client || *v.client <= 1) return fail("Nav izvēlēts klients!", c::Klients);
    if (!v.executor) return fail("Nav izvēlēts izpildītājs !", c::Izpilditajs);
    if (!v.kind || *v.kind <= 2) return fail("Nav izvēlēts konsultācijas veids!", c::Veids);
    if (v.callBeforeDriving == 1 && v.person.trimmed().isEmpty())
        return fail("Un kam zvanīt?!", c::Persona);
    if (!v.planDuration) return fail("Nav ievadīts darba ilgums!", c::PlanLaiks);
    if (!v.requester || *v.requester < 0) return fail("Nav ievadīts pieteicejs!", c::Pieteicejs);

    // The planned work must end by midnight. A planned time that cannot be
    // read is left to the time check below, which names it.
    if (util::IsValidTime(v.planTime)) {
        const util::HoursMinutes t = util::SplitTime(v.planTime);
        const double endMinutes = *v.planDuration * 60 + t.hours * 60 + t.minutes;
        // Durations come from hh:mm texts; a trace of binary rounding must
        // not turn an end at exactly midnight into a refusal.
        if (endMinutes > 1440 + 1e-6) return fail("Pārāk liels darba ilgums!", c::DarbaIlgums);
    }

    if (!util::IsValidTime(v.time.trimmed())) return fail("Nekorekts laiks!", c::Laiks);
    if (!util::IsValidTime(v.planTime)) return fail("Nekorekts laiks!", c::PlanLaiks);
    if (v.description.trimmed().isEmpty())
        return fail("Jānorādīt problemas aprakstu!", c::Piezimes);

    if (v.date.isValid() && !core::periodlock::IsDayOpen(db, v.date))
        return fail("Datums nav atļauts!", c::Datums);
    if (v.planDate.isValid() && !core::periodlock::IsDayOpen(db, v.planDate))
        return fail("Plan. datums nav atļauts!", c::PlanDat);

    if (!options.morvelaOrg && !options.contractDateConfirmed && v.date.isValid() &&
        (!v.contractEnd.isValid() || v.date > v.contractEnd))
        return {
            CheckResult::Ask("Datums pārsniedz līguma datumu.\nVai turpināt ?", c::Datums), {}, {}};

    RequestSaveResult result;
    if (v.inserting) {
        NumberResult free = ResolveRequestNumber(db, number);
        if (!free.ok) return {CheckResult::Error(free.error), {}, free.notices};
        number = free.number;
        result.notices = free.notices;
    }
    result.number = number;
    return result;
}

const NumberedTable& ServiceRequestNumbers() {
    static const NumberedTable table{QStringLiteral("O_SERVIS_PIET"), kCannotNumber};
    return table;
}

NumberResult ResolveRequestNumber(db::Database& db, const QString& padded) {
    return ResolveNumber(db, ServiceRequestNumbers(), padded);
}

NumberResult ResolveNumber(db::Database& db, const NumberedTable& table, const QString& padded) {
    NumberResult r;
    QString number = padded;
    try {
        for (int tries = 0; numberTaken(db, table, number); ++tries) {
            if (tries == kMaxNumberTries) {
                r.error = table.cannotNumber;
                return r;
            }
            r.notices << TakenNumberNotice(number);
            const std::optional<qint64> max = maxNumber(db, table);
            const QString next = max ? util::PadLeft15(QString::number(*max + 1)) : QString();
            // Without any integer number there is no next one; a maximum
            // that leads back to the taken number would never end the loop.
            if (next.isEmpty() || next == number) {
                r.error = table.cannotNumber;
                return r;
            }
            number = next;
        }
    } catch (const db::DbError&) {
        r.error = table.cannotNumber;
        return r;
    }
    r.ok = true;
    r.number = number;
    return r;
}

QString TakenNumberNotice(const QString& padded) {
    return "Pieteikuma numurs '" + padded +
           "' datu bazē jau eksistē!\nTiks paņemts nakošais numurs!";
}

void GuardNewNumber(db::Database& db, const NumberedTable& table, const QString& padded) {
    // Another user's numbered write holds the lock only until its commit:
    // a few short waits before the lock conflict counts as a taken number.
    constexpr int kLockTries = 20;
    db::Statement lock(db, "UPDATE N_ISI2 SET ISN = ISN");
    for (int tries = 1;; ++tries) {
        try {
            lock.execute();
            break;
        } catch (const db::DbError& e) {
            if (tries == kLockTries || !IsNumberTakenMeanwhile(e)) throw;
            QThread::msleep(50);
        }
    }
    // Only after the lock: a number another user wrote before it is
    // committed now and seen here.
    db::Statement taken(db, "SELECT COUNT(*) FROM " + table.table + " WHERE NUMURS = :NUMURS");
    if (taken.set("NUMURS", padded).scalar().toInt() > 0) {
        constexpr long kNoDup = 335544349;
        throw db::DbError("number", TakenNumberNotice(padded), -803, kNoDup);
    }
}

bool IsNumberTakenMeanwhile(const db::DbError& e) {
    // The engine's codes: a duplicate in a unique index, one visible to
    // active transactions included (isc_no_dup), a unique key violation,
    // and the lock conflict of a key another transaction holds uncommitted.
    constexpr long kNoDup = 335544349;
    constexpr long kUniqueKeyViolation = 335544665;
    constexpr long kLockConflict = 335544345;
    constexpr long kDeadlock = 335544336;
    const long code = e.engineCode();
    return code == kNoDup || code == kUniqueKeyViolation || code == kLockConflict ||
           code == kDeadlock;
}

NumberResult NumberAfterTaken(db::Database& db, const QString& padded) {
    return NumberAfterTaken(db, ServiceRequestNumbers(), padded);
}

NumberResult NumberAfterTaken(db::Database& db, const NumberedTable& table, const QString& padded) {
    NumberResult r;
    r.notices << TakenNumberNotice(padded);
    bool ok = false;
    const qint64 taken = padded.trimmed().toLongLong(&ok);
    std::optional<qint64> max;
    try {
        max = maxNumber(db, table);
    } catch (const db::DbError&) {
        r.error = table.cannotNumber;
        return r;
    }
    // The other user's number may not be committed yet: the maximum read
    // here does not hold it, the taken number itself does.
    if (!ok && !max) {
        r.error = table.cannotNumber;
        return r;
    }
    const qint64 next = std::max(ok ? taken + 1 : 0, max ? *max + 1 : 0);
    NumberResult free = ResolveNumber(db, table, util::PadLeft15(QString::number(next)));
    r.ok = free.ok;
    r.number = free.number;
    r.error = free.error;
    r.notices << free.notices;
    return r;
}

QString NextRequestNumber(db::Database& db) {
    const std::optional<qint64> max = maxNumber(db, ServiceRequestNumbers());
    return max ? QString::number(*max + 1) : QString();
}

std::optional<qint64> MaxNumber(db::Database& db, const NumberedTable& table) {
    return maxNumber(db, table);
}

ServiceDefaults ReadServiceDefaults() {
    using settings::ReadSettingInt;
    ServiceDefaults d;
    d.requester = ReadSettingInt("ispieteicejs", {});
    d.requestKind = ReadSettingInt("pieteikuma_veids", {});
    d.requestDepartment = ReadSettingInt("last_pieteikuma_nodala", {});
    d.sheetAgent = ReadSettingInt("isagents", {});
    d.sheetKind = ReadSettingInt("lapas_veids", {});
    d.sheetDepartment = ReadSettingInt("last_lapas_nodala", {});
    return d;
}

void WriteRequestDefaults(const ServiceDefaults& d) {
    using settings::WriteSettingInt;
    WriteSettingInt(d.requester, "ispieteicejs", {});
    WriteSettingInt(d.requestKind, "pieteikuma_veids", {});
    WriteSettingInt(d.requestDepartment, "last_pieteikuma_nodala", {});
}

void WriteServiceDefaults(const ServiceDefaults& d) {
    using settings::WriteSettingInt;
    WriteRequestDefaults(d);
    WriteSettingInt(d.sheetAgent, "isagents", {});
    WriteSettingInt(d.sheetKind, "lapas_veids", {});
    WriteSettingInt(d.sheetDepartment, "last_lapas_nodala", {});
}

SortTexts ReadSortTexts() {
    return {settings::ReadSettingString("piet_order", {}),
            settings::ReadSettingString("lapas_order", {})};
}

void WriteSortTexts(const SortTexts& texts) {
    settings::WriteSettingString(texts.requests, "piet_order", {});
    settings::WriteSettingString(texts.sheets, "lapas_order", {});
}

QDate ReminderDate(const QDate& registered) {
    const QDate week = registered.addDays(7);
    if (week.dayOfWeek() == Qt::Friday) return week.addDays(-1);
    if (week.dayOfWeek() == Qt::Saturday) return week.addDays(-2);
    return week;
}

NewRequestValues NewRequest(db::Database& db, const ServiceDefaults& defaults) {
    const QDateTime now = util::Clock::now();
    NewRequestValues v;
    if (defaults.requester >= 0) {
        db::Statement agent(db, "SELECT ISN FROM N_AGENTS WHERE ISN = :ISN");
        agent.set("ISN", defaults.requester).execute();
        if (agent.next()) v.requester = defaults.requester;
        agent.close();
    }
    if (defaults.requestDepartment >= 0) v.department = defaults.requestDepartment;
    v.client = 1;
    v.date = now.date();
    v.time = now.time().toString("hh:mm");
    v.planDate = v.date.addDays(1);
    v.planDuration = 1;
    v.planTime = QStringLiteral("00:00");
    v.todoDate = ReminderDate(v.date);
    v.todoTime = QStringLiteral("9:00");
    v.status = status::NavIzpildits;
    v.number = NextRequestNumber(db);
    return v;
}

int AddRequestDevice(db::Database& db, int request, int goods, std::optional<int> serialItem) {
    int added = 0;
    data::WriteAndCommit(db, [&] {
        db::MoveKeyGeneratorPastKeys(db, QStringLiteral("O_DETALAS"));
        db::Statement insert(db,
                             QStringLiteral("INSERT INTO O_DETALAS (ISSPIET, ISPRECE, ISSN) "
                                            "VALUES (:ISSPIET, :ISPRECE, :ISSN) RETURNING ISN"));
        insert.set("ISSPIET", request)
            .set("ISPRECE", goods)
            .set("ISSN", serialItem ? QVariant(*serialItem) : QVariant());
        insert.execute();
        if (insert.next()) added = insert.value(0).toInt();
    });
    return added;
}

}  // namespace dx::service
