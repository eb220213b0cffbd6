/*
 * Builds the SQL texts of the goods lists and runs the lookups of serial numbers in O_SN. The
 * three functions ending in Sql only return statements with named parameters for a dataset to
 * bind. FindSerial, CountSerials, SerialNumber and CheckSerial each run one statement on the
 * database given and read its rows at once.
 */
#include "goods/logic/Catalogue.h"

#include "db/Statement.h"
#include "db/Win1257Text.h"

namespace dx::goods {

QString GoodsListSql() {
    // The serial numbers come as one text per goods item; a list longer than
    // the column shows is cut, never refused.
    return QStringLiteral(
               "SELECT P.ISPRGRUPA, P.ISN ISPRECE, P.ARTIKULS, P.GNOS, P.PARDCENA1, "
               "COALESCE((SELECT SUM(T.ATLIKUMS) FROM O_TEKATLIK T WHERE T.ISPRECE = P.ISN "
               "AND (T.ISNODALA = :ISNODALA OR :ISNODALA = 0)), 0) TEKATLIK, "
               "(SELECT CAST(SUBSTRING(LIST(TRIM(S.IEN_SN), ',') FROM 1 FOR 1000) AS "
               "VARCHAR(1000)) "
               "FROM O_SN S WHERE S.ISPRECE = P.ISN AND S.IEN_SN IS NOT NULL AND "
               "((:ISNODALA <> 0 AND S.ISNODALA = :ISNODALA) OR (:ISNODALA = 0 AND S.ISNODALA IS "
               "NULL))) "
               "SN "
               "FROM N_KLPREC P WHERE P.ISPRGRUPA = :ISPRGRUPA ORDER BY ") +
           db::LatvianOrder("P.GNOS");
}

QString GroupGoodsSql() {
    // Same group filter and name order as GoodsListSql, without the stock and serial subqueries.
    return QStringLiteral(
               "SELECT P.ISPRGRUPA, P.ISN ISPRECE, P.ARTIKULS, P.GNOS FROM N_KLPREC P "
               "WHERE P.ISPRGRUPA = :ISPRGRUPA ORDER BY ") +
           db::LatvianOrder("P.GNOS");
}

QString SerialItemsSql() {
    return QStringLiteral(
        "SELECT ISN, IEN_SN, ISPIRCEJS FROM O_SN WHERE ISPRECE = :ISPRECE AND IEN_SN IS NOT NULL "
        "ORDER BY IEN_SN");
}

std::optional<SerialPlace> FindSerial(db::Database& db, const QString& typed) {
    QString pattern = typed;
    // Backslash is doubled first so the escapes added for % and _ are not escaped again: A_1%
    // becomes A\_1\%, then the trailing % makes it a prefix match.
    pattern.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    db::Statement s(
        db, QStringLiteral("SELECT FIRST 1 P.ISN, P.ISPRGRUPA, S.ISNODALA FROM O_SN S "
                           "JOIN N_KLPREC P ON P.ISN = S.ISPRECE "
                           "WHERE S.IEN_SN LIKE CAST(:SERIALSN AS VARCHAR(250)) ESCAPE '\\' "
                           "ORDER BY S.ISN"));
    s.set("SERIALSN", pattern + "%");
    s.execute();
    if (!s.next()) return std::nullopt;
    // When several numbers match, the lowest S.ISN wins; a serial item with no department gives 0.
    return SerialPlace{s.value(0).toInt(), s.value(1).toInt(), s.value(2).toInt()};
}

int CountSerials(db::Database& db, int goods) {
    db::Statement s(db, QStringLiteral("SELECT COUNT(*) FROM O_SN WHERE ISPRECE = :ISPRECE AND "
                                       "IEN_SN IS NOT NULL"));
    s.set("ISPRECE", goods);
    return s.scalar().toInt();
}

std::optional<QString> SerialNumber(db::Database& db, int serialItem) {
    db::Statement s(db, QStringLiteral("SELECT IEN_SN FROM O_SN WHERE ISN = :ISN"));
    s.set("ISN", serialItem);
    s.execute();
    if (!s.next()) return std::nullopt;
    return s.value(0).toString();
}

SerialCheck CheckSerial(db::Database& db, const QString& typed) {
    SerialCheck c;
    c.serial = typed.trimmed();
    if (c.serial.isEmpty()) {
        c.message = QStringLiteral("S/n ir tukšs!");
        return c;
    }
    // Two rows are enough to tell a unique number from a repeated one; unlike FindSerial, the
    // number must match exactly.
    db::Statement s(db, QStringLiteral("SELECT FIRST 2 ISN FROM O_SN WHERE IEN_SN = :IEN_SN"));
    s.set("IEN_SN", c.serial);
    s.execute();
    int rows = 0;
    while (s.next()) {
        // The first key is kept only so a single match can return it; both failure branches reset
        // it to 0.
        if (rows++ == 0) c.serialItem = s.value(0).toInt();
    }
    if (rows == 0) {
        c.message = "Nav preces ar s/n: " + c.serial + " !";
        c.serialItem = 0;
    } else if (rows > 1) {
        c.message = "Dubultajs s/n: " + c.serial + " !";
        c.serialItem = 0;
    } else {
        c.ok = true;
    }
    return c;
}

}  // namespace dx::goods
