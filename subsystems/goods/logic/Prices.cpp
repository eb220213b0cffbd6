/*
 * Gathers what the price and quantity fields need about one goods item: the priced entries a user
 * may pick, its stock, its name, and the parsing of typed amounts. ReadPriceEntries is the core,
 * joining the thirteen list prices with the client's special prices into captions.
 */
#include "goods/logic/Prices.h"

#include <cmath>

#include "db/Statement.h"

namespace dx::goods {

bool PriceListOffered(const QString& forbidden, int k) {
    // The bars around k keep list 1 from matching "|11|": forbidden "|2||11|" hides lists 2 and 11
    // only.
    return !forbidden.contains(QStringLiteral("|%1|").arg(k));
}

// Fifteen significant digits with 'g' drops trailing zeros: 12.5 gives "12.5", 3.0 gives "3".
QString PriceText(double price) { return QString::number(price, 'g', 15); }

std::vector<PriceEntry> ReadPriceEntries(db::Database& db, int goods, int client,
                                         const QString& forbidden) {
    std::vector<PriceEntry> entries;
    QString columns;
    for (int k = 1; k <= kPriceLists; ++k)
        columns += QStringLiteral("%1P.PARDCENA%2, I.ISICENA%2NOS").arg(k == 1 ? "" : ", ").arg(k);
    // The organisation's row of N_ISI names the lists; without it the lists
    // are offered by their prices alone.
    db::Statement lists(db, "SELECT " + columns +
                                " FROM N_KLPREC P LEFT JOIN N_ISI I ON I.ISN = "
                                "(SELECT MIN(ISN) FROM N_ISI) WHERE P.ISN = :ISPRECE");
    lists.set("ISPRECE", goods);
    lists.execute();
    if (lists.next()) {
        for (int k = 1; k <= kPriceLists; ++k) {
            if (!PriceListOffered(forbidden, k)) continue;
            const double price = lists.value(2 * (k - 1)).toDouble();
            // Written this way so zero, negative and NaN prices are all skipped.
            if (!(price > 0)) continue;
            const QString name = lists.value(2 * (k - 1) + 1).toString().trimmed();
            entries.push_back({name + " " + PriceText(price), price});
        }
    }
    lists.close();

    db::Statement special(db, QStringLiteral("SELECT CENA_1 FROM O_SPECCENAS WHERE ISPRECE = "
                                             ":ISPRECE AND ISKLIENT = :ISKLIENT"));
    special.set("ISPRECE", goods).set("ISKLIENT", client);
    special.execute();
    while (special.next()) {
        const double price = special.value(0).toDouble();
        if (price > 0) entries.push_back({"sp.cena " + PriceText(price), price});
    }
    return entries;
}

double ReadStock(db::Database& db, int goods, int department) {
    db::Statement s(db, QStringLiteral("SELECT SUM(ATLIKUMS) ATLIKUMS FROM O_TEKATLIK WHERE "
                                       "ISPRECE = :ISPRECE AND ISNODALA = :ISNODALA"));
    s.set("ISPRECE", goods).set("ISNODALA", department);
    return s.scalar().toDouble();
}

QString ReadGoodsName(db::Database& db, int goods) {
    db::Statement s(db, QStringLiteral("SELECT GNOS FROM N_KLPREC WHERE ISN = :ISPRECE"));
    s.set("ISPRECE", goods);
    return s.scalar().toString();
}

std::optional<double> ParseAmount(const QString& text) {
    QString t = text.trimmed();
    // The comma becomes the decimal point: "1,5" gives 1.5, but "1,234.5" becomes "1.234.5" and is
    // refused.
    t.replace(',', '.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    // isfinite turns away infinite or NaN results the conversion can yield.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace dx::goods
