#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace dx::db {
class Database;
}

namespace dx::goods {

/// One choice of the line dialog's price list: its caption ("<list name>
/// <price>" or "sp.cena <price>") and the price it gives.
struct PriceEntry {
    QString caption;
    double price = 0;
};

/// The warehouse keeps thirteen sale price lists per goods item.
inline constexpr int kPriceLists = 13;

/// Whether price list `k` (1 to 13) may be offered to a user whose forbidden
/// lists are `forbidden`: a text of markers, list k forbidden when "|k|"
/// occurs in it.
bool PriceListOffered(const QString& forbidden, int k);

/// A price as the list shows it: the shortest plain form ("12.5", "3").
QString PriceText(double price);

/// The price entries of one goods item, in one statement for the thirteen
/// lists (each with the name the organisation gave it, N_ISI.ISICENA<k>NOS)
/// and one for the special prices of `client`: the lists the user may see
/// whose price is above 0, then the client's special prices above 0, in the
/// order the database gives them. Throws db::DbError.
std::vector<PriceEntry> ReadPriceEntries(db::Database& db, int goods, int client,
                                         const QString& forbidden);

/// The stock of a goods item in a department (the sum of its balance rows;
/// 0 when it has none). Throws db::DbError.
double ReadStock(db::Database& db, int goods, int department);

/// The goods item's name, empty when there is no such item. Throws db::DbError.
QString ReadGoodsName(db::Database& db, int goods);

/// A quantity or price typed by the user: "." or "," as the decimal mark,
/// blanks around it ignored. Empty when the text is not a finite number.
std::optional<double> ParseAmount(const QString& text);

}  // namespace dx::goods
