/*
 * Writes the warehouse documents made from a service sheet in O_SERVIS_IZP. These are an order
 * (O_PASPAV with O_PASPRC lines) or an invoice (O_PAVOUT with O_PRCOUT lines), each written
 * through data::WriteAndCommit together with the sheet's mark column. Line prices arrive with tax
 * and are stored net through PriceWithoutTax, with kTaxRate beside them. The invoice side also
 * checks and proposes invoice numbers and adjusts stock for each line. It repeats the whole write
 * up to kAttempts times while another transaction holds the rows it needs.
 */
#include "goods/logic/WarehouseDocuments.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>

#include "data/RecordWrite.h"
#include "db/DbError.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "util/Numbers.h"
#include "util/Stock.h"

namespace dx::goods {
namespace {

// The engine's codes of a row another transaction holds: lock conflict,
// deadlock and update conflict.
bool HeldByAnother(const db::DbError& e) {
    return e.engineCode() == 335544345L || e.engineCode() == 335544336L ||
           e.engineCode() == 335544451L;
}

// Attempts by WriteInvoice, the first included; the last failure is rethrown.
constexpr int kAttempts = 40;

void Mark(db::Database& db, int sheet, const QString& column) {
    // The mark is set to 1, the value SheetMarked tests for.
    db::Statement s(db, "UPDATE O_SERVIS_IZP SET " + column + " = 1 WHERE ISN = :ISN");
    s.set("ISN", sheet);
    s.execute();
}

}  // namespace

double PriceWithoutTax(double priceWithTax) { return priceWithTax / (1 + kTaxRate / 100); }

bool SheetMarked(db::Database& db, int sheet, const QString& markColumn) {
    db::Statement s(db, "SELECT " + markColumn + " FROM O_SERVIS_IZP WHERE ISN = :ISN");
    s.set("ISN", sheet);
    // Any value but 1, null included, counts as not marked.
    return s.scalar().toInt() == 1;
}

int WriteOrder(db::Database& db, const SheetSource& sheet, const std::vector<DocumentLine>& lines) {
    int order = 0;
    data::WriteAndCommit(db, [&] {
        db::MoveKeyGeneratorPastKeys(db, QStringLiteral("O_PASPAV"));
        db::Statement head(
            db,
            QStringLiteral("INSERT INTO O_PASPAV (ISNODALA, ISAGENTS, DATUMS, ISKLIENT, "
                           "PIEGADPIRCEJS) VALUES (1, 1, :DATUMS, :ISKLIENT, 2) RETURNING ISN"));
        head.set("DATUMS", sheet.date).set("ISKLIENT", sheet.client);
        // RETURNING ISN gives the new order key, read at once so the lines can point at it.
        head.execute();
        head.next();
        order = head.value(0).toInt();
        // DAUDZUMS is bound once and also fills APSTIPRIN_DAUDZ, so each line starts with its
        // whole quantity confirmed.
        db::Statement line(
            db, QStringLiteral("INSERT INTO O_PASPRC (ISN, ISPASPAV, ISPRECE, DAUDZUMS, CENA, "
                               "ATLAIDE, NODOKLIS, APSTIPRIN_DAUDZ) VALUES (:ISN, :ISPASPAV, "
                               ":ISPRECE, :DAUDZUMS, :CENA, 0, :NODOKLIS, :DAUDZUMS)"));
        for (const DocumentLine& l : lines) {
            line.set("ISN", db::NewKey(db, QStringLiteral("O_PASPRC")))
                .set("ISPASPAV", order)
                .set("ISPRECE", l.goods)
                .set("DAUDZUMS", l.quantity)
                .set("CENA", PriceWithoutTax(l.price))
                .set("NODOKLIS", kTaxRate);
            line.execute();
        }
        Mark(db, sheet.sheet, QStringLiteral("IR_VEIDOTS_PAS"));
    });
    return order;
}

QString ProposedInvoiceNumber(db::Database& db) {
    // Only numbers made of DX followed by 1 to 15 digits count, blanks after DX allowed, and
    // fifteen digits fit a double exactly: "DX 41" and "DX0099" give a maximum of 99, so "100" is
    // proposed, without the DX.
    db::Statement s(
        db,
        QStringLiteral("SELECT MAX(CAST(TRIM(SUBSTRING(NR_PAVADZ FROM 3)) AS DOUBLE PRECISION)) "
                       "FROM O_PAVOUT WHERE NR_PAVADZ LIKE 'DX%' AND "
                       "TRIM(SUBSTRING(NR_PAVADZ FROM 3)) SIMILAR TO '[0-9]{1,15}'"));
    const QVariant max = s.scalar();
    // With no matching number the maximum is null and the proposal is empty.
    if (max.isNull()) return {};
    return QString::number(qint64(max.toDouble()) + 1);
}

QString CheckInvoiceNumber(const QString& number) {
    const QString n = number.trimmed();
    // An empty result means valid; the length is checked before the digits, so a long text with
    // letters gets the length message.
    if (n.isEmpty()) return QStringLiteral("Jānorāda pavadzīmes numuru!");
    if (n.size() > kInvoiceDigits)
        return QStringLiteral("Pavadzīmes numura garumam jābūt <= %1 simboliem!")
            .arg(kInvoiceDigits);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(n).hasMatch())
        return QStringLiteral("Pavadzīmes numuram jāsastāv no cipariem!");
    return {};
}

