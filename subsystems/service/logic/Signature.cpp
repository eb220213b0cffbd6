/*
 * Stores and reads the client's signature of an execution sheet in DX_PARAKSTI, one row per sheet
 * key (ISSIZP). CompactSignature turns a drawing into the cropped grey PNG that is saved. Both
 * readers go through readOne, which gives nothing on a database without the table. SaveSignature
 * locks the stored row and compares its time with the one the user saw, then updates or inserts
 * and commits, rolling back on any exception. ClearSignature deletes without committing.
 */
#include "service/logic/Signature.h"

#include <QBuffer>

#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/OwnObjects.h"

namespace dx::service {

QString SignedText(const SheetSignature& s) {
    // The signer is trimmed, and the time uses day.month.year with 24-hour hh:mm.
    return QStringLiteral("Lapa ir parakstīta (%1, %2)")
        .arg(s.signer.trimmed(), s.time.toString("dd.MM.yyyy hh:mm"));
}

QString SignedChangeQuestion(const SheetSignature& s) {
    return SignedText(s) + QStringLiteral("; mainīt? Paraksts tiks dzēsts.");
}

QByteArray CompactSignature(const QImage& drawing) {
    if (drawing.isNull()) return {};
    // In Grayscale8 there is one byte per pixel, so x indexes pixel x directly and 255 is pure
    // white.
    const QImage grey = drawing.convertToFormat(QImage::Format_Grayscale8);
    // The drawing's bounds: every pixel darker than white.
    int left = grey.width(), right = -1, top = grey.height(), bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (line[x] == 255) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // An all-white drawing gives an empty array, the same as a null image.
    if (right < 0) return {};
    const int margin = 4;
    // If dark pixels span x 10 to 50 and y 5 to 20 in a 200×100 image, the cut is (6,1) to
    // (54,24). The intersection keeps the margin inside the image when a stroke touches an edge.
    const QRect bounds = QRect(QPoint(left, top), QPoint(right, bottom))
                             .adjusted(-margin, -margin, margin, margin)
                             .intersected(grey.rect());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Quality 0 for PNG in Qt selects the strongest compression. It does not lose detail.
    grey.copy(bounds).save(&buffer, "PNG", 0);
    return png;
}

bool SignaturesPrepared(db::Database& db) { return schema::OwnTableExists(db, "DX_PARAKSTI"); }

namespace {

// The first row of a statement whose columns are the picture, signer, time
// and user; none on a database not prepared or without a row.
std::optional<SheetSignature> readOne(db::Database& db, const QString& sql, const QString& param,
                                      int key) {
    // An unprepared database returns nothing before any query. Otherwise the select runs in the
    // database's read transaction.
    if (!SignaturesPrepared(db)) return std::nullopt;
    db::Statement select(db, db.readTransaction(), sql);
    select.set(param, key).execute();
    if (!select.next()) return std::nullopt;
    // Both SELECTs must list their columns in this order: picture, signer, time, user.
    SheetSignature s{select.value(0).toByteArray(), select.value(1).toString(),
                     select.value(2).toDateTime(), select.value(3).toString()};
    select.close();
    return s;
}

}  // namespace

std::optional<SheetSignature> ReadSignature(db::Database& db, int sheet) {
    return readOne(db,
                   "SELECT PARAKSTS, PARAKSTITAJS, LAIKS, LIETOTAJS FROM DX_PARAKSTI "
                   "WHERE ISSIZP = :SHEET",
                   "SHEET", sheet);
}

std::optional<SheetSignature> LatestRequestSignature(db::Database& db, int request) {
    // FIRST 1 with this ordering takes the sheet with the latest date, and the higher key among
    // sheets of the same date. Only sheets linked with flag 'SP' are considered.
    return readOne(db,
                   "SELECT FIRST 1 S.PARAKSTS, S.PARAKSTITAJS, S.LAIKS, S.LIETOTAJS "
                   "FROM DX_PARAKSTI S JOIN O_SERVIS_IZP I ON I.ISN = S.ISSIZP "
                   "WHERE I.ISPARENT = :REQUEST AND I.ISPARENT_FLAG = 'SP' "
                   "ORDER BY I.DATUMS DESC, I.ISN DESC",
                   "REQUEST", request);
}

SignatureChanged::SignatureChanged()
    : data::DataError(QStringLiteral("Lapas parakstu pa to laiku mainījis cits lietotājs; paraksts "
                                     "netika saglabāts. Atveriet lapu no jauna.")) {}

void SaveSignature(db::Database& db, int sheet, const SheetSignature& signature,
                   const std::optional<QDateTime>& replaced) {
    // Saving refuses an unprepared database with the prepare command text, while reading and
    // clearing quietly do nothing there.
    if (!SignaturesPrepared(db)) throw data::DataError(schema::PrepareCommandText());
    db::Transaction& tr = db.defaultTransaction();
    try {
        // The stored row, locked, must still be the one the user saw.
        db::Statement current(db, "SELECT LAIKS FROM DX_PARAKSTI WHERE ISSIZP = :SHEET WITH LOCK");
        current.set("SHEET", sheet).execute();
        const bool stored = current.next();
        const QDateTime storedTime = stored ? current.value(0).toDateTime() : QDateTime();
        current.close();
        // Three mismatches throw before any write: a row exists but the user saw none, none exists
        // but the user saw one, or both exist with different times.
        if (stored != replaced.has_value() || (stored && storedTime != *replaced))
            throw SignatureChanged();
        // Whether a row was found decides between UPDATE and INSERT. The row lock taken above
        // holds until the commit.
        db::Statement write(
            db, stored ? "UPDATE DX_PARAKSTI SET PARAKSTS = :PNG, PARAKSTITAJS = "
                         ":SIGNER, LAIKS = :TIME, LIETOTAJS = :USR WHERE ISSIZP = :SHEET"
                       : "INSERT INTO DX_PARAKSTI (ISSIZP, PARAKSTS, PARAKSTITAJS, "
                         "LAIKS, LIETOTAJS) VALUES (:SHEET, :PNG, :SIGNER, :TIME, :USR)");
        write.set("SHEET", sheet)
            .set("PNG", signature.png)
            .set("SIGNER", signature.signer.trimmed())
            .set("TIME", signature.time)
            .set("USR", signature.user)
            .execute();
        tr.commit();
    } catch (...) {
        // Rollback runs only while the transaction is still active. The rethrow keeps the original
        // type, so callers can tell SignatureChanged apart from db::DbError.
        if (tr.isActive()) tr.rollback();
        throw;
    }
}

void ClearSignature(db::Database& db, int sheet) {
    // Nothing is committed here, so the deletion takes effect only with the caller's later commit.
    if (!SignaturesPrepared(db)) return;
    db::Statement(db, "DELETE FROM DX_PARAKSTI WHERE ISSIZP = :SHEET")
        .set("SHEET", sheet)
        .execute();
}

}  // namespace dx::service
