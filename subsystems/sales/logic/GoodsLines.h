#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace dx::db {
class Database;
}

namespace dx::sales {

/// Whose goods lines: a request's (O_DETALAS.ISRPIET) or an execution
/// sheet's (ISRIZP).
enum class LineOwner { Request, Sheet };

/// A line as the price dialog gives it back.
struct DialogLine {
    int goods = 0;                   ///< N_KLPREC key; 0 for a free-text line
    QString text;                    ///< TEXT
    std::optional<double> price;     ///< CENA
    std::optional<double> quantity;  ///< SKAITS; nothing when the field was empty
    bool bold = false;               ///< IZCELT "1"
};

/// Adds a line from the price dialog with the owner's rules. A request takes
/// goods only with a quantity above 0 and free text only when it is not
/// empty. A sheet takes goods with no quantity (left null) or a quantity of
/// 0 or more, and free text even when empty. Returns the new line's key,
/// from the database; nothing when the rules add no line. Does not commit.
/// Throws db::DbError.
std::optional<int> AddGoodsLine(db::Database& db, LineOwner owner, int ownerIsn,
                                const DialogLine& line);

/// Writes an edited line. Goods: text, quantity, price, bold and goods key.
/// Free text on a request: text and bold (quantity, price and goods key
/// stay); on a sheet: text and bold, quantity and price emptied. Does not
/// commit. Throws db::DbError.
void UpdateGoodsLine(db::Database& db, LineOwner owner, int lineIsn, const DialogLine& line);

/// Deletes a line (keys below 1 are no line). Does not commit. Throws db::DbError.
void DeleteGoodsLine(db::Database& db, int lineIsn);

/// Moves a line to its neighbour's place: the lines are ordered by key, so
/// the two lines exchange their contents and keep their keys. Returns the
/// neighbour's key, which now holds the moved line. Does not commit.
/// Throws db::DbError.
int ExchangeGoodsLines(db::Database& db, int lineIsn, int neighbourIsn);

/// The neighbour a line moves to (up: the previous key among the owner's
/// lines, down: the next); nothing at the list's start or end. Throws db::DbError.
std::optional<int> GoodsLineNeighbour(db::Database& db, LineOwner owner, int ownerIsn,
                                      int lineIsn, bool up);

/// Copies a request's lines to another request (quick copy), in their
/// order, every column carried (the service columns too). The copies get
/// their keys from the database as they are inserted. Returns the number of
/// lines copied. Does not commit. Throws db::DbError.
int CopyRequestLines(db::Database& db, int fromRequest, int toRequest);

/// Copies a request's lines to a sheet made from it, in their order: text,
/// bold, price and quantity (nulls kept). Does not commit. Throws db::DbError.
int CopyRequestLinesToSheet(db::Database& db, int request, int sheet);

/// A deleted line as it was, for putting it back with its own key (and so
/// in its own place among its owner's lines).
struct StoredGoodsLine {
    int isn = 0;
    QVariantMap values;  ///< every column but ISN
};

/// Reads a line whole; nothing when there is no such line. Throws db::DbError.
std::optional<StoredGoodsLine> ReadGoodsLine(db::Database& db, int lineIsn);

/// Puts a deleted line back with its key and contents. Does not commit.
/// Throws db::DbError.
void RestoreGoodsLine(db::Database& db, const StoredGoodsLine& line);

/// The execution sheet made from a request (ISPARENT, "RP"); nothing when
/// there is none. Throws db::DbError.
std::optional<int> SheetOfRequest(db::Database& db, int request);

}  // namespace dx::sales