bool InvoiceExists(db::Database& db, const QString& invoiceNumber) {
    db::Statement s(db,
                    QStringLiteral("SELECT COUNT(*) FROM O_PAVOUT WHERE NR_PAVADZ = :NR_PAVADZ"));
    s.set("NR_PAVADZ", invoiceNumber);
    return s.scalar().toInt() > 0;
}

int WriteInvoice(db::Database& db, const SheetSource& sheet, const QString& invoiceNumber,
                 const EntryStamp& stamp, const std::vector<DocumentLine>& lines,
                 bool takenAllowed) {
    int invoice = 0;
    auto write = [&] {
        // The turn is taken before the existence check, and both run again on every attempt.
        util::TakeWriteTurn(db);
        if (!takenAllowed && InvoiceExists(db, invoiceNumber)) throw InvoiceTaken{invoiceNumber};
        db::Statement terms(
            db, QStringLiteral("SELECT KONSIGN, APMAKSVEID FROM N_KLIENT WHERE ISN = :ISKLIENT"));
        terms.set("ISKLIENT", sheet.client);
        terms.execute();
        // A client without a row gets 0 days and a null payment method.
        int days = 0;
        QVariant method;
        if (terms.next()) {
            days = terms.value(0).toInt();
            method = terms.value(1);
        }
        terms.close();
        db::MoveKeyGeneratorPastKeys(db, QStringLiteral("O_PAVOUT"));
        db::Statement head(
            db,
            QStringLiteral(
                "INSERT INTO O_PAVOUT (ISKLIENT, ISNODALA, ISAGENTS, ISMASINA, NR_PAVADZ, "
                "PIECENOJ, DAT_ATKR, APM_LIDZ, APMAKSVEID, ADRESEFREE, IEVKODS, IEVDAT, IEVLAIKS, "
                "DATUMS) VALUES (:ISKLIENT, :ISNODALA, :ISAGENTS, 1, :NR_PAVADZ, 0, :DATUMS, "
                ":APMAKS_DAT, :APMAKSVEID, :ADRESEFREE, :IEVKODS, :IEVDAT, :IEVLAIKS, :DATUMS) "
                "RETURNING ISN"));
        head.set("ISKLIENT", sheet.client)
            .set("ISNODALA", sheet.department)
            .set("ISAGENTS", sheet.agent)
            .set("NR_PAVADZ", invoiceNumber)
            .set("DATUMS", sheet.date)
            .set("APMAKS_DAT",
                 sheet.date.isValid() ? QVariant(sheet.date.addDays(days)) : QVariant())
            .set("APMAKSVEID", method)
            .set("ADRESEFREE", sheet.address.left(100))
            .set("IEVKODS", stamp.user.left(8))
            .set("IEVDAT", QDateTime(stamp.now.date(), QTime(0, 0)))
            .set("IEVLAIKS", stamp.now.time().toString("hh:mm:ss"));
        head.execute();
        head.next();
        invoice = head.value(0).toInt();
        head.close();
        db::Statement line(
            db, QStringLiteral("INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, DAUDZUMS, PIECENOJ, "
                               "CENA, NODOKLIS) VALUES (:ISN, :ISPAVOUT, :ISPRECE, :DAUDZUMS, 0, "
                               ":CENA, :NODOKLIS)"));
        for (const DocumentLine& l : lines) {
            line.set("ISN", db::NewKey(db, QStringLiteral("O_PRCOUT")))
                .set("ISPAVOUT", invoice)
                .set("ISPRECE", l.goods)
                .set("DAUDZUMS", l.quantity)
                .set("CENA", PriceWithoutTax(l.price))
                .set("NODOKLIS", kTaxRate);
            line.execute();
            // Stock is adjusted per line inside the same write as the line itself.
            util::AdjustStock(l.goods, sheet.department, true, db, QStringLiteral("F"), l.quantity);
        }
        Mark(db, sheet.sheet, QStringLiteral("IR_VEIDOTS_IZR"));
    };
    // A held row waits 20 ms after the first attempt, 100 ms after the fifth and 200 ms from the
    // tenth on; the invoice key returned is the one from the attempt that committed.
    for (int attempt = 1;; ++attempt) {
        try {
            data::WriteAndCommit(db, write);
            return invoice;
        } catch (const db::ConnectionLost&) {
            throw;
        } catch (const db::DbError& e) {
            if (!HeldByAnother(e) || attempt == kAttempts) throw;
            QThread::msleep(std::min(20 * attempt, 200));
        }
    }
}

}  // namespace dx::goods
