#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "clients/logic/CheckResult.h"

namespace dx::db {
class Database;
}

namespace dx::clients {

/// objectNames of the client card's controls that the save checks focus.
namespace controls {
inline constexpr char Name[] = "dbeGnos";
inline constexpr char RegNr[] = "dbeRegNr";
}  // namespace controls

/// The values a new client starts with (bank, group and licence 1, attached
/// agents "1,", a buyer).
QVariantMap NewClientValues();

/// The first save check: a client needs a name ("Nav klienta nosaukuma!").
Check CheckClientName(const QString& name);
/// The format of a new client's registration number: empty, or "LV" and 11
/// more characters ("Reģistrācijas Nr. formāts ir LVxxxxxxxxxxx").
Check CheckRegNrFormat(const QString& regNr);
/// Whether another client has this registration number, or the part of it
/// the register compares as well (characters 4 to 12); an empty number finds
/// clients with an empty, not null, number. Bound values only. Throws
/// db::DbError.
bool RegNrTaken(db::Database& db, const QString& regNr);
/// The question asked when RegNrTaken.
QString RegNrTakenQuestion();

/// The client's contract types for the list ("Apkalpe(datoru),..."), from the
/// seven contract columns (a type counts when its column is 1).
QString ContractTypesText(const QVariantMap& client);
/// The seven contract columns in the order of ContractTypesText.
const QStringList& ContractColumns();

/// The message when a client cannot be deleted.
QString CannotDeleteClientText();
/// Deletes the client and its structural units as one step, committed:
/// refused (false, nothing deleted) when the client is the placeholder or
/// other records still name it (requests, sheets, serial items, documents,
/// projects, warehouse documents, special prices). Throws db::DbError for
/// any other failure, with nothing deleted.
bool DeleteClient(db::Database& db, int client);

/// A column of another table that names a row of a classifier.
struct Reference {
    const char* table;
    const char* column;
};
/// Whether any row of the tables given names `key`. Throws db::DbError.
bool IsReferenced(db::Database& db, const QList<Reference>& references, int key);

}  // namespace dx::clients
