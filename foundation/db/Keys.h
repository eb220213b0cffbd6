#pragma once

#include <QString>

namespace dx::db {

class Database;

/// Keys of new rows in tables other programs write too. Those programs make
/// their keys as MAX(ISN)+1, so a generator the database holds may lag far
/// behind the keys; a key taken from it unmoved collides with theirs.

/// The generator that serves `table`'s keys: the table's own
/// (<TABLE>GEN), else the program's (DX_<TABLE>GEN, made by `prepare`), else
/// empty text when the database has neither.
QString KeyGenerator(Database& db, const QString& table);

/// A new key for a row of `table` (a fixed name of the program, never typed
/// text), chosen in the write transaction: the next value of the table's
/// generator, moved past MAX(ISN) first when it lags behind; MAX(ISN)+1
/// when the database has no generator for the table (then a second user
/// choosing at the same moment meets the key and saves again). Throws
/// DbError.
int NewKey(Database& db, const QString& table);

/// Moves the table's generator past MAX(ISN) when it lags behind, for an
/// insert whose key the database's trigger takes from it. Nothing when the
/// table has no generator. Throws DbError.
void MoveKeyGeneratorPastKeys(Database& db, const QString& table);

}  // namespace dx::db
