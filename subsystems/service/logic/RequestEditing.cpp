/*
 * Checks and prepares service requests before they are saved, and keeps the service window's
 * remembered choices. ReadRequestValues lifts the edited record into a RequestValues, and
 * CheckRequestSave runs its checks in order; for a new request it replaces the typed number with
 * the first free one from the O_SERVIS_PIET numbering. NewRequest builds the starting values from
 * the clock, the remembered defaults and the next number, and FillNewRequest writes them into a
 * freshly appended record. The defaults and the two ORDER BY texts are read and written as integer
 * and string settings under fixed keys.
 */
#include "service/logic/RequestEditing.h"

#include "core/PeriodLock.h"
#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/DbError.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "service/logic/ControlNames.h"
#include "service/logic/Statuses.h"
#include "settings/SettingsStore.h"
#include "util/Clock.h"
#include "util/Optional.h"
#include "util/Text.h"
#include "util/Times.h"

namespace dx::service {
namespace {

const QString kCannotNumber = QStringLiteral("Nevar aprēķināt nākošo numuru!");

// Builds a refusal with no number and no notices; `focus` names the control the user is sent back
// to.
RequestSaveResult fail(const QString& message, const QString& focus) {
    return {CheckResult::Error(message, focus), {}, {}};
}

}  // namespace

RequestSaveResult CheckRequestSave(db::Database& db, const RequestValues& v,
                                   const RequestSaveOptions& options) {
    namespace c = controls;
    if (v.number.trimmed().isEmpty()) return fail("Nav ievadīts numurs!", c::Numurs);
    // The padded form is the one tested for being free and the one returned for storing.
    QString number = util::PadLeft15(v.number);

    if (!v.department || *v.department < 1) return fail("Nav ievadīta nodaļa!", c::Nodala);
    // Key 1 is the "no client" row a new request starts with; 0 is what a
    // search that found nothing leaves.
    if (!v.client || *v.client <= 1) return fail("Nav izvēlēts klients!", c::Klients);
    if (!v.executor) return fail("Nav izvēlēts izpildītājs !", c::Izpilditajs);
    // Kind keys 1 and 2 count as not chosen, so only keys above 2 pass.
    if (!v.kind || *v.kind <= 2) return fail("Nav izvēlēts konsultācijas veids!", c::Veids);
    if (v.callBeforeDriving == 1 && v.person.trimmed().isEmpty())
        return fail("Un kam zvanīt?!", c::Persona);
    if (!v.planDuration) return fail("Nav ievadīts darba ilgums!", c::PlanLaiks);
    if (!v.requester || *v.requester < 0) return fail("Nav ievadīts pieteicejs!", c::Pieteicejs);

    // The planned work must end by midnight. A planned time that cannot be
    // read is left to the time check below, which names it.
    if (util::IsValidTime(v.planTime)) {
        const util::HoursMinutes t = util::SplitTime(v.planTime);
        // Example: planTime 22:30 with a 1.5 hour duration ends at 90 + 1350 = 1440 minutes and
        // passes; a 2 hour duration ends at 1470 minutes and is refused.
        const double endMinutes = *v.planDuration * 60 + t.hours * 60 + t.minutes;
        // Durations come from hh:mm texts; a trace of binary rounding must
        // not turn an end at exactly midnight into a refusal.
        if (endMinutes > 1440 + 1e-6) return fail("Pārāk liels darba ilgums!", c::DarbaIlgums);
    }

    // These time checks run after the duration test, so a valid planned time that ends too late is
    // reported as a duration error.
    if (!util::IsValidTime(v.time.trimmed())) return fail("Nekorekts laiks!", c::Laiks);
    if (!util::IsValidTime(v.planTime)) return fail("Nekorekts laiks!", c::PlanLaiks);
    if (v.description.trimmed().isEmpty())
        return fail("Jānorādīt problemas aprakstu!", c::Piezimes);

    // Each date is tested only when it is valid, so an empty date passes; IsDayOpen reads the
    // database and may throw.
    if (v.date.isValid() && !core::periodlock::IsDayOpen(db, v.date))
        return fail("Datums nav atļauts!", c::Datums);
    if (v.planDate.isValid() && !core::periodlock::IsDayOpen(db, v.planDate))
        return fail("Plan. datums nav atļauts!", c::PlanDat);

    // The question is skipped for that organisation and after a Yes. A client with no contract end
    // counts as past it, so any set date asks.
    if (!options.morvelaOrg && !options.contractDateConfirmed && v.date.isValid() &&
        (!v.contractEnd.isValid() || v.date > v.contractEnd))
        return {
            CheckResult::Ask("Datums pārsniedz līguma datumu.\nVai turpināt ?", c::Datums), {}, {}};

    RequestSaveResult result;
    // Only a new request is renumbered: if the typed number is taken, the first free one starting
    // from it is used, with a notice for each replacement. An edited request keeps its padded
    // number.
    if (v.inserting) {
        util::NumberResult free = ResolveRequestNumber(db, number);
        if (!free.ok) return {CheckResult::Error(free.error), {}, free.notices};
        number = free.number;
        result.notices = free.notices;
    }
    result.number = number;
    return result;
}

const util::NumberedTable& ServiceRequestNumbers() {
    // Built on the first call and shared by the two number functions below.
    static const util::NumberedTable table{QStringLiteral("O_SERVIS_PIET"), kCannotNumber};
    return table;
}

util::NumberResult ResolveRequestNumber(db::Database& db, const QString& padded) {
    return util::ResolveNumber(db, ServiceRequestNumbers(), padded);
}

QString NextRequestNumber(db::Database& db) {
    // An empty text means no number was offered; FillNewRequest then leaves NUMURS for the user to
    // type.
    return util::NextNumber(db, ServiceRequestNumbers()).value_or(QString());
}

// The chosen people, kinds and departments are keys of the database.
ServiceDefaults ReadServiceDefaults() {
    using settings::ReadSettingInt;
    ServiceDefaults d;
    // A missing setting reads as -1, which NewRequest takes as nothing remembered.
    d.requester = ReadSettingInt("ispieteicejs", settings::DatabaseSection({}));
    d.requestKind = ReadSettingInt("pieteikuma_veids", settings::DatabaseSection({}));
    d.requestDepartment = ReadSettingInt("last_pieteikuma_nodala", settings::DatabaseSection({}));
    d.sheetAgent = ReadSettingInt("isagents", settings::DatabaseSection({}));
    d.sheetKind = ReadSettingInt("lapas_veids", settings::DatabaseSection({}));
    d.sheetDepartment = ReadSettingInt("last_lapas_nodala", settings::DatabaseSection({}));
    return d;
}

void WriteRequestDefaults(const ServiceDefaults& d) {
    using settings::WriteSettingInt;
    WriteSettingInt(d.requester, "ispieteicejs", settings::DatabaseSection({}));
    WriteSettingInt(d.requestKind, "pieteikuma_veids", settings::DatabaseSection({}));
    WriteSettingInt(d.requestDepartment, "last_pieteikuma_nodala", settings::DatabaseSection({}));
}

void WriteServiceDefaults(const ServiceDefaults& d) {
    // Writes both halves under the same keys that ReadServiceDefaults reads.
    WriteRequestDefaults(d);
    WriteSheetDefaults(d);
}

void WriteSheetDefaults(const ServiceDefaults& d) {
    using settings::WriteSettingInt;
    WriteSettingInt(d.sheetAgent, "isagents", settings::DatabaseSection({}));
    WriteSettingInt(d.sheetKind, "lapas_veids", settings::DatabaseSection({}));
    WriteSettingInt(d.sheetDepartment, "last_lapas_nodala", settings::DatabaseSection({}));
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
    // Example: a request registered on a Friday gets the next Friday, which moves back to
    // Thursday. A Saturday moves back two days to Thursday. Registrations from Sunday to Thursday
    // keep the day a week later.
    if (week.dayOfWeek() == Qt::Friday) return week.addDays(-1);
    if (week.dayOfWeek() == Qt::Saturday) return week.addDays(-2);
    return week;
}

NewRequestValues NewRequest(db::Database& db, const ServiceDefaults& defaults) {
    const QDateTime now = util::Clock::now();
    NewRequestValues v;
    // The remembered requester is offered only while N_AGENTS still has a row with that key.
    if (defaults.requester >= 0) {
        db::Statement agent(db, "SELECT ISN FROM N_AGENTS WHERE ISN = :ISN");
        agent.set("ISN", defaults.requester).execute();
        if (agent.next()) v.requester = defaults.requester;
        agent.close();
    }
    if (defaults.requestDepartment >= 0) v.department = defaults.requestDepartment;
    // Key 1 is the no-client row, which CheckRequestSave refuses until a real client is chosen.
    v.client = 1;
    v.date = now.date();
    v.time = now.time().toString("hh:mm");
    // The plan starts tomorrow at 00:00 for one hour, which passes the midnight check in
    // CheckRequestSave.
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
    // The key generator of O_DETALAS is moved first, then the insert returns the new ISN. The
    // write goes as one commit, and 0 is returned when no key comes back.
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

void FillNewRequest(data::Dataset& p, const NewRequestValues& v) {
    // Optional values are written only when set; otherwise those fields are left as they are.
    if (v.requester) p.setValue("ISPIETEICEJS", *v.requester);
    if (v.department) p.setValue("ISNODALA", *v.department);
    p.setValue("ISKLIENT", v.client);
    p.setValue("PLAN_DAT", v.planDate);
    p.setValue("PLAN_ILGUMS", v.planDuration);
    p.setValue("PLAN_LAIKS", v.planTime);
    p.setValue("DATUMS", v.date);
    p.setValue("LAIKS", v.time);
    p.setValue("TODO_DATE", v.todoDate);
    p.setValue("TODO_TIME", v.todoTime);
    p.setValue("STATUSS", v.status);
    if (!v.number.isEmpty()) p.setValue("NUMURS", v.number);
}

// contractEnd is left null here. Unless the caller fills it, CheckRequestSave treats any set date
// as past the contract.
RequestValues ReadRequestValues(data::Dataset& p) {
    RequestValues v;
    v.number = p.value("NUMURS").toString();
    v.department = util::OptionalInt(p.value("ISNODALA"));
    v.client = util::OptionalInt(p.value("ISKLIENT"));
    v.executor = util::OptionalInt(p.value("ISIZPILDITAJS"));
    v.kind = util::OptionalInt(p.value("KONS_VEIDS"));
    v.requester = util::OptionalInt(p.value("ISPIETEICEJS"));
    v.callBeforeDriving = p.value("OBLIG_KONT").toInt();
    v.person = p.value("PERSONA").toString();
    // A null duration stays unset, so CheckRequestSave refuses it instead of reading it as 0
    // hours.
    if (!p.isNull("PLAN_ILGUMS")) v.planDuration = p.value("PLAN_ILGUMS").toDouble();
    v.time = p.value("LAIKS").toString();
    v.planTime = p.value("PLAN_LAIKS").toString();
    v.description = p.value("PIEZIMES").toString();
    v.date = p.value("DATUMS").toDate();
    v.planDate = p.value("PLAN_DAT").toDate();
    // Only the insert state counts as new, and that decides whether CheckRequestSave renumbers.
    v.inserting = p.state() == data::DatasetState::Insert;
    return v;
}

}  // namespace dx::service
