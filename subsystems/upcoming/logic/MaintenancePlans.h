#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "upcoming/logic/DueDates.h"
#include "util/CheckResult.h"

namespace dx::db {
class Database;
}

namespace dx::upcoming {

/// A maintenance plan: every `months` months the work of `kind` on one
/// serial item (`item`), or on every item the client `client` bought,
/// usually done by `executor`; the first due on `start`.
struct MaintenancePlan {
    int isn = 0;  ///< 0 for a plan not saved yet
    std::optional<int> item;
    std::optional<int> client;
    int months = 12;
    std::optional<int> kind;
    std::optional<int> executor;
    QDate start;
    QString notes;
};

/// The controls a failed check names.
inline const QString kMonthsField = QStringLiteral("seMenesi");
inline const QString kStartField = QStringLiteral("deSakums");
inline const QString kKindField = QStringLiteral("dblcbVeids");

/// The save checks: an interval of 1 to 120 months, a start date, a
/// consultation type (the due date follows that type's sheets).
util::CheckResult CheckPlanSave(const MaintenancePlan& plan);

/// Whether the database holds the plans' table (prepared by this version).
bool PlansPrepared(db::Database& db);
/// What a window says on a database without it (the command that prepares
/// one).
QString NotPreparedText();

/// The plans on one item and those on every item of its buyer, the item's
/// own first. Throws db::DbError.
std::vector<MaintenancePlan> ReadItemPlans(db::Database& db, int item);

/// Writes a plan in one commit (a new one's key from the plans' generator)
/// and returns its key; deletes one in one commit. A database not prepared
/// refuses with schema::PrepareCommandText(). Throws db::DbError.
int WritePlan(db::Database& db, const MaintenancePlan& plan);
void DeletePlan(db::Database& db, int isn);

/// The item's execution sheets through its requests' devices, with each
/// sheet's activity kind and its rejection (the sheet's or its request's). Throws db::DbError.
std::vector<ItemVisit> ReadItemVisits(db::Database& db, int item);

/// The statement's text of the item's visits (`:SN` the item), and of the
/// last counted visit's date for a plan of kind `kindExpr` on the item
/// `itemExpr` (a correlated subquery of the upcoming list).
QString ItemVisitsSql();
QString LastVisitSql(const QString& itemExpr, const QString& kindExpr);

}  // namespace dx::upcoming
