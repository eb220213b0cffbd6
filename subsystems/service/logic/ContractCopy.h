#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace dx::db {
class Database;
}

namespace dx::service {

/// The months between visits of a device's service contract by its type:
/// 1, 2 or 3 for the types containing "reizi mēnesī", "reizi 2 mēnešos" or
/// "reizi 3 mēnešos" (tested in that order); 0 for a contract that is not
/// periodic.
int ContractStepMonths(const QString& contractType);

/// `date` moved on by `months`, on the same day of the month; when that day
/// does not exist in the target month, the first day of that month.
QDate AddContractMonths(const QDate& date, int months);

/// The dates of one copy of a request.
struct CopyDates {
    QDate date;     ///< DATUMS
    QDate todo;     ///< TODO_DATE: a week on, a weekend's Friday or Saturday moved back
    QDate planned;  ///< PLAN_DAT: the day after TODO_DATE
};

/// The copies of a request dated `start` over a contract ending `end`,
/// every `months` months, each from the one before, up to and including
/// `end`. None when `end` is not valid or `months` is not above 0.
std::vector<CopyDates> ContractCopyDates(const QDate& start, const QDate& end, int months);

/// Writes a copy of request `source` for each entry of `copies`, in one
/// commit: every column of `columns` copied as it is stored, except NUMURS
/// (the next number each time: the numeric maximum plus one, padded),
/// DATUMS, TODO_DATE and PLAN_DAT; each copy gets the source's devices
/// (goods and serial item). Either every copy is written or none. Returns
/// the new keys in order. Throws db::DbError.
std::vector<int> WriteContractCopies(db::Database& db, int source, const QStringList& columns,
                                     const std::vector<CopyDates>& copies);

}  // namespace dx::service
