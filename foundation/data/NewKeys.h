#pragma once

#include <QString>

namespace dx::data {

class Dataset;

/// The keys of the rows `record` inserts into `table`, a table other
/// programs write too (db/Keys.h), chosen in each write, again at every
/// attempt (a key that met another program's stays on no row). With a
/// `field`, the program chooses the key (db::NewKey) and the insert sends
/// it; without one, the database's trigger takes it from the table's
/// generator, which is moved past the table's keys first
/// (db::MoveKeyGeneratorPastKeys).
void UseNewKeys(Dataset& record, const QString& table, const QString& field = QString());

}  // namespace dx::data
