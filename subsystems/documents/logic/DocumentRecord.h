#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/SqlFragment.h"
#include "util/CheckResult.h"
#include "util/Numbers.h"

namespace dx::db {
class Database;
}

namespace dx::documents {

/// The objectNames of the register's controls that the save checks focus.
namespace controls {
inline constexpr char Sanemejs[] = "dblcbSanemejs";
inline constexpr char InterNr[] = "dbeInterNr";
inline constexpr char SanDatums[] = "meSanDatums";
inline constexpr char SanLaiks[] = "meSanLaiks";
inline constexpr char InOut[] = "dbrgInOut";
inline constexpr char Klients[] = "dblcbKlients";
inline constexpr char Persona[] = "cmbPersona";
inline constexpr char Telefons[] = "dbeTelefons";
inline constexpr char Datums[] = "dbeDokDatums";
inline constexpr char Numurs[] = "dbeNumurs";
inline constexpr char Tips[] = "cmbDokTips";
inline constexpr char KasParakstija[] = "dbeKasParakstija";
inline constexpr char Saturs[] = "dbmSaturs";
inline constexpr char Nodala[] = "dblcbNodala";
inline constexpr char Izpilditajs[] = "dblcbIzpilditajs";
}  // namespace controls

/// The columns a save writes (every column of the register but ISN, IEVDAT,
/// REGDAT and the parent link, which data management keeps).
const QStringList& DocumentColumns();

/// The list's statement without its WHERE conditions: the columns the grid
/// shows, with the client's and the handed-to agent's names (KLIENTS,
/// KAMNODOTS) joined. Documents without either are not listed.
QString DocumentListSql(const data::SqlFragment& where, const QString& orderBy);
/// The whole record of one document by :ISN, with the same joined names.
QString DocumentRecordSql();
QString DocumentInsertSql();
QString DocumentModifySql();

/// The grid's columns and what a click on each title sorts by.
struct DocumentOrder {
    QString field;  ///< the grid's field, e.g. "KLIENTS"
    bool descending = false;
    bool operator==(const DocumentOrder&) const = default;
};
/// The grid's sortable fields: INTER_NR, KLIENTS, DOK_DATUMS, DOK_TIPS,
/// TERMINS, KAMNODOTS.
const QStringList& DocumentOrderFields();
/// "ORDER BY C ASC" or "... DESC" for the field's column (KLIENTS is
/// N_K.GNOS, KAMNODOTS N_A.GNOS, the others O_D_H.<field>).
QString OrderClause(const DocumentOrder& order);
/// The order a stored text names: only one of the clauses OrderClause makes
/// is taken; anything else is none.
std::optional<DocumentOrder> ParseOrder(const QString& stored);
/// A click on the title of `field` after `stored`: descending when the
/// stored order is ascending, otherwise ascending; whichever column was
/// sorted before. Nothing for a field the grid does not sort by.
std::optional<DocumentOrder> ClickedOrder(const QString& stored, const QString& field);

/// The documents' internal numbers (INTER_NR of O_DOKREG_HEAD).
const util::NumberedTable& InternalNumbers();

/// What "Jauns" proposes as the internal number (util::NextNumber): the
/// largest stored whole number plus one, else empty (the user types it).
/// The save resolves it again: another user may take it meanwhile.
/// Throws db::DbError.
QString NextInternalNumber(db::Database& db);

/// A document's type as the register keeps it: trimmed, its first letter
/// upper case and the rest lower case.
QString NormalisedType(const QString& type);

/// The distinct values of DOK_TIPS or KANOSUTITS used so far (pick lists),
/// blanks and nulls left out. Throws db::DbError.
QStringList UsedValues(db::Database& db, const QString& column);

/// The values of a document as the save checks see them; the receipt date
/// and time as typed in their masked fields.
struct DocumentValues {
    std::optional<int> receiver;
    QString interNr;
    QString receiptDate;  ///< "dd.mm.yyyy" or blank
    QString receiptTime;  ///< "hh:mm" or blank
    std::optional<int> direction;
    std::optional<int> client;
    QString person;
    QString phone;
    QString mail;
    QDate date;
    QString number;
    QString type;
    QString signedBy;
    QString content;
    std::optional<int> department;
    std::optional<int> handedTo;
};

/// A masked date or time field's text that holds nothing typed.
bool IsBlankMasked(const QString& text);
/// The receipt date and time of the masked texts; invalid when either does
/// not read.
QDateTime ReceiptDateTime(const QString& date, const QString& time);

/// The save checks in their order; the first failure is the result, with
/// the control to focus. A receipt date on a locked day is refused (reads
/// the day's lock). Throws db::DbError.
util::CheckResult CheckDocumentSave(db::Database& db, const DocumentValues& values);

/// The internal number as stored: blanks in front up to 15 characters.
QString StoredInternalNumber(const QString& typed);

}  // namespace dx::documents
