#pragma once

// The customer order of the warehouse program made from a sales request:
// the request's catalogue goods with the stock of its department, the stock
// check, and the order header and lines written in one commit.
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace dx::db {
class Database;
class Transaction;
}  // namespace dx::db

namespace dx::offers {

/// One row of the order list: a goods item at one price, its quantities of
/// the request summed, and the stock of the goods in the department (its
/// stock rows summed, each once).
struct OrderLine {
    QString goodsName;
    int goods = 0;
    double quantity = 0;
    QVariant price;  ///< with tax, as the request holds it; null when empty
    double stock = 0;
};

/// The request's goods lines with catalogue goods that have a stock row in
/// `department`, by goods name and price, read through `tr` (the write
/// reads them through its own transaction, so that it checks the stock of
/// the moment of writing). Throws db::DbError.
std::vector<OrderLine> ReadOrderLines(db::Database& db, db::Transaction& tr, int department,
                                      int request);

/// The goods whose summed quantity over the list (every price of it) is more
/// than its stock; empty when the stock covers the order.
QStringList GoodsShortOfStock(const std::vector<OrderLine>& lines);

/// The order price of a price with 18 % tax: without the tax, not rounded.
QVariant OrderPrice(const QVariant& priceWithTax);

/// Whether an order of this request was made already: an order of the
/// request's client, date and number (the document number the order carries).
/// Throws db::DbError.
bool OrderExists(db::Database& db, int request);

struct OrderResult {
    enum class Outcome {
        Written,
        ShortOfStock,    ///< nothing written; `shortGoods` names them
        NothingToOrder,  ///< no goods with stock in the department
        NoRequest,       ///< the request (or its client) is not there
    };
    Outcome outcome = Outcome::Written;
    int order = 0;  ///< O_PASPAV.ISN of the order written
    QString client;
    QDate date;
    QString number;  ///< the request's number as stored (15 characters)
    QStringList shortGoods;
};

/// Reads the list and the request again inside the write transaction, checks
/// the stock and writes the order header (department, the request's client,
/// requester as agent, date, number as document number) and one line per
/// list row (currency "Ls", rate 1, tax 18, no discount, the price without
/// tax), committing them together. On a refusal nothing is written. Throws
/// db::DbError when writing fails (nothing written).
OrderResult WriteRequestOrder(db::Database& db, int department, int request);

/// "Pasūtījums izveidots !!!" and the client, date and number, on lines.
QString OrderDoneText(const OrderResult& result);

}  // namespace dx::offers
