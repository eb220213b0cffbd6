/*
 * Turns the sheet filter dialog's choices into a WHERE fragment with named parameters, and maps
 * each choice to a setting in section "Filtrs". BuildSheetFilter appends, in order, the typed time
 * bounds, the period, the optional check period, chosen keys written as integer literals, the
 * check state, the two ticks, the order number and the hiding of day marks. SheetFilterChoices
 * builds its table once; StoreSheetFilter and LoadSheetFilter go through it. DefaultSheetFilter
 * and LoadSheetFilter seed the dates from today's month, the latter before restoring stored values
 * over them. ClearMissingChoices drops keys no longer found, and PresetSheetFilter narrows the
 * filter to one sheet.
 */
#include "service/logic/SheetFilter.h"

#include "util/Text.h"

#include <QStringList>

#include "db/Statement.h"
#include "util/Dates.h"
#include "service/logic/TimeText.h"
#include "settings/ChoiceTable.h"

namespace dx::service {
namespace {

const QString kSection = QStringLiteral("Filtrs");
const QString kBlankTime = QStringLiteral("  :  ");

// Columns of the four periods (start, end) and the names their filter times
// are stored under.
struct PeriodNames {
    const char* startColumn;
    const char* endColumn;
    const char* startSetting;
    const char* endSetting;
};
// Entry i pairs with f.times[i]: index 0 is the normal period, then travel, overtime and overtime
// travel.
constexpr PeriodNames kPeriods[4] = {
    {"TIME_START", "TIME_END", "norm_time_start", "norm_time_end"},
    {"TIME_START_CELA", "TIME_END_CELA", "cela_time_start", "cela_time_end"},
    {"TIME_START_VIRS", "TIME_END_VIRS", "virs_time_start", "virs_time_end"},
    {"TIME_START_CELA_VIRS", "TIME_END_CELA_VIRS", "virs_cela_time_start", "virs_cela_time_end"},
};

// True when the keyed query returns at least one row; the statement is closed before returning.
bool existsByKey(db::Database& db, const QString& sql, int isn) {
    db::Statement select(db, sql);
    select.set("ISN", isn).execute();
    const bool found = select.next();
    select.close();
    return found;
}

}  // namespace

SqlFragment BuildSheetFilter(const SheetFilter& f) {
    SqlFragment out;
    QStringList times;
    for (int i = 0; i < 4; ++i) {
        const PeriodNames& p = kPeriods[i];
        const TimeBounds& b = f.times[size_t(i)];
        if (!IsEmptyTime(b.from)) {
            // Parameter names come from the column, e.g. "IF_TIME_START", so all eight possible
            // bounds get distinct names.
            const QString param = QStringLiteral("IF_") + p.startColumn;
            // A start bound asks the period to begin at or after it; an end bound, to finish at or
            // before it.
            times << QString(p.startColumn) + " >= :" + param;
            out.params[param] = b.from;
        }
        if (!IsEmptyTime(b.to)) {
            const QString param = QStringLiteral("IF_") + p.endColumn;
            times << QString(p.endColumn) + " <= :" + param;
            out.params[param] = b.to;
        }
    }

    QString& w = out.text;
    w = times.join(" AND ");
    // The joiner is added only when some time condition exists, so the date condition never
    // follows a dangling AND.
    if (!times.isEmpty()) w += " AND ";
    w += "DATUMS >= :IF_DAT_NO AND DATUMS <= :IF_DAT_LIDZ";
    out.params["IF_DAT_NO"] = f.dateFrom;
    out.params["IF_DAT_LIDZ"] = f.dateTo;

    if (f.useCheckPeriod) {
        w += " AND ((PARB_D1 between :IF_PARB_NO AND :IF_PARB_LIDZ) OR (PARB_D2 between "
             ":IF_PARB_NO AND "
             ":IF_PARB_LIDZ))";
        out.params["IF_PARB_NO"] = f.checkFrom;
        out.params["IF_PARB_LIDZ"] = f.checkTo;
    }

    // Only -1 means nothing chosen here; a key of 0 is written into the text like any other.
    if (f.agent >= 0) w += " AND O_SERVIS_IZP.isagents = " + QString::number(f.agent);
    if (f.client >= 0) w += " AND O_SERVIS_IZP.isklient = " + QString::number(f.client);
    if (f.kind >= 0) w += " AND O_SERVIS_IZP.datu_veids = " + QString::number(f.kind);

    // "Not checked" needs either check flag at 0, "checked" needs both at 1; CheckAll or any other
    // value adds nothing.
    if (f.checkState == CheckNotChecked)
        w += " AND (O_SERVIS_IZP.parb_ok1 = 0 OR O_SERVIS_IZP.parb_ok2 = 0)";
    else if (f.checkState == CheckChecked)
        w += " AND O_SERVIS_IZP.parb_ok1 = 1 AND O_SERVIS_IZP.parb_ok2 = 1";

    // Each further condition begins with its own blank, so that it never runs
    // into the text before it.
    if (f.writeOutsOnly) w += " AND O_SERVIS_IZP.IR_VEIDOTS_IZR = 1";
    if (f.ordersOnly) w += " AND O_SERVIS_IZP.IR_VEIDOTS_PAS = 1";
    if (!f.orderNumber.trimmed().isEmpty()) {
        // PASUT_NR holds 20 characters: a longer number matches no sheet, and
        // the server would refuse it as a parameter of that column.
        if (f.orderNumber.size() > 20) {
            w += " AND 1 = 0";
        } else {
            w += " AND O_SERVIS_IZP.PASUT_NR = :IF_PASUT_NR";
            out.params["IF_PASUT_NR"] = f.orderNumber;
            // A request's number is stored padded to 15 characters: a typed
            // "349" finds the sheets of request "            349" too.
            const QString padded = util::PadLeft15(f.orderNumber.trimmed());
            // Example: "349" trims to 3 characters and pads to "            349", which differs,
            // so both forms are accepted; a number already padded to 15 keeps the plain equality.
            if (f.orderNumber.trimmed().size() <= 15 && padded != f.orderNumber) {
                // Removes the equality just appended so the IN list takes its place.
                w.chop(QStringLiteral(" = :IF_PASUT_NR").size());
                w += " IN (:IF_PASUT_NR, :IF_PASUT_NR_15)";
                out.params["IF_PASUT_NR_15"] = padded;
            }
        }
    }

    // Only DayMarksHide drops kinds 0, 1 and 2; DayMarksShow and -1 leave day marks listed.
    if (f.dayMarks == DayMarksHide) w += " AND DATU_VEIDS<>0 AND DATU_VEIDS<>1 AND DATU_VEIDS<>2 ";
    return out;
}

const settings::ChoiceTable<SheetFilter>& SheetFilterChoices() {
    using F = SheetFilter;
    namespace rules = settings::rules;
    // Built on first call and then shared by every later call.
    static const auto table = [] {
        settings::ChoiceTable<F> t(kSection);
        t.Date("dat_no", &F::dateFrom)
            .Date("dat_lidz", &F::dateTo)
            .Date("parb_no", &F::checkFrom)
            .Date("parb_lidz", &F::checkTo)
            .Key("isdarb", &F::agent)
            .Key("isklient", &F::client)
            .Key("lapas_veids", &F::kind)
            .Int("parb_veids", &F::checkState, rules::ItemOrDefault(CheckAll, CheckChecked))
            .Flag("parb_izm", &F::useCheckPeriod);
        // A blank time is stored as the blank mask "  :  " and keeps no bound.
        for (size_t i = 0; i < 4; ++i) {
            // Gives the getter and setter for one bound of period i; the getter writes the blank
            // mask for an empty text so the stored value is never empty.
            const auto bound = [i](QString TimeBounds::*end) {
                return std::make_pair(
                    [i, end](const F& f) {
                        const QString& v = f.times[i].*end;
                        return v.isEmpty() ? kBlankTime : v;
                    },
                    [i, end](F& f, const QString& v) { f.times[i].*end = v; });
            };
            // Rejects a blank time text, giving no value for it.
            const auto keep = [](const QString& v) {
                return IsEmptyTime(v) ? std::nullopt : std::optional<QString>(v);
            };
            const auto [getFrom, setFrom] = bound(&TimeBounds::from);
            const auto [getTo, setTo] = bound(&TimeBounds::to);
            t.Text(kPeriods[i].startSetting, getFrom, setFrom, keep)
                .Text(kPeriods[i].endSetting, getTo, setTo, keep);
        }
        t.Text("pasut_nr", &F::orderNumber)
            .Flag("izr_filtrs", &F::writeOutsOnly)
            .Flag("pas_filtrs", &F::ordersOnly)
            .Int("laika_kontr", &F::dayMarks, rules::ItemOrNone(DayMarksShow, DayMarksHide));
        return t;
    }();
    return table;
}

void StoreSheetFilter(const SheetFilter& f) { SheetFilterChoices().Store(f); }

SheetFilter DefaultSheetFilter(const QDate& today) {
    SheetFilter f;
    f.dateFrom = f.checkFrom = util::FirstDayOfMonth(today);
    f.dateTo = f.checkTo = util::LastDayOfMonth(today);
    // Neither item selected, so day marks are listed, unlike the struct's own default of
    // DayMarksHide.
    f.dayMarks = -1;
    return f;
}

void LoadSheetFilter(SheetFilter& f, const QDate& today) {
    // Seeded first so that any date missing from the store falls back to today's month.
    f.dateFrom = f.checkFrom = util::FirstDayOfMonth(today);
    f.dateTo = f.checkTo = util::LastDayOfMonth(today);
    SheetFilterChoices().Restore(f);
}

void ClearMissingChoices(SheetFilter& f, db::Database& db) {
    if (f.agent >= 0 && !existsByKey(db, "SELECT ISN FROM N_AGENTS WHERE ISN = :ISN", f.agent))
        f.agent = -1;
    // Only clients marked as buyers count, matching the dialog's client list.
    if (f.client >= 0 &&
        !existsByKey(db, "SELECT ISN FROM N_KLIENT WHERE PIRCEJS = 'T' AND ISN = :ISN", f.client))
        f.client = -1;
    if (f.kind >= 0 && !existsByKey(db, "SELECT ISN FROM N_VEIDI WHERE ISN = :ISN", f.kind))
        f.kind = -1;
}

SheetFilter PresetSheetFilter(SheetFilter f, int client, int agent, int kind, const QDate& from,
                              const QDate& to) {
    f.dateFrom = from;
    f.dateTo = to;
    f.checkState = CheckAll;
    f.dayMarks = DayMarksShow;
    f.useCheckPeriod = false;
    f.orderNumber.clear();
    f.writeOutsOnly = false;
    f.ordersOnly = false;
    // A key of 0 or below clears the choice to -1.
    f.client = client > 0 ? client : -1;
    f.agent = agent > 0 ? agent : -1;
    f.kind = kind > 0 ? kind : -1;
    return f;
}

}  // namespace dx::service
