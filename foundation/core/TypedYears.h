#pragma once

#include <QString>

#include "util/Dates.h"

namespace dx::db {
class Database;
}

namespace dx::core {

/// The years a typed date may fall in, as "Sistēmas iestatījumi" keeps them
/// for the whole database in the program's own settings (keys below): 2000
/// to 2099 while none are set or the database has no table for them.
/// Throws db::DbError.
util::AcceptedYears ReadTypedYears(db::Database& db);

/// The refusal of years that cannot be the accepted ones (empty when they
/// can): the first after the last, or either outside 1900 to 2999.
QString TypedYearsRefusal(const util::AcceptedYears& years);

namespace setting {
inline const QString kFirstYear = QStringLiteral("DATUMI_GADS_NO");
inline const QString kLastYear = QStringLiteral("DATUMI_GADS_LIDZ");
}  // namespace setting

}  // namespace dx::core
