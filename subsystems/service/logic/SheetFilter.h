#pragma once

#include <QDate>
#include <QString>
#include <array>

#include "settings/ChoiceTable.h"
#include "service/logic/SqlFragment.h"

namespace dx::db {
class Database;
}

namespace dx::service {

/// Items of " Pārbaudes atlase ".
enum CheckStateChoice {
    CheckAll = 0,         ///< "Visi"
    CheckNotChecked = 1,  ///< "Nav pārbaudītie"
    CheckChecked = 2,     ///< "Ir pārbaudītie"
};

/// Items of "Laika ieraksti" (the agents' day marks, kinds 0, 1 and 2).
enum DayMarksChoice {
    DayMarksShow = 0,  ///< "Rādīt"
    DayMarksHide = 1,  ///< "Nerādīt"
};

/// A pair of hh:mm texts as shown in the filter: the period starts at or
/// after `from` and ends at or before `to`. A blank text sets no condition.
struct TimeBounds {
    QString from;
    QString to;
    bool operator==(const TimeBounds&) const = default;
};

/// Every choice of the sheet filter dialog `TServisaIzpFiltrs`.
struct SheetFilter {
    QDate dateFrom, dateTo;  ///< "Periods:", always applied
    int kind = -1;           ///< "Lapas veids:" key, -1 for none
    int agent = -1;          ///< "Darbinieks:"
    int client = -1;         ///< "Klients:"
    /// "Norm. laiks:", "Ceļa laiks:", "Virsst. laiks:", "Virsst. ceļa laiks:".
    std::array<TimeBounds, 4> times;
    bool writeOutsOnly = false;   ///< "Izrakstīšanas filtrs"
    bool ordersOnly = false;      ///< "Pasutījuma filtrs"
    QString orderNumber;          ///< "Pasut. nr.:" as typed
    int checkState = CheckAll;    ///< CheckStateChoice
    bool useCheckPeriod = false;  ///< "Izmantot šo atlasi"
    QDate checkFrom, checkTo;     ///< " Pārbaudes periods "
    int dayMarks = DayMarksHide;  ///< DayMarksChoice, -1 when neither is selected

    bool operator==(const SheetFilter&) const = default;
};

/// The WHERE fragment for the sheet list (to follow its base text after
/// " AND "), with its parameters: the typed times "IF_TIME_START" ...
/// "IF_TIME_END_CELA_VIRS" (named after their columns), the period
/// "IF_DAT_NO"/"IF_DAT_LIDZ", the check period "IF_PARB_NO"/"IF_PARB_LIDZ"
/// and the order number "IF_PASUT_NR" (compared as typed; one longer than
/// the column's 20 characters matches nothing). Keys are written as integers.
SqlFragment BuildSheetFilter(const SheetFilter& filter);

/// Where each choice of the sheet filter is kept (section "Filtrs").
const settings::ChoiceTable<SheetFilter>& SheetFilterChoices();

/// Writes the choices to the settings store, section "Filtrs".
void StoreSheetFilter(const SheetFilter& filter);

/// The choices of a first start, with nothing stored: the period and the
/// check period span `today`'s month, neither day-marks item is selected (so
/// day marks are listed), everything else as SheetFilter starts (nothing
/// chosen, no times, no order number, no ticks, "Visi").
SheetFilter DefaultSheetFilter(const QDate& today);

/// Reads the stored choices over `filter`, as the dialog does on creation
/// and when the service window closes: missing dates become the first and
/// last day of `today`'s month; kind, agent and client are cleared and then
/// set from stored keys above 0; the three tick boxes are only ever ticked
/// (a stored 0 leaves a box as it is); blank stored times leave their field
/// as it is; a missing day-marks choice selects neither item.
void LoadSheetFilter(SheetFilter& filter, const QDate& today);

/// Clears a chosen agent, client or kind that is no longer in the dialog's
/// lists (N_AGENTS; N_KLIENT rows with PIRCEJS = 'T'; N_VEIDI). Throws
/// db::DbError.
void ClearMissingChoices(SheetFilter& filter, db::Database& db);

/// The filter preset to one sheet's client, agent, kind and dates (data
/// management): check state "Visi", day marks shown, check period off, no
/// order number, write-out and order boxes off; keys above 0 are chosen,
/// others cleared. The four time pairs stay as they are.
SheetFilter PresetSheetFilter(SheetFilter filter, int client, int agent, int kind,
                              const QDate& from, const QDate& to);

}  // namespace dx::service
