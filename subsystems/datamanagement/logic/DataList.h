#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "data/SqlFragment.h"
#include "settings/ChoiceTable.h"

namespace dx::db {
class Database;
}

namespace dx::datamanagement {

/// Ranges of keys, both ends included.
using KeyRanges = std::vector<std::pair<int, int>>;

/// The choices of the data management window's upper panel.
struct DataFilter {
    bool periodCheck = false;
    QDate periodFrom;
    QDate periodTo;
    bool dueCheck = false;
    QDate dueFrom;
    QDate dueTo;
    bool documents = false;        ///< DR
    bool serviceRequests = false;  ///< SP
    bool serviceSheets = false;    ///< SI
    bool salesRequests = false;    ///< RP
    bool salesSheets = false;      ///< RI
    bool projects = false;         ///< PR
    int state = 0;                 ///< 0 "Visi", 1 "Izpildītie", 2 "Neizpildītie"
    bool clientCheck = false;
    int client = -1;
    bool executorCheck = false;
    int executor = -1;
    bool requesterCheck = false;
    int requester = -1;

    /// Whether the kind of `flag` is ticked.
    bool Ticked(const QString& flag) const;
    /// Ticks (or clears) the kind of `flag`; other texts change nothing.
    void Tick(const QString& flag, bool on);
};

/// Every box clear, state "Visi", the four dates on the first and last day
/// of `today`'s month: the window's choices before anything is stored.
DataFilter DefaultDataFilter(const QDate& today);

/// The stored choices, section "DatuVadiba". Keys are written only when
/// one is chosen and taken back only when above 0.
const settings::ChoiceTable<DataFilter>& DataFilterChoices();

/// The list's statement: one SELECT per ticked kind, joined with
/// UNION ALL in the order PR, DR, SP, SI, RP, RI, each with its base
/// condition and the filter's conditions; " ORDER BY " + `sortText` when it
/// is set. Dates travel as parameters (whole days: a time of day on the last
/// day counts). Empty text when no kind is ticked.
///
/// Columns: ISN, NUMURS, DATUMS, KLIENTS, TERMINS, FLAG, PIETEICEJS,
/// IZPILDITAJS (the positions the sort texts name), then NOS (the first 100
/// characters of the kind's type, notes or name), T_NO and T_LIDZ (time
/// texts) and T_SANEM (a document's receipt), from which the shown
/// LAIKS and DOK_NOS are computed.
///
/// In an order each kind gives only its first rows in that order, walked
/// along an index (a name's through the names in the Latvian order, the rows
/// without one apart), and the whole statement gives only its first rows,
/// as many as the parameter `kListRowsParam` says (kListFirstRows among the
/// fragment's parameters; the list's dataset reads on with larger ones, see
/// data::Dataset::setRowBound): the first rows of the whole union in that
/// order.
///
/// `missingNames`: in a name order, MissingNameKeys of that order (the rows
/// holding one of those keys are listed without a name); empty otherwise.
data::SqlFragment DataListSql(const DataFilter& filter, const QString& sortText,
                              const KeyRanges& missingNames);
/// In a name order ("Klients", "Pieteicējs", "Izpildītajs"), the keys no row
/// of the names' table holds (below its first key, between two, above its
/// last; all when it is empty), read in one statement; nothing in the other
/// orders. Throws db::DbError.
KeyRanges MissingNameKeys(db::Database& db, const QString& sortText);
/// The parameter that bounds the rows of the list's statement.
inline constexpr char kListRowsParam[] = "DV_RINDAS";
/// The rows a bounded statement gives first: a page of the list and half
/// another, so that a title click that keeps a row near the first page's end
/// shows the screen below it without running the statement again.
inline constexpr int kListFirstRows = 150;

/// The order of the list: a column position of the statement, optionally
/// followed by " DESC", and the field it sorts.
struct DataSort {
    QString text;   ///< e.g. "3" or "3 DESC"; empty for the statement's order
    QString field;  ///< e.g. "DATUMS"
    bool operator==(const DataSort&) const = default;
    /// The title shown bold: the sorted field, unless descending.
    QString BoldField() const;
};

/// A click on the title of `field`: its position, with " DESC" when its
/// title was bold (then plain), otherwise ascending (then bold). Nothing for
/// the titles that do not sort ("Laiks/laika ilgums", "Dokumeta
/// tips/Piezimes/Komentars") or an unknown field.
std::optional<DataSort> ClickedSort(const DataSort& current, const QString& field);
/// A stored sort text taken back: only a position the list offers, with or
/// without " DESC"; anything else gives the statement's order.
DataSort RestoreSort(const QString& storedText);

/// "Laiks/laika ilgums" of a row: a document's receipt time, a request's
/// planned time, a project's time, a sheet's duration (end - start as
/// "hh:mm", when both are valid times); empty otherwise.
QString RowTime(const QString& flag, const QString& from, const QString& to,
                const QVariant& received);
/// "Dokumeta tips/Piezimes/Komentars" of a row: its text, or for a sales
/// sheet without notes its goods lines; "Nezināms dokumenta tips!" for a
/// flag that is none of the six.
QString RowText(const QString& flag, const QString& text, const QString& goods);

/// One goods line of a sales sheet.
struct GoodsLineText {
    QString text;
    double price = 0;
    double quantity = 0;
};
/// The lines as "TEXT cena: 1.5ls skaits: 2, ...".
QString GoodsLinesText(const std::vector<GoodsLineText>& lines);
/// The goods lines (headings left out) of each of `sheets` (O_REALIZ_IZP
/// keys), in one statement. Throws db::DbError.
QMap<int, QString> ReadGoodsTexts(db::Database& db, const std::vector<int>& sheets);

}  // namespace dx::datamanagement
