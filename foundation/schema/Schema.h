#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "db/Database.h"

namespace dx::schema {

/// Splits a script in isql's form into single statements: statements end
/// with the current terminator (";" at first) outside quotes and comments;
/// "SET TERM x ;" changes the terminator. Comment-only pieces are dropped.
QStringList splitScript(const QString& script);

/// The database definition that ships with the program (tables, generators,
/// triggers, indexes, views, functions and the rows every database holds).
QString definitionScript();

/// The columns the definition declares as text blobs (BLOB SUB_TYPE 1),
/// upper case: those an older database may hold as sub-type 0
/// (db::SetTextBlobColumns).
QSet<QString> textBlobColumns();

/// Runs the definition against a new, empty database, committing after each
/// statement (a table must be committed before rows can go into it).
/// Throws db::DbError naming the failing statement.
void applyDefinition(db::Database& db);
/// Runs a script in isql's form the same way (a test's fixture).
void runScript(db::Database& db, const QString& script);

/// Adds a program user to a prepared database: the name is stored coded,
/// the password as a salted hash in DX_PAROLES (O_USERS.PASWORD stays
/// empty); the agent key may be null (no agent). Commits.
void addUser(db::Database& db, const QString& name, const QString& password,
             const QString& rights, const QVariant& agentIsn = QVariant());
/// addUser() with the stored form of the password already made
/// (security::hashPassword), for users who share one password.
void addUserWithHash(db::Database& db, const QString& name, const QString& passwordHash,
                     const QString& rights, const QVariant& agentIsn = QVariant());

/// The names of the database's own indexes (those of its keys included, the
/// engine's catalog indexes not), in name order.
QStringList indexNames(db::Database& db);

/// What updateIndexStatistics did.
struct StatisticsResult {
    int counted = 0;       ///< the indexes whose statistics were computed
    QStringList failures;  ///< one text per index left as it was: its name and why
};

/// Computes the statistics (selectivity) of the program's own indexes (DX_)
/// and of every index on the tables the program writes anew ("SET
/// STATISTICS INDEX"), so that the optimizer weighs them by the rows the
/// tables hold now. Each index commits on its own; one that fails (a missing
/// right, a lock) is named in `failures` and the others go on.
StatisticsResult updateIndexStatistics(db::Database& db);

/// Creates a new database at `params.location`, applies the definition and
/// the program's own objects (OwnObjects.h; the warehouse program's coded
/// passwords off), adds the ADMIN user with `adminPassword` and computes the statistics of every
/// index. Throws db::DbError.
std::unique_ptr<db::Database> createDatabase(const db::ConnectParams& params,
                                             const QString& adminPassword);

}  // namespace dx::schema
