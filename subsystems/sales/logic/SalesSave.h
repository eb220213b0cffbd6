#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "service/logic/RequestEditing.h"
#include "util/CheckResult.h"

namespace dx::data {
class Dataset;
}
namespace dx::db {
class Database;
}

namespace dx::sales {

using util::CheckResult;

/// Sales requests (O_REALIZ_PIET) and their error text
/// "Nevaru aprēķināt nakošo numuru!".
const util::NumberedTable& SalesRequestNumbers();
/// Execution sheets (O_REALIZ_IZP).
const util::NumberedTable& SalesSheetNumbers();

/// The number offered to a new request or sheet (util::NextNumber),
/// unpadded; "1" for an empty table, empty text when no number is left.
/// Throws db::DbError.
QString NextSalesNumber(db::Database& db, const util::NumberedTable& table);

/// The values of the current sales request that its save checks read.
struct SalesRequestValues {
    QString number;                  ///< NUMURS as in the field
    std::optional<int> client;       ///< ISKLIENT
    QString phone;                   ///< TELEFONS
    QString planTime;                ///< PLAN_LAIKS
    QString time;                    ///< LAIKS
    std::optional<int> department;   ///< ISNODALA
    std::optional<int> executor;     ///< ISIZPILDITAJS
    std::optional<int> requester;    ///< ISPIETEICEJS
    QDate date;                      ///< DATUMS
    QDate planDate;                  ///< PLAN_DAT
    bool inserting = false;          ///< a new request
};

/// The values of the sales request being edited in `request` that its save
/// checks read.
SalesRequestValues ReadSalesRequestValues(data::Dataset& request);

struct SalesRequestSaveResult {
    CheckResult check;
    /// Ok only: the number to store, padded to 15; for a new request the
    /// first free one.
    QString number;
    /// Information boxes ("Informācija") to show before the post, one per
    /// taken number replaced.
    QStringList notices;
};

/// The request save checks in the system's order, each with its message and
/// the control to focus; for a new request the number is then made unique
/// (a failure there is an Error with no control). Reads the database for
/// period locking and the number. Throws db::DbError from period locking.
SalesRequestSaveResult CheckSalesRequestSave(db::Database& db, const SalesRequestValues& values);

/// The values of the current execution sheet that its save checks read.
struct SalesSheetValues {
    std::optional<int> client;       ///< ISKLIENT
    std::optional<int> agent;        ///< ISIZPILDITAJS
    std::optional<int> department;   ///< ISNODALA
    QDate date;                      ///< DATUMS
    QString status;                  ///< STATUSS
    QString nextAction;              ///< NEXT_ACTION
    QDate nextActionDate;            ///< NEXT_ACT_DATE
    std::optional<int> km;           ///< KM; nothing when left empty
    QString start;                   ///< LAIKS_NO as shown ("  :  " when empty)
    QString end;                     ///< LAIKS_LIDZ
};

struct SalesSheetSaveCheck {
    CheckResult check;
    /// The failure is shown as an error box ("Kļūda"), not a plain message.
    bool errorBox = false;
    /// The kilometres were empty: the save stores 0.
    bool kmToZero = false;
};

/// The execution sheet save checks in the system's order. Reads the
/// database for period locking. Throws db::DbError.
SalesSheetSaveCheck CheckSalesSheetSave(db::Database& db, const SalesSheetValues& values);

/// Minutes since midnight of a sheet time that passes the time check (hour
/// 0 to 24, minute 0 to 59); nothing for any other text.
std::optional<int> SheetMinutes(const QString& time);

/// The end of a contact: start + duration, wrapped past midnight, "hh:mm";
/// nothing when either is not a time. A blank start counts as "00:00".
std::optional<QString> SheetEnd(const QString& start, const QString& duration);
/// The duration end - start, "hh:mm" (wrapping past midnight); empty when
/// either is not a time or is blank.
QString SheetDuration(const QString& start, const QString& end);

/// Whether the sheet save asks "Vai izveidot jaunu pieteikumu?": a new
/// sheet whose status is not "Ir izpildīts.".
bool AsksForFollowUp(bool inserting, const QString& status);

/// Passes a saved sheet's status to its request (ISPARENT); a sheet without
/// one changes nothing. Returns whether a request was written. Does not
/// commit. Throws db::DbError.
bool PassStatusToRequest(db::Database& db, const QString& status, std::optional<int> parent);

/// The sheet a follow-up request is made from.
struct FollowUpSource {
    int client = 0;           ///< ISKLIENT
    int agent = 0;            ///< ISIZPILDITAJS: requester and executor
    int department = 0;       ///< ISNODALA
    QString phone;            ///< KONT_TALR
    QString person;           ///< KONT_PERSONA
    QString nextAction;       ///< NEXT_ACTION
    QString comments;         ///< PIEZIMES
    QDate nextActionDate;     ///< NEXT_ACT_DATE
    QString nextActionTime;   ///< NEXT_ACT_TIME
};

struct FollowUpResult {
    bool ok = false;
    int isn = 0;          ///< the new request's key, from the database
    QString number;       ///< padded
    QStringList notices;  ///< taken numbers replaced
    QString error;        ///< "Nevaru aprēķināt nakošo numuru!" when not ok
};

/// Inserts the follow-up request of a sheet: the next free number, the
/// client's address, today and the Clock's time "hh:mm", the next action
/// and the comments as notes, the next action's date and time as planned.
/// Does not commit. Throws db::DbError.
FollowUpResult CreateFollowUpRequest(db::Database& db, const FollowUpSource& sheet);

}  // namespace dx::sales
