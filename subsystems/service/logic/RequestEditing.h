#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "service/logic/CheckResult.h"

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

/// The outcome of ResolveRequestNumber.
struct NumberResult {
    bool ok = false;
    QString number;       ///< the free number, padded to 15 characters
    QStringList notices;  ///< one information text per taken number
    QString error;        ///< "Nevar aprēķināt nākošo numuru!" when not ok
};

/// A table whose rows carry a number (NUMURS, text of 15 characters,
/// right-aligned), and the error its numbering ends with when it cannot go on.
struct NumberedTable {
    QString table;         ///< e.g. "O_SERVIS_PIET"; a fixed name, never typed text
    QString cannotNumber;  ///< the error text of a numbering that cannot go on
};

/// Service requests: O_SERVIS_PIET, "Nevar aprēķināt nākošo numuru!".
const NumberedTable& ServiceRequestNumbers();

/// ResolveRequestNumber over any numbered table.
NumberResult ResolveNumber(db::Database& db, const NumberedTable& table, const QString& padded);

/// NumberAfterTaken over any numbered table.
NumberResult NumberAfterTaken(db::Database& db, const NumberedTable& table, const QString& padded);

/// The numeric maximum of the table's integer numbers (others ignored);
/// nothing when none is an integer. Throws db::DbError.
std::optional<qint64> MaxNumber(db::Database& db, const NumberedTable& table);

/// The first free request number starting from `padded`: while the number
/// is taken, the next one is the numeric maximum of the stored numbers plus
/// one, padded (numbers that are not integers are ignored). No integer
/// number at all, a database failure, a maximum that does not move past the
/// taken number, or too many taken numbers in a row end with the error text
/// instead of looping.
NumberResult ResolveRequestNumber(db::Database& db, const QString& padded);

/// The information shown when a new request's number is taken: "Pieteikuma
/// numurs '<padded>' datu bazē jau eksistē!" and that the next is taken.
QString TakenNumberNotice(const QString& padded);

/// Inside the write of a new numbered row (before its insert): waits its
/// turn behind the other users' numbered writes (a lock on the row of
/// N_ISI2, this program's settings, held until the write commits), then
/// refuses the write when another row holds `padded` already, with an error
/// IsNumberTakenMeanwhile recognises. So a new number stays one row's
/// without a unique index on the shared table, whose older rows may repeat
/// numbers. Throws db::DbError.
void GuardNewNumber(db::Database& db, const NumberedTable& table, const QString& padded);

/// Whether the database refused a new request's post because its number is
/// another request's: one saved meanwhile, or one another user is saving at
/// this moment (the unique index on the number).
bool IsNumberTakenMeanwhile(const db::DbError& e);

/// The number for a new request whose post met another user's `padded`: the
/// larger of `padded` + 1 and the numeric maximum plus one (the other user's
/// number may be uncommitted, so the maximum does not show it), then the
/// first free one from there as ResolveRequestNumber finds it. The notices
/// start with the one for `padded`.
NumberResult NumberAfterTaken(db::Database& db, const QString& padded);

/// The number offered to a new request: the numeric maximum of the stored
/// numbers plus one, without padding; numbers that are not integers are
/// ignored. Empty text when no stored number is an integer (an empty table).
/// Throws db::DbError.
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

/// Adds a device (goods, and one of its serial items or none) to a saved
/// request, in one commit; returns the new line's key. Throws db::DbError.
int AddRequestDevice(db::Database& db, int request, int goods, std::optional<int> serialItem);

}  // namespace dx::service
