/*
 * Builds a warehouse customer order from a sales request. It reads the request's catalogue goods,
 * grouped by goods and price, together with the department's summed stock, and refuses when the
 * total quantity of any goods exceeds its stock; otherwise it inserts the order header and its
 * lines. WriteRequestOrder does all its reading and writing inside one data::WriteAndCommit
 * callback. A refusal sets the outcome and throws the local Refused type out of that callback, so
 * nothing is committed; Refused is caught here, while database errors pass on to the caller.
 * OrderExists matches orders by the same client, number and date that the write stores.
 */
#include "offers/logic/WarehouseOrder.h"

#include <QMap>

#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "goods/logic/WarehouseDocuments.h"

namespace dx::offers {

namespace {

// The request's catalogue goods by goods and price; the department's stock
// rows of each goods summed apart, so that several stock rows do not
// multiply the quantities.
const QString kOrderLines =
    "SELECT N_KLPREC.GNOS PRECE, D.ISPRECE, SUM(D.SKAITS) SKAITS, D.CENA, S.ATLIKUMS "
    "FROM O_DETALAS D JOIN N_KLPREC ON D.ISPRECE = N_KLPREC.ISN "
    "JOIN (SELECT ISPRECE, SUM(ATLIKUMS) ATLIKUMS FROM O_TEKATLIK WHERE ISNODALA = :ISNODALA "
    "GROUP BY ISPRECE) S ON S.ISPRECE = D.ISPRECE "
    "WHERE D.ISRPIET = :ISRPIET "
    "GROUP BY N_KLPREC.GNOS, D.ISPRECE, D.CENA, S.ATLIKUMS "
    "ORDER BY " +
    db::LatvianOrder("N_KLPREC.GNOS") + ", D.ISPRECE, D.CENA";

// The request header fields the order copies; found stays false when no row matched.
struct Request {
    bool found = false;
    int client = 0;
    int requester = 0;
    QDateTime date;
    QString number;
    QString clientName;
};

// Because of the inner join with N_KLIENT, a request whose client row is missing also reads as not
// found.
Request ReadRequest(db::Database& db, int request) {
    db::Statement s(db,
                    "SELECT O_REALIZ_PIET.ISKLIENT, O_REALIZ_PIET.ISPIETEICEJS, "
                    "O_REALIZ_PIET.DATUMS, O_REALIZ_PIET.NUMURS, N_KLIENT.GNOS KLIENTS "
                    "FROM O_REALIZ_PIET JOIN N_KLIENT ON O_REALIZ_PIET.ISKLIENT = N_KLIENT.ISN "
                    "WHERE O_REALIZ_PIET.ISN = :ISN");
    s.set("ISN", request);
    s.execute();
    Request r;
    if (s.next()) {
        r.found = true;
        r.client = s.value(0).toInt();
        r.requester = s.value(1).toInt();
        r.date = s.value(2).toDateTime();
        r.number = s.value(3).toString();
        r.clientName = s.value(4).toString();
    }
    s.close();
    return r;
}

// Ends the write without anything written.
struct Refused {};

}  // namespace

std::vector<OrderLine> ReadOrderLines(db::Database& db, db::Transaction& tr, int department,
                                      int request) {
    db::Statement s(db, tr, kOrderLines);
    s.set("ISNODALA", department).set("ISRPIET", request);
    s.execute();
    std::vector<OrderLine> lines;
    while (s.next()) {
        OrderLine l;
        l.goodsName = s.value(0).toString();
        l.goods = s.value(1).toInt();
        l.quantity = s.value(2).toDouble();
        l.price = s.value(3);
        // Stock is summed per goods, so every price line of the same goods carries the same stock
        // value.
        l.stock = s.value(4).toDouble();
        lines.push_back(l);
    }
    s.close();
    return lines;
}

// Quantities are summed over all price lines first, then each goods is checked once, in order of
// first appearance. Example: goods 7 at 1.00 with quantity 3 and at 1.20 with quantity 2, stock 4;
// ordered is 5, 5 - 4 = 1 > 1e-9, so its name is listed once.
QStringList GoodsShortOfStock(const std::vector<OrderLine>& lines) {
    QMap<int, double> ordered;
    for (const OrderLine& l : lines) ordered[l.goods] += l.quantity;
    QStringList shortGoods;
    QList<int> seen;
    for (const OrderLine& l : lines) {
        if (seen.contains(l.goods)) continue;
        seen << l.goods;
        // Quantities are typed with decimals; a difference below the last
        // digit a quantity shows is no shortage.
        if (ordered[l.goods] - l.stock > 1e-9) shortGoods << l.goodsName;
    }
    return shortGoods;
}

QVariant OrderPrice(const QVariant& priceWithTax) {
    // An empty price stays null instead of becoming 0.
    if (priceWithTax.isNull()) return {};
    return goods::PriceWithoutTax(priceWithTax.toDouble());
}

bool OrderExists(db::Database& db, int request) {
    db::Statement s(db, db.readTransaction(),
                    "SELECT COUNT(*) FROM O_PASPAV JOIN O_REALIZ_PIET R ON "
                    "O_PASPAV.ISKLIENT = R.ISKLIENT AND O_PASPAV.NR_PAVADZ = R.NUMURS AND "
                    "O_PASPAV.DATUMS = R.DATUMS WHERE R.ISN = :ISN");
    s.set("ISN", request);
    return s.scalar().toInt() > 0;
}

OrderResult WriteRequestOrder(db::Database& db, int department, int request) {
    OrderResult result;
    try {
        data::WriteAndCommit(db, [&] {
            const std::vector<OrderLine> lines = ReadOrderLines(db, db.defaultTransaction(), department, request);
            // The checks run in this order: no lines, then short stock, then a missing request;
            // the first that applies sets the outcome and stops the write before any insert.
            if (lines.empty()) {
                result.outcome = OrderResult::Outcome::NothingToOrder;
                throw Refused{};
            }
            result.shortGoods = GoodsShortOfStock(lines);
            if (!result.shortGoods.isEmpty()) {
                result.outcome = OrderResult::Outcome::ShortOfStock;
                throw Refused{};
            }
            const Request r = ReadRequest(db, request);
            if (!r.found) {
                result.outcome = OrderResult::Outcome::NoRequest;
                throw Refused{};
            }
            result.client = r.clientName;
            result.date = r.date.date();
            result.number = r.number;
            db::MoveKeyGeneratorPastKeys(db, "O_PASPAV");
            db::Statement head(db,
                               "INSERT INTO O_PASPAV (ISNODALA, ISKLIENT, ISAGENTS, DATUMS, NR_PAVADZ) "
                               "VALUES (:ISNODALA, :ISKLIENT, :ISAGENTS, :DATUMS, :NR_PAVADZ) "
                               "RETURNING ISN");
            head.set("ISNODALA", department)
                .set("ISKLIENT", r.client)
                .set("ISAGENTS", r.requester)
                .set("DATUMS", r.date)
                .set("NR_PAVADZ", r.number);
            head.execute();
            // RETURNING yields a single row; its ISN ties every line below to this header.
            head.next();
            result.order = head.value(0).toInt();
            head.close();
            // Prepared once and rebound for each list row; each line takes a new key from NewKey.
            db::Statement line(db,
                               "INSERT INTO O_PASPRC (ISN, ISPASPAV, ISPRECE, VALUTA, VAL_KURSS, "
                               "CENA, DAUDZUMS, NODOKLIS, ATLAIDE) VALUES (:ISN, :ISPASPAV, "
                               ":ISPRECE, 'Ls', 1.00, :CENA, :DAUDZUMS, 18, 0)");
            for (const OrderLine& l : lines) {
                line.set("ISN", db::NewKey(db, "O_PASPRC"))
                    .set("ISPASPAV", result.order)
                    .set("ISPRECE", l.goods)
                    .set("CENA", OrderPrice(l.price))
                    .set("DAUDZUMS", l.quantity);
                line.execute();
            }
        });
    } catch (const Refused&) {
        // On any refusal order is 0, and outcome (plus shortGoods for ShortOfStock) carries the
        // reason.
        result.order = 0;
    }
    return result;
}

QString OrderDoneText(const OrderResult& r) {
    // The number is trimmed of its stored padding; the date is shown as dd.MM.yyyy.
    return "Pasūtījums izveidots !!!\nKlients=" + r.client + "\nDatums=" +
           r.date.toString("dd.MM.yyyy") + "\nNumurs=" + r.number.trimmed();
}

}  // namespace dx::offers
