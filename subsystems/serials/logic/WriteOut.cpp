/*
 * Assigns serial items to outgoing-invoice lines and lists what has been assigned.
 * AssignmentRefusal checks one item against one line before any write and returns the message to
 * show. AssignItems writes a set of items plus the line's parent invoice in one commit, and
 * UnassignItem reverses one item and reopens the matching lines. The SQL texts list outgoing
 * invoices, the items assigned under a parent invoice, and the warranty lines still open on an
 * invoice or its parent.
 */
#include "serials/logic/WriteOut.h"

#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"

namespace dx::serials {

QString AlreadyChosenText(const QString& serial) {
    return QStringLiteral("S/N '%1' ir jau izvēlēts!").arg(serial);
}

// The first failing check is returned, in this order: no such item; the item is already on an
// outgoing invoice (its number comes from the LEFT JOIN); its goods differ from lineGoods when
// that is non-zero; no line of its goods is on lineInvoice. nullopt means the item may be
// assigned.
std::optional<QString> AssignmentRefusal(db::Database& db, int item, int lineInvoice,
                                         const QString& lineInvoiceNumber, int lineGoods) {
    db::Statement st(db,
                     "SELECT O_SN.ISPAVOUT, O_SN.ISPRECE, N_KLPREC.GNOS, O_PAVOUT.NR_PAVADZ"
                     " FROM O_SN LEFT JOIN N_KLPREC ON (O_SN.ISPRECE = N_KLPREC.ISN)"
                     " LEFT JOIN O_PAVOUT ON (O_SN.ISPAVOUT = O_PAVOUT.ISN)"
                     " WHERE O_SN.ISN = :ISN");
    st.set("ISN", item);
    st.execute();
    // An unknown item key gets the not-on-invoice text with an empty goods name.
    if (!st.next()) return QStringLiteral("Prece(s) '' nav izrastīšanas pavadzīmē '%1'")
                                .arg(lineInvoiceNumber);
    const QString goodsName = st.value("GNOS").toString();
    if (!st.value("ISPAVOUT").isNull())
        return QStringLiteral("Prece(s) '%1' ir jau izrakstīta pavadzimē '%2'")
            .arg(goodsName, st.value("NR_PAVADZ").toString());
    // The goods key is kept before st is closed, and the line count below uses it.
    const int goods = st.value("ISPRECE").toInt();
    st.close();
    if (lineGoods != 0 && goods != lineGoods)
        return QStringLiteral("Prece(s) '%1' nav izrastīšanas pavadzīmē '%2'")
            .arg(goodsName, lineInvoiceNumber);
    db::Statement line(db,
                       "SELECT COUNT(*) FROM O_PRCOUT WHERE ISPRECE = :ISPRECE"
                       " AND ISPAVOUT = :ISPAVOUT");
    line.set("ISPRECE", goods);
    line.set("ISPAVOUT", lineInvoice);
    // The line test uses the item's own goods, so it applies even when lineGoods is 0.
    if (line.scalar().toInt() == 0)
        return QStringLiteral("Prece(s) '%1' nav izrastīšanas pavadzīmē '%2'")
            .arg(goodsName, lineInvoiceNumber);
    return std::nullopt;
}

namespace {
// Another user was first: the command's writes are rolled back.
struct TakenMeanwhile {};
}  // namespace

// A missing or already taken item, or a line that already has a parent, makes affectedRows differ
// from 1 and aborts everything. For example, assigning items 4, 5 and 6 when 5 was just written
// out elsewhere assigns none of them. Exceptions other than TakenMeanwhile still propagate.
bool AssignItems(db::Database& db, int line, int lineInvoice, int parentInvoice,
                 const QVariant& buyer, const QList<int>& items) {
    try {
        data::WriteAndCommit(db, [&] {
            // Only an item nobody has written out, only a line still open:
            // two users assigning at once cannot both succeed.
            db::Statement item(db,
                               "UPDATE O_SN SET ISPAVOUT = :ISPAVOUT, ISPIRCEJS = :ISPIRCEJS"
                               " WHERE ISN = :ISN AND ISPAVOUT IS NULL");
            for (int key : items) {
                item.set("ISPAVOUT", lineInvoice);
                item.set("ISPIRCEJS", buyer);
                item.set("ISN", key);
                item.execute();
                if (item.affectedRows() != 1) throw TakenMeanwhile{};
            }
            // The parent is set only on a line that has none yet; a line already claimed fails the
            // whole command.
            db::Statement parent(db,
                                 "UPDATE O_PRCOUT SET ISPAVOUT_PARENT = :ISPAVOUT_PARENT"
                                 " WHERE ISN = :ISN AND ISPAVOUT_PARENT IS NULL");
            parent.set("ISPAVOUT_PARENT", parentInvoice);
            parent.set("ISN", line);
            parent.execute();
            if (parent.affectedRows() != 1) throw TakenMeanwhile{};
        });
    } catch (const TakenMeanwhile&) {
        return false;
    }
    return true;
}

void UnassignItem(db::Database& db, int item) {
    // The lines are reopened first, while the item still holds the ISPAVOUT and ISPRECE its
    // subqueries read. Clearing the item first would make both subqueries yield NULL and match no
    // line. Every line of that invoice and goods is reopened, not only one.
    data::WriteAndCommit(db, [&] {
        db::Statement lines(db,
                            "UPDATE O_PRCOUT SET ISPAVOUT_PARENT = NULL WHERE"
                            " ISPAVOUT = (SELECT ISPAVOUT FROM O_SN WHERE ISN = :ISN1)"
                            " AND ISPRECE = (SELECT ISPRECE FROM O_SN WHERE ISN = :ISN2)");
        // The same key is bound twice, once under each subquery's parameter name.
        lines.set("ISN1", item);
        lines.set("ISN2", item);
        lines.execute();
        db::Statement it(db,
                         "UPDATE O_SN SET ISPIRCEJS = NULL, ISPAVOUT = NULL WHERE ISN = :ISN");
        it.set("ISN", item);
        it.execute();
    });
}

// The period runs from the start of from's day to the end of to's day, so times on the last day
// are included. Number and client are filtered only when their flags are set, whatever values are
// stored.
data::SqlFragment OutgoingInvoiceListSql(const InvoiceSelection& s, const QString& order) {
    data::SqlFragment f;
    f.text = QStringLiteral(
        "SELECT P.NR_PAVADZ, P.DATUMS, P.ISKLIENT, K.GNOS, P.ISN, K.ADRESE, K.REGNR, K.PVNKODS"
        " FROM O_PAVOUT P, N_KLIENT K WHERE P.ISKLIENT = K.ISN"
        " AND P.DATUMS >= :DATNO AND P.DATUMS <= :DATLIDZ");
    f.params.insert("DATNO", s.from.startOfDay());
    f.params.insert("DATLIDZ", s.to.endOfDay());
    if (s.byNumber) {
        f.text += " AND P.NR_PAVADZ = :NUMURS";
        f.params.insert("NUMURS", s.number);
    }
    if (s.byClient) {
        f.text += " AND P.ISKLIENT = :ISKLIENT";
        f.params.insert("ISKLIENT", s.client);
    }
    // An unknown order field gives the default order by date and number. P.ISN always comes last,
    // so rows with equal sort values keep a fixed order.
    const QString chosen = OutgoingInvoiceOrder(order);
    f.text += " ORDER BY " + (chosen.isEmpty() ? QStringLiteral("P.DATUMS, P.NR_PAVADZ") : chosen) +
              ", P.ISN";
    return f;
}

// The match ignores letter case, so "gnos" maps to K.GNOS; any other field gives empty.
QString OutgoingInvoiceOrder(const QString& field) {
    const QString f = field.toUpper();
    if (f == "NR_PAVADZ") return "P.NR_PAVADZ";
    if (f == "DATUMS") return "P.DATUMS";
    if (f == "GNOS") return "K.GNOS";
    return {};
}

// An item is listed once, under the invoice whose write-out assigned its
// line (a line of its invoice and goods whose parent is that invoice).
const QString kAssignedItemsSql =
    "SELECT P.GNOS, G.GNOS PR_GR, S.IEN_SN, S.GAR_SAK, S.GAR_TERM, S.ISN, S.ISPAVOUT,"
    " O_P.NR_PAVADZ, S.ISPRECE"
    " FROM O_SN S JOIN N_KLPREC P ON (S.ISPRECE = P.ISN)"
    " LEFT JOIN N_PRGRUP G ON (P.ISPRGRUPA = G.ISN)"
    " JOIN O_PAVOUT O_P ON (S.ISPAVOUT = O_P.ISN)"
    " WHERE EXISTS (SELECT 1 FROM O_PRCOUT O_PRC WHERE O_PRC.ISPAVOUT = S.ISPAVOUT"
    " AND O_PRC.ISPRECE = S.ISPRECE AND O_PRC.ISPAVOUT_PARENT = :ISPAVOUT_PARENT)"
    " ORDER BY O_P.NR_PAVADZ, " +
    db::LatvianOrder("P.GNOS") + ", S.IEN_SN, S.ISN";

// A union sorts by its columns only from outside.
const QString kOpenLinesSql =
    "SELECT * FROM (" +
    QString(
        "SELECT O_P.ISN, O_P.ISPAVOUT, N_K.GNOS, O_P.DAUDZUMS, O_PAV.NR_PAVADZ, O_P.ISPRECE"
        " FROM O_PRCOUT O_P, N_KLPREC N_K, O_PAVOUT O_PAV"
        " WHERE O_P.ISPRECE = N_K.ISN AND N_K.GARANTTALONS = 'T' AND O_P.ISPAVOUT = :ISPAVOUT"
        " AND O_P.ISPAVOUT_PARENT IS NULL AND O_PAV.ISN = O_P.ISPAVOUT"
        " UNION"
        " SELECT O_P.ISN, O_P.ISPAVOUT, N_K.GNOS, O_P.DAUDZUMS, O_PAV.NR_PAVADZ, O_P.ISPRECE"
        " FROM O_PRCOUT O_P, N_KLPREC N_K, O_PAVOUT O_PAV"
        " WHERE O_P.ISPRECE = N_K.ISN AND N_K.GARANTTALONS = 'T'"
        " AND O_P.ISPAVOUT = :ISPAVOUT_PARENT AND O_P.ISPAVOUT_PARENT IS NULL"
        " AND O_PAV.ISN = O_P.ISPAVOUT") +
    ") L ORDER BY NR_PAVADZ, " + db::LatvianOrder("GNOS") + ", ISN";

// Only invoices with a non-empty number are listed, by number.
const char* const kInvoicesWithNumberSql =
    "SELECT ISN, NR_PAVADZ FROM O_PAVOUT WHERE NR_PAVADZ <> '' ORDER BY NR_PAVADZ";
// PD1 is inclusive and PD2 exclusive, so a day's start and the next day's start cover that whole
// day.
const char* const kInvoicesOfDaySql =
    "SELECT ISN, NR_PAVADZ FROM O_PAVOUT WHERE NR_PAVADZ <> '' AND DATUMS >= :PD1"
    " AND DATUMS < :PD2 ORDER BY NR_PAVADZ";

}  // namespace dx::serials
