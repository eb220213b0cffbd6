/*
 * Reads and writes the goods lines of table O_DETALAS for a request or an execution sheet, one
 * statement per change on the caller's database, never committing. A line belongs to its owner
 * through ISRPIET or ISRIZP, chosen by ownerColumn. The owner's lines are ordered by key, so a
 * move exchanges contents between two keys and leaves the keys alone. kContents lists the line
 * columns without ISN and drives the exchange, the read and the restore, so a line read by
 * ReadGoodsLine can be written back whole by RestoreGoodsLine.
 */
#include "sales/logic/GoodsLines.h"

#include <QMap>

#include "db/Keys.h"
#include "db/Statement.h"

namespace dx::sales {
namespace {

QString ownerColumn(LineOwner owner) {
    return owner == LineOwner::Request ? QStringLiteral("ISRPIET") : QStringLiteral("ISRIZP");
}

// An empty optional binds as a null QVariant, so the column is written NULL rather than 0.
QVariant orNull(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// IZCELT is stored as the text "1" or "0", not as a number or boolean.
QString boldFlag(bool bold) { return bold ? QStringLiteral("1") : QStringLiteral("0"); }

// The columns a line's contents are made of; the key stays where it is.
const char* const kContents[] = {"ISRPIET", "ISRIZP",  "TEXT",  "ISSPIET", "ISSIZP",        "ISPRECE",
                                  "ISSN",    "CENA",    "SKAITS", "IZCELT", "ISSIZP_REMONTS"};

}  // namespace

// Example: goods 5 with an empty quantity returns nothing for a request, but on a sheet it inserts
// the line without SKAITS. Goods 0 with empty text returns nothing for a request, but on a sheet
// it inserts a line with empty text.
std::optional<int> AddGoodsLine(db::Database& db, LineOwner owner, int ownerIsn,
                                const DialogLine& line) {
    const QString column = ownerColumn(owner);
    const bool request = owner == LineOwner::Request;
    QString sql;
    bool withGoods = false;
    bool withQuantity = false;
    if (line.goods != 0) {
        if (request && !(line.quantity && *line.quantity > 0)) return std::nullopt;
        if (!request && line.quantity && *line.quantity < 0) return std::nullopt;
        withGoods = true;
        withQuantity = line.quantity.has_value();
    } else if (request && line.text.isEmpty()) {
        return std::nullopt;
    }
    // The three forms name only the columns that are bound, so a column left out of the insert
    // gets whatever the table gives it.
    if (withGoods && withQuantity)
        sql = "INSERT INTO O_DETALAS (" + column +
              ", TEXT, ISPRECE, CENA, SKAITS, IZCELT) VALUES (:OWNER, :TEXT, :ISPRECE, :CENA, "
              ":SKAITS, :IZCELT) RETURNING ISN";
    else if (withGoods)
        sql = "INSERT INTO O_DETALAS (" + column +
              ", TEXT, ISPRECE, CENA, IZCELT) VALUES (:OWNER, :TEXT, :ISPRECE, :CENA, :IZCELT) "
              "RETURNING ISN";
    else
        sql = "INSERT INTO O_DETALAS (" + column +
              ", TEXT, IZCELT) VALUES (:OWNER, :TEXT, :IZCELT) RETURNING ISN";
    // Called before every insert here whose key comes back from the database, and in both copy
    // functions; RestoreGoodsLine, which writes its own key, does not call it.
    db::MoveKeyGeneratorPastKeys(db, "O_DETALAS");
    db::Statement insert(db, sql);
    // OWNER goes into ISRPIET or ISRIZP, whichever column ownerColumn put into the statement text.
    insert.set("OWNER", ownerIsn).set("TEXT", line.text).set("IZCELT", boldFlag(line.bold));
    if (withGoods) insert.set("ISPRECE", line.goods).set("CENA", orNull(line.price));
    if (withQuantity) insert.set("SKAITS", *line.quantity);
    insert.execute();
    // Gives 0 when the insert returns no row; the empty result comes only from the owner rules
    // above.
    const int isn = insert.next() ? insert.value(0).toInt() : 0;
    insert.close();
    return isn;
}

// Owner matters only for free text. A goods line writes all five columns for either owner, and an
// empty quantity or price becomes NULL.
void UpdateGoodsLine(db::Database& db, LineOwner owner, int lineIsn, const DialogLine& line) {
    if (line.goods != 0) {
        db::Statement update(db,
                             "UPDATE O_DETALAS SET TEXT = :TEXT, SKAITS = :SKAITS, CENA = :CENA, "
                             "IZCELT = :IZCELT, ISPRECE = :ISPRECE WHERE ISN = :ISN");
        update.set("TEXT", line.text)
            .set("SKAITS", orNull(line.quantity))
            .set("CENA", orNull(line.price))
            .set("IZCELT", boldFlag(line.bold))
            .set("ISPRECE", line.goods)
            .set("ISN", lineIsn)
            .execute();
        return;
    }
    // ISPRECE is left as it was in both forms. Only the sheet form also sets SKAITS and CENA to
    // NULL.
    db::Statement update(db, owner == LineOwner::Request
                                 ? "UPDATE O_DETALAS SET TEXT = :TEXT, IZCELT = :IZCELT "
                                   "WHERE ISN = :ISN"
                                 : "UPDATE O_DETALAS SET TEXT = :TEXT, IZCELT = :IZCELT, "
                                   "SKAITS = NULL, CENA = NULL WHERE ISN = :ISN");
    update.set("TEXT", line.text).set("IZCELT", boldFlag(line.bold)).set("ISN", lineIsn).execute();
}

void DeleteGoodsLine(db::Database& db, int lineIsn) {
    // Keys below 1 return without touching the database.
    if (lineIsn < 1) return;
    db::Statement del(db, "DELETE FROM O_DETALAS WHERE ISN = :ISN");
    del.set("ISN", lineIsn).execute();
}

int ExchangeGoodsLines(db::Database& db, int lineIsn, int neighbourIsn) {
    // Both lines are read first, so each write carries the other's old contents.
    QString columns;
    QString sets;
    // Builds both lists in kContents order, e.g. "ISRPIET, ISRIZP, TEXT, ..." and "ISRPIET =
    // :ISRPIET, ISRIZP = :ISRIZP, ...".
    for (const char* c : kContents) {
        const QString name = QLatin1String(c);
        columns += (columns.isEmpty() ? "" : ", ") + name;
        sets += (sets.isEmpty() ? "" : ", ") + name + " = :" + name;
    }
    db::Statement select(db, "SELECT ISN, " + columns +
                                 " FROM O_DETALAS WHERE ISN = :A OR ISN = :B");
    select.set("A", lineIsn).set("B", neighbourIsn).execute();
    QMap<int, QVariantList> rows;
    while (select.next()) {
        QVariantList values;
        // Starts at column 1 to skip ISN, so entry i of values is the column kContents[i] and the
        // write below can bind by the same index.
        for (int i = 1; i < select.columnCount(); ++i) values << select.value(i);
        rows.insert(select.value(0).toInt(), values);
    }
    select.close();
    // If either key is not found, nothing is written and the line's own key comes back, so the
    // caller stays on the line it had.
    if (!rows.contains(lineIsn) || !rows.contains(neighbourIsn)) return lineIsn;
    db::Statement update(db, "UPDATE O_DETALAS SET " + sets + " WHERE ISN = :ISN");
    // One prepared update is reused for both writes; every kContents column is rebound before each
    // execute.
    const auto write = [&](int target, const QVariantList& values) {
        int i = 0;
        for (const char* c : kContents) update.set(QLatin1String(c), values.at(i++));
        update.set("ISN", target).execute();
    };
    write(lineIsn, rows.value(neighbourIsn));
    write(neighbourIsn, rows.value(lineIsn));
    return neighbourIsn;
}

std::optional<int> GoodsLineNeighbour(db::Database& db, LineOwner owner, int ownerIsn,
                                      int lineIsn, bool up) {
    const QString column = ownerColumn(owner);
    // Example: an owner has keys 4, 7 and 9. Up from 7 finds 4, down from 7 finds 9, and down from
    // 9 gives MIN over no rows, which is NULL and so nothing.
    db::Statement select(db, up ? "SELECT MAX(ISN) FROM O_DETALAS WHERE " + column +
                                      " = :OWNER AND ISN < :ISN"
                                : "SELECT MIN(ISN) FROM O_DETALAS WHERE " + column +
                                      " = :OWNER AND ISN > :ISN");
    select.set("OWNER", ownerIsn).set("ISN", lineIsn);
    const QVariant v = select.scalar();
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

int CopyRequestLines(db::Database& db, int fromRequest, int toRequest) {
    // One statement: the insert trigger gives each copy its key from the
    // generator in the order the lines are read.
    db::MoveKeyGeneratorPastKeys(db, "O_DETALAS");
    // The copies also take the source's ISRIZP value, so the copy names whatever sheet the source
    // line named.
    db::Statement insert(db,
                         "INSERT INTO O_DETALAS (ISRPIET, ISSPIET, ISSIZP, ISPRECE, ISSN, CENA, "
                         "SKAITS, ISSIZP_REMONTS, TEXT, IZCELT, ISRIZP) "
                         "SELECT :TO_ISN, ISSPIET, ISSIZP, ISPRECE, ISSN, CENA, SKAITS, "
                         "ISSIZP_REMONTS, TEXT, IZCELT, ISRIZP FROM O_DETALAS "
                         "WHERE ISRPIET = :FROM_ISN ORDER BY ISN");
    insert.set("TO_ISN", toRequest).set("FROM_ISN", fromRequest).execute();
    // The count of rows the insert wrote, 0 when the source request has no lines.
    return insert.affectedRows();
}

int CopyRequestLinesToSheet(db::Database& db, int request, int sheet) {
    db::MoveKeyGeneratorPastKeys(db, "O_DETALAS");
    // Only TEXT, IZCELT, CENA, SKAITS and the sheet key are written. ISPRECE, ISSN and ISRPIET are
    // not among them.
    db::Statement insert(db,
                         "INSERT INTO O_DETALAS (TEXT, IZCELT, CENA, SKAITS, ISRIZP) "
                         "SELECT TEXT, IZCELT, CENA, SKAITS, :SHEET FROM O_DETALAS "
                         "WHERE ISRPIET = :REQUEST ORDER BY ISN");
    insert.set("SHEET", sheet).set("REQUEST", request).execute();
    return insert.affectedRows();
}

std::optional<int> SheetOfRequest(db::Database& db, int request) {
    // Several sheets made from one request give the lowest key. Only rows flagged 'RP' count, and
    // no match gives NULL, hence nothing.
    db::Statement select(db,
                         "SELECT MIN(ISN) FROM O_REALIZ_IZP "
                         "WHERE ISPARENT = :ISN AND ISPARENT_FLAG = 'RP'");
    select.set("ISN", request);
    const QVariant v = select.scalar();
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

std::optional<StoredGoodsLine> ReadGoodsLine(db::Database& db, int lineIsn) {
    QStringList columns;
    for (const char* c : kContents) columns << c;
    db::Statement select(db, "SELECT " + columns.join(", ") + " FROM O_DETALAS WHERE ISN = :ISN");
    select.set("ISN", lineIsn).execute();
    std::optional<StoredGoodsLine> line;
    if (select.next()) {
        // ISN is not selected; the key stored is the one asked for.
        line = StoredGoodsLine{lineIsn, {}};
        for (int i = 0; i < columns.size(); ++i) line->values.insert(columns[i], select.value(i));
    }
    select.close();
    return line;
}

// Inserts with the stored ISN, so the line goes back to its own place in key order. A column
// missing from values binds a null QVariant and is written NULL.
void RestoreGoodsLine(db::Database& db, const StoredGoodsLine& line) {
    QStringList columns{"ISN"};
    QStringList params{":ISN"};
    for (const char* c : kContents) {
        columns << c;
        params << QString(":") + c;
    }
    db::Statement insert(db, "INSERT INTO O_DETALAS (" + columns.join(", ") + ") VALUES (" +
                                 params.join(", ") + ")");
    insert.set("ISN", line.isn);
    for (const char* c : kContents) insert.set(c, line.values.value(c));
    insert.execute();
}

}  // namespace dx::sales
