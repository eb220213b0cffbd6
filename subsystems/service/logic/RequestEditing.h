#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "service/logic/CheckResult.h"
#include "util/Numbers.h"

namespace dx::data {
class Dataset;
}

namespace dx::db {
class Database;
class DbError;
}

namespace dx::service {

/// The values of the current service request that its save checks read.
struct RequestValues {
    QString number;                      ///< NUMURS as in the field
    std::optional<int> department;       ///< ISNODALA
    std::optional<int> client;           ///< ISKLIENT
    std::optional<int> executor;         ///< ISIZPILDITAJS
    std::optional<int> kind;             ///< KONS_VEIDS
    std::optional<int> requester;        ///< ISPIETEICEJS
    int callBeforeDriving = 0;           ///< OBLIG_KONT (1 = "Pirms braukšanas sazvanīties")
    QString person;                      ///< PERSONA
    std::optional<double> planDuration;  ///< PLAN_ILGUMS in hours
    QString time;                        ///< LAIKS
    QString planTime;                    ///< PLAN_LAIKS
    QString description;                 ///< PIEZIMES, "Problēmas apraksts"
    QDate date;                          ///< DATUMS
    QDate planDate;                      ///< PLAN_DAT
    QDate contractEnd;                   ///< the chosen client's LIGLIDZ; null when it has none
    bool inserting = false;              ///< a new request (not an edited one)
};

/// The values of the request being edited in `request` that its save
/// reads (the client's contract end is the caller's to add).
RequestValues ReadRequestValues(data::Dataset& request);

struct RequestSaveOptions {
    bool morvelaOrg = false;  ///< the session's IsMorvelaOrg: no contract-date question
    /// The user already answered Yes to the contract-date question; the
    /// checks then go on past it.
    bool contractDateConfirmed = false;
};

/// The outcome of CheckRequestSave.
struct RequestSaveResult {
    CheckResult check;
    /// Ok only: the number to store, left-padded to 15 characters; for a new
    /// request it is the first free number.
    QString number;
    /// Information boxes ("Informācija") to show, in order, before the post:
    /// one for each taken number that was replaced.
    QStringList notices;
};

/// The checks of the request save, in the system's order; the first failing
/// one ends them. Reads the database for the period-locking test and, for a
/// new request, for the number's uniqueness (see ResolveRequestNumber).
/// The contract-date question comes back as an Ask result: Yes means call
/// again with `contractDateConfirmed`; No means the save ends with the focus
/// on the date field. Throws db::DbError from the period-locking test.
RequestSaveResult CheckRequestSave(db::Database& db, const RequestValues& values,
                                   const RequestSaveOptions& options);

/// Service requests: O_SERVIS_PIET, "Nevar aprēķināt nākošo numuru!".
const util::NumberedTable& ServiceRequestNumbers();

/// The first free request number starting from `padded` (util::ResolveNumber).
util::NumberResult ResolveRequestNumber(db::Database& db, const QString& padded);

/// The number offered to a new request (util::NextNumber), without padding.
/// Empty text when no stored number is an integer (an empty table) or no
/// number is left: the user types one. Throws db::DbError.
QString NextRequestNumber(db::Database& db);

/// The six remembered defaults of the service window, at the settings root;
/// -1 for a missing value.
struct ServiceDefaults {
    int requester = -1;          ///< "ispieteicejs"
    int requestKind = -1;        ///< "pieteikuma_veids"
    int requestDepartment = -1;  ///< "last_pieteikuma_nodala"
    int sheetAgent = -1;         ///< "isagents"
    int sheetKind = -1;          ///< "lapas_veids"
    int sheetDepartment = -1;    ///< "last_lapas_nodala"
    bool operator==(const ServiceDefaults&) const = default;
};
ServiceDefaults ReadServiceDefaults();
void WriteServiceDefaults(const ServiceDefaults& defaults);
/// Only the request page's three values (the sheet page writes its own).
void WriteRequestDefaults(const ServiceDefaults& defaults);
/// Only the sheet's part (the sheet list's own).
void WriteSheetDefaults(const ServiceDefaults& defaults);

/// The two ORDER BY texts, "piet_order" and "lapas_order" at the settings root.
struct SortTexts {
    QString requests;
    QString sheets;
    bool operator==(const SortTexts&) const = default;
};
SortTexts ReadSortTexts();
void WriteSortTexts(const SortTexts& texts);

/// What a new request starts with.
struct NewRequestValues {
    std::optional<int> requester;   ///< ISPIETEICEJS: remembered, when that agent exists
    std::optional<int> department;  ///< ISNODALA: remembered, when one is remembered
    int client = 1;                 ///< ISKLIENT: no client
    QDate planDate;                 ///< PLAN_DAT: tomorrow
    double planDuration = 1;        ///< PLAN_ILGUMS
    QString planTime;               ///< PLAN_LAIKS: "00:00"
    QDate date;                     ///< DATUMS: today
    QString time;                   ///< LAIKS: now, hh:mm
    QDate todoDate;                 ///< TODO_DATE: see ReminderDate
    QString todoTime;               ///< TODO_TIME: "9:00"
    QString status;                 ///< STATUSS: "Nav izpildīts"
    QString number;                 ///< NUMURS: NextRequestNumber
};

/// A week after `registered`, moved back to Thursday when that day is a
/// Friday or a Saturday.
QDate ReminderDate(const QDate& registered);

/// The values of a new request at the time of the Clock, with the
/// remembered requester (dropped when no agent has that key) and
/// department. Throws db::DbError.
NewRequestValues NewRequest(db::Database& db, const ServiceDefaults& defaults);

/// Writes the values of a new request into a request just appended.
void FillNewRequest(data::Dataset& request, const NewRequestValues& values);

/// Adds a device (goods, and one of its serial items or none) to a saved
/// request, in one commit; returns the new line's key. Throws db::DbError.
int AddRequestDevice(db::Database& db, int request, int goods, std::optional<int> serialItem);

}  // namespace dx::service
