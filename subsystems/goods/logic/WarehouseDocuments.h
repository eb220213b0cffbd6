#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace dx::db {
class Database;
}

namespace dx::goods {

/// Prices of parts include 18 % tax; the warehouse lines take the price
/// without it and the rate.
inline constexpr double kTaxRate = 18;
double PriceWithoutTax(double priceWithTax);

/// One goods line going onto a warehouse document: a sheet's part.
struct DocumentLine {
    int goods = 0;
    double price = 0;  ///< with tax, as the sheet holds it
    double quantity = 0;
};

/// What a document takes from its execution sheet.
struct SheetSource {
    int sheet = 0;  ///< O_SERVIS_IZP.ISN, marked once the document is made
    int client = 0;
    int department = 0;
    int agent = 0;
    QDateTime date;
    QString address;
};

/// Whether the sheet carries the mark (IR_VEIDOTS_PAS or IR_VEIDOTS_IZR)
/// of a document made from it. Throws db::DbError.
bool SheetMarked(db::Database& db, int sheet, const QString& markColumn);

/// A customer order of the warehouse (O_PASPAV, department and agent 1,
/// PIEGADPIRCEJS 2) with a line per part (O_PASPRC: the price without tax,
/// tax 18, the quantity also as the confirmed quantity), and the sheet's
/// mark IR_VEIDOTS_PAS, all in one commit: either everything is written or
/// nothing. Returns the order's key. Throws db::DbError (nothing written).
int WriteOrder(db::Database& db, const SheetSource& sheet, const std::vector<DocumentLine>& lines);

/// The invoice number the write-out proposes: the highest number of this
/// program's invoices ("DX" and digits only) plus one, without the prefix;
/// empty when there is none. Other texts after "DX" are passed over.
/// Throws db::DbError.
QString ProposedInvoiceNumber(db::Database& db);

/// The longest number after "DX" that NR_PAVADZ (15 characters) holds.
inline constexpr int kInvoiceDigits = 13;

/// The write-out dialog's check of a typed number (trimmed): empty text,
/// too long a text, or other than digits each have their message; empty
/// when the number will do.
QString CheckInvoiceNumber(const QString& number);

/// Whether an outgoing invoice with this full number ("DX...") exists.
/// Throws db::DbError.
bool InvoiceExists(db::Database& db, const QString& invoiceNumber);

/// Who and when an invoice is entered.
struct EntryStamp {
    QString user;  ///< the session's user name (IEVKODS holds 8 characters)
    QDateTime now;
};

/// An invoice number found taken at the write (another user wrote it
/// between the dialog's check and this write).
struct InvoiceTaken {
    QString number;
};

/// An outgoing invoice (O_PAVOUT, payment term and method from the
/// client's KONSIGN and APMAKSVEID) with a line per part (O_PRCOUT: price
/// without tax, tax 18), each part's quantity added to the stock balance of
/// its goods in the sheet's department (util::AdjustStock), and the sheet's
/// mark IR_VEIDOTS_IZR, in one commit: all of it or nothing. The write takes
/// its turn behind other users' numbered writes and, unless `takenAllowed`
/// (the user agreed to a second invoice of that number), throws
/// InvoiceTaken when the number is stored by then. When another user holds
/// the same balance row the whole write-out is tried again (a few times,
/// briefly) after the other's commit, so that neither change is lost.
/// Returns the invoice's key. Throws db::DbError (nothing written).
int WriteInvoice(db::Database& db, const SheetSource& sheet, const QString& invoiceNumber,
                 const EntryStamp& stamp, const std::vector<DocumentLine>& lines,
                 bool takenAllowed = false);

}  // namespace dx::goods
