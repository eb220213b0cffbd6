#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <optional>

#include "data/Field.h"

namespace dx::db {
class Database;
}

namespace dx::service {

/// The client's signature of an execution sheet (the program's own table
/// DX_PARAKSTI, one per sheet): the picture as PNG, the signer's typed name,
/// when and by which user it was taken.
struct SheetSignature {
    QByteArray png;
    QString signer;
    QDateTime time;
    QString user;
};

/// "Lapa ir parakstīta (name, dd.mm.yyyy hh:mm)"
QString SignedText(const SheetSignature& signature);

/// The question before the times or parts of a signed sheet change.
QString SignedChangeQuestion(const SheetSignature& signature);

/// The drawn picture in its compact stored form: cut to the drawing with a
/// small margin, grey levels only, PNG. An empty picture (nothing drawn)
/// gives an empty array.
QByteArray CompactSignature(const QImage& drawing);

/// The signature of the request's latest signed sheet (by the sheet's date,
/// then key), none when no sheet of it is signed. Throws db::DbError.
std::optional<SheetSignature> LatestRequestSignature(db::Database& db, int request);

/// Whether the database holds the signature table (made by `dorvinex-db
/// prepare`). Throws db::DbError.
bool SignaturesPrepared(db::Database& db);

/// The sheet's signature, none when unsigned or on a database not yet
/// prepared. Throws db::DbError.
std::optional<SheetSignature> ReadSignature(db::Database& db, int sheet);

/// A signature another user took or cleared after this one was read.
class SignatureChanged : public data::DataError {
public:
    SignatureChanged();
};

/// Stores the sheet's signature in one commit, replacing the one the user
/// saw (`replaced`, its time; none when the sheet looked unsigned). Throws
/// SignatureChanged, writing nothing, when the stored signature is no longer
/// the one seen; data::DataError with schema::PrepareCommandText() on a
/// database not prepared; db::DbError for the rest. The caller checks the rights.
void SaveSignature(db::Database& db, int sheet, const SheetSignature& signature,
                   const std::optional<QDateTime>& replaced);

/// Removes the sheet's signature in the database's default transaction
/// without committing, so that it goes with the change that clears it.
/// Nothing on a database not prepared. Throws db::DbError.
void ClearSignature(db::Database& db, int sheet);

}  // namespace dx::service
