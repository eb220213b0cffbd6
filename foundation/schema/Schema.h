#pragma once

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

/// Runs the definition against a new, empty database, committing after each
/// statement (a table must be committed before rows can go into it).
/// Throws db::DbError naming the failing statement.
void applyDefinition(db::Database& db);

/// Adds a program user: the name is stored coded, the password as a salted
/// hash; the agent key may be null (no agent). Commits.
void addUser(db::Database& db, const QString& name, const QString& password,
             const QString& rights, const QVariant& agentIsn = QVariant());
/// addUser() with the stored form of the password already made
/// (security::hashPassword), for users who share one password.
void addUserWithHash(db::Database& db, const QString& name, const QString& passwordHash,
                     const QString& rights, const QVariant& agentIsn = QVariant());

/// The names of the database's own indexes (those of its keys included, the
/// engine's catalog indexes not), in name order.
QStringList indexNames(db::Database& db);

/// What addMissingIndexes did.
struct MissingIndexes {
    QStringList added;  ///< the indexes created
    /// A unique index left out because the table holds repeated values: one
    /// text per index, naming it and listing each repeated value with the
    /// keys of its rows.
    QStringList duplicates;
};

/// Creates the indexes of the program's definition that the database lacks
/// (a database made by an older version of the program), each committed on
/// its own. A unique index over values the rows repeat is not created; the
/// repeated values are reported instead. Throws db::DbError naming the index.
MissingIndexes addMissingIndexes(db::Database& db);

/// Computes the statistics (selectivity) of every one of the database's own
/// indexes anew ("SET STATISTICS INDEX"), so that the optimizer weighs them by
/// the rows the tables hold now rather than those at their creation. Commits.
/// Returns how many indexes it went through. Throws db::DbError.
int updateIndexStatistics(db::Database& db);

/// Creates a new database at `params.location`, applies the definition, adds
/// the ADMIN user with `adminPassword` and computes the statistics of every
/// index. Throws db::DbError.
std::unique_ptr<db::Database> createDatabase(const db::ConnectParams& params,
                                             const QString& adminPassword);

}  // namespace dx::schema
