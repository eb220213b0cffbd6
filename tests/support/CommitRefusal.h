#pragma once

#include <QString>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace dx::test {

/// Makes every commit (and commit retaining) of the database fail while
/// `condition` (an SQL search condition over the database's tables) holds: a
/// database trigger on transaction commit raises an exception then. What a
/// user typed that makes the condition true can thus never be committed,
/// while the write statements themselves succeed.
inline void RefuseCommitsWhen(db::Database& db, const QString& condition) {
    db::Statement(db, "CREATE EXCEPTION E_COMMIT_REFUSED 'Commit refused by the test'").execute();
    db.defaultTransaction().commitRetaining();
    db::Statement(db, "CREATE TRIGGER T_REFUSE_COMMIT ACTIVE ON TRANSACTION COMMIT AS BEGIN "
                      "IF (" + condition + ") THEN EXCEPTION E_COMMIT_REFUSED; END")
        .execute();
    db.defaultTransaction().commitRetaining();
}

}  // namespace dx::test
