#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "data/ListQuery.h"
#include "service/logic/SheetSave.h"
#include "service/logic/SqlFragment.h"
#include "service/logic/Systems.h"

namespace dx::data {
class Dataset;
}
namespace dx::db {
class Database;
}

namespace dx::service {

class TServisaPietDati;

/// The sheet list's query: the base text and the orders its grid offers
/// (sort keys are key columns, so "Klients" sorts by client key).
data::ListQuery SheetListQuery();

/// The select text of the sheet list with a filter text and a stored order
/// text (one the list does not offer gives the default order).
QString SheetListSql(const QString& filterText, const QString& sortText);

/// How far a refresh of the sheet list looks for the sheet that was current.
enum class SheetPlace {
    Keep,        ///< wherever it is in the list
    KeepIfNear,  ///< within the first data::kNearRows rows, else the list's top
};

/// Reopens the sheet list with the query (the filter's values bound) and
/// returns to the sheet that was current, as `place` says. Throws db::DbError.
void RefreshSheetList(data::Dataset& sheets, const data::ListQuery& query,
                      SheetPlace place = SheetPlace::Keep);

/// The sheet's fields as its save reads them; the durations are the texts
/// of the four duration fields as shown. `kindName` is the kind's shown name.
SheetValues ReadSheetValues(data::Dataset& sheet, const SheetTimes& times, const QString& kindName);

/// What a route sheet takes from the current request, written into a
/// sheet that was just appended: agent, client, department, address,
/// telephone, person, today's date, the planned start and end, the parent
/// link, the order fields, the kind, the changed-system flags and the
/// problem description. Throws data::DataError, db::DbError.
void FillRouteSheet(data::Dataset& request, data::Dataset& sheet, const QDate& today);

/// Writes the values of a new sheet into a sheet that was just appended.
void FillNewSheet(data::Dataset& sheet, const NewSheetValues& values);

/// Every field of the current sheet, for a quick copy.
QVariantMap TakeSheetCopy(data::Dataset& sheet);
/// Writes a copy into a sheet that was just appended: every field except
/// ISN, NOR_STATUS and the names read from joined tables.
void ApplySheetCopy(data::Dataset& sheet, const QVariantMap& copy);

/// The client, agent, kind and date of a sheet, to narrow the list to it.
struct SheetKeys {
    int client = -1;
    int agent = -1;
    int kind = -1;
    QDate date;
};
/// Nothing when there is no such sheet. Throws db::DbError.
std::optional<SheetKeys> ReadSheetKeys(db::Database& db, int isn);

/// The database name of a client (N_KLIENT.GNOS); empty when none. Throws
/// db::DbError.
QString ClientName(db::Database& db, int client);

/// The changed-system flags of the current sheet (IZMGREVO ... IZMKASVIO).
SystemFlags SheetChangedSystems(data::Dataset& sheet);

}  // namespace dx::service
