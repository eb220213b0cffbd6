#pragma once

#include <QDate>
#include <QString>

#include "service/logic/Notices.h"

namespace dx::db {
class Database;
}

namespace dx::service {

/// What the notices of a saved sheet read from it.
struct SavedSheet {
    int isn = 0;
    int client = 0;
    int agent = 0;
    int kind = 0;
    QString person;       ///< PERSONA
    QString notes;        ///< PIEZIMES
    QDate date;           ///< DATUMS
    QString orderNumber;  ///< PASUT_NR
    SystemFlags changed;  ///< IZMGREVO ... IZMKASVIO
};

/// The completion notice's values: the client contact's e-mail, the sheet's
/// agent, and the request the sheet belongs to. Throws db::DbError.
CompletionNoticeValues CompletionValues(db::Database& db, const SavedSheet& sheet,
                                        const QString& orgName, bool pelnaksOrg);

/// The change notice's values. The requester named is the requester of the
/// sheet's own request; a sheet of no request names `listRequester` (the
/// requester of the window's current request). Throws db::DbError.
ChangeNoticeValues ChangeValues(db::Database& db, const SavedSheet& sheet, bool pelnaksOrg,
                                const QString& listRequester);

/// The sheet notice's values for the request's requester. Throws db::DbError.
SheetNoticeValues SheetValuesForRequester(db::Database& db, const SavedSheet& sheet);

}  // namespace dx::service
