#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "service/logic/CheckResult.h"
#include "service/logic/RequestEditing.h"
#include "service/logic/SheetTimes.h"

namespace dx::db {
class Database;
}

namespace dx::service {

/// The name of the kind that execution sheets treat specially.
inline const QString kTelephoneConsultation = QStringLiteral("Konsultācija pa telefonu");

/// The values of the current execution sheet that its save reads.
struct SheetValues {
    int isn = 0;                          ///< ISN; 0 for a sheet not yet saved
    QDate date;                           ///< DATUMS
    QDate orderDate;                      ///< PASUT_DAT
    std::optional<int> client;            ///< ISKLIENT
    std::optional<int> agent;             ///< ISAGENTS
    std::optional<int> kind;              ///< DATU_VEIDS
    QString kindName;                     ///< the name shown for the kind
    std::optional<int> department;        ///< ISNODALA
    QString notes;                        ///< PIEZIMES, the work description
    QString orderNumber;                  ///< PASUT_NR
    QString orderItem;                    ///< PASUT_PUNKTS
    SheetTimes times;                     ///< the four periods with their durations as shown
    std::optional<int> routeSheetNumber;  ///< MARS_LAPAS_NUM
    std::optional<int> km;                ///< KM
};

struct SheetSaveCheck {
    /// code 1 when the sheet may be saved, else the failing step's negative code.
    CheckResult check;
    /// The kilometres field was blank: the save stores 0 in it.
    bool setKmToZero = false;
};

/// The validation of the execution sheet save, every step in the system's
/// order with its message, focus and code (-1 to -38). `pelnaksOrg` is the
/// session's IsPelnaksOrg (route-sheet number rules). Reads the database for
/// the period-locking test and the route-sheet number's uniqueness.
/// Throws db::DbError.
SheetSaveCheck CheckSheetSave(db::Database& db, const SheetValues& values, bool pelnaksOrg);

/// The step of the save before validation for a telephone consultation:
/// when the normal duration is blank or "00:00", a blank start becomes
/// `now` and the end start + 10 minutes (with the duration shown again).
/// Returns whether the kind is the telephone consultation, which the save
/// remembers as "darb.v_kons.patel".
bool PrepareTelephoneConsultation(SheetTimes& times, const QString& kindName, const QTime& now);

/// The status the request of a saved sheet gets: "Bija pildīts." when the
/// sheet says the request is not finished (NAV_IZPILD = 1), else
/// "Ir izpildīts.".
QString RequestStatusAfterSheet(int notFinished);

/// Writes RequestStatusAfterSheet into the sheet's request when the sheet
/// belongs to a service request (`parentFlag` "SP"); returns whether it
/// did. Does not commit. Throws db::DbError.
bool MoveRequestOn(db::Database& db, const QString& parentFlag, int parentIsn, int notFinished);

/// The sheet kind remembered at the settings root: "darbibas_veids" (the
/// kind of the last saved sheet) and "darb.v_kons.patel" (1 when it was the
/// telephone consultation); -1 when missing.
struct SheetKindMemory {
    int kind = -1;
    int telephoneConsultation = -1;
    bool operator==(const SheetKindMemory&) const = default;
};
SheetKindMemory ReadSheetKindMemory();
void WriteSheetKindMemory(const SheetKindMemory& memory);

/// What a new execution sheet starts with.
struct NewSheetValues {
    std::optional<int> kind;        ///< DATU_VEIDS: remembered, when that kind exists
    QString timeStart;              ///< TIME_START: now
    QString timeEnd;                ///< TIME_END: now + 10 minutes after a telephone consultation
    QString notes;                  ///< PIEZIMES: the kind's name after a telephone consultation
    QString orderNumber;            ///< PASUT_NR "-"
    QDate date;                     ///< DATUMS: today
    QDate orderDate;                ///< PASUT_DAT: today
    QString orderItem;              ///< PASUT_PUNKTS "-"
    std::optional<int> agent;       ///< ISAGENTS: remembered, when that agent exists
    int client = 1;                 ///< ISKLIENT: no client
    std::optional<int> department;  ///< ISNODALA: remembered
};

/// A new sheet at the time of the Clock from the remembered values.
/// Throws db::DbError.
NewSheetValues NewSheet(db::Database& db, const ServiceDefaults& defaults,
                        const SheetKindMemory& memory);

/// What the route-sheet button reads from the current request.
struct RouteSheetRequest {
    int isn = 0;                  ///< 0 when there is no current request
    std::optional<int> executor;  ///< ISIZPILDITAJS
    QString status;               ///< STATUSS
};

/// The checks before a route sheet is made from the request: "Nav ko
/// veidot!", "Nav izpildītāja!" (focus on the executor) and "Pieteikums jau
/// ir izpildīts!" (the window then shows the sheet page).
CheckResult CheckRouteSheet(const RouteSheetRequest& request);

/// The end of a route sheet's normal period: the planned time plus the
/// planned duration (whole hours, then the rest as minutes rounded to a
/// whole minute), wrapped past midnight, for a duration of any size or sign.
/// Empty when the planned time is not a time of day or there is no finite
/// duration.
QString RouteSheetEnd(const QString& planTime, std::optional<double> planDuration);

/// Ticking either box "Jāizraksta rēķins par transportu" or "Pieteikums nav
/// izpildīts līdz galam": TRANS_PROC := 100 when the transport box is
/// ticked, else 0.
inline double TransportPercent(bool invoiceTransport) { return invoiceTransport ? 100 : 0; }

/// Changing the transport percentage: REK_TRANSP := 1 for a number above 0,
/// 0 for any other number; nothing for a text that is not a number.
std::optional<int> InvoiceTransportFor(const QString& percent);

/// The order fields filled when the date (or meter) field is left: an empty
/// order date becomes the sheet's date; an empty order number or item "-".
struct OrderFields {
    QDate date;
    QString number;
    QString item;
    bool operator==(const OrderFields&) const = default;
};
OrderFields FillOrderFields(const OrderFields& order, const QDate& sheetDate);

}  // namespace dx::service
