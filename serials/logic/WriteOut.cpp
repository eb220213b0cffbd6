/*
 * Assigns serial-numbered items (O_SN rows) to lines of outgoing invoices (O_PRCOUT) and takes
 * them back. AssignmentRefusal only reads: it finds the item with its goods name and current
 * invoice number, then counts the target invoice's lines for that goods. AssignItems and
 * UnassignItem each write inside one data::WriteAndCommit, so their updates land together or not
 * at all.
 */
#include "serials/logic/WriteOut.h"

#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Statement.h"

namespace dx::serials {

QString AlreadyChosenText(const QString& serial) {
    return QStringLiteral("S/N '%1' ir jau izvēlēts!").arg(serial);
}

std::optional<QString> AssignmentRefusal(db::Database& db, int item, int lineInvoice,
                                         const QString& lineInvoiceNumber) {
    db::Statement st(db,
                     "SELECT O_SN.ISPAVOUT, O_SN.ISPRECE, N_KLPREC.GNOS, O_PAVOUT.NR_PAVADZ"
                     " FROM O_SN LEFT JOIN N_KLPREC ON (O_SN.ISPRECE = N_KLPREC.ISN)"
                     " LEFT JOIN O_PAVOUT ON (O_SN.ISPAVOUT = O_PAVOUT.ISN)"
                     " WHERE O_SN.ISN = :ISN");
    st.set("ISN", item);
    st.execute();
    // No O_SN row for the key: refused with the line invoice's number.
    if (!st.next()) return QStringLiteral("Prece(s) '' nav izrastīšanas pavadzīmē '%1'")
                                .arg(lineInvoiceNumber);
    const QString goodsName = st.value("GNOS").toString();
    // A non-null invoice means the item is written out already; the message names that invoice.
    if (!st.value("ISPAVOUT").isNull())
        return QStringLiteral("Prece(s) '%1' ir jau izrakstīta pavadzimē '%2'")
            .arg(goodsName, st.value("NR_PAVADZ").toString());
    const int goods = st.value("ISPRECE").toInt();
    // The goods key is read before the statement is closed and the second query runs.
    st.close();
    db::Statement line(db,
                       "SELECT COUNT(*) FROM O_PRCOUT WHERE ISPRECE = :ISPRECE"
                       " AND ISPAVOUT = :ISPAVOUT");
    line.set("ISPRECE", goods);
    line.set("ISPAVOUT", lineInvoice);
    // Zero lines of this goods on the target invoice.
    if (line.scalar().toInt() == 0)
        return QStringLiteral("Prece(s) '%1' nav izrastīšanas pavadzīmē '%2'")
            .arg(goodsName, lineInvoiceNumber);
    return std::nullopt;
}

void AssignItems(db::Database& db, int line, int lineInvoice, int parentInvoice,
                 const QVariant& buyer, const QList<int>& items) {
    data::WriteAndCommit(db, [&] {
        db::Statement item(db,
                           "UPDATE O_SN SET ISPAVOUT = :ISPAVOUT, ISPIRCEJS = :ISPIRCEJS"
                           " WHERE ISN = :ISN");
        // One statement is reused, with all three parameters set again for each key; with no items
        // only the line update runs.
        for (int key : items) {
            item.set("ISPAVOUT", lineInvoice);
            item.set("ISPIRCEJS", buyer);
            item.set("ISN", key);
            item.execute();
        }
        db::Statement parent(db,
                             "UPDATE O_PRCOUT SET ISPAVOUT_PARENT = :ISPAVOUT_PARENT"
                             " WHERE ISN = :ISN");
        parent.set("ISPAVOUT_PARENT", parentInvoice);
        parent.set("ISN", line);
        parent.execute();
    });
}

void UnassignItem(db::Database& db, int item) {
    data::WriteAndCommit(db, [&] {
        // Runs before the item is cleared, because both subqueries read the item's invoice and
        // goods; once ISPAVOUT is NULL the equality would match no line. It reopens every line of
        // that goods on that invoice, with the one item key bound under two names.
        db::Statement lines(db,
                            "UPDATE O_PRCOUT SET ISPAVOUT_PARENT = NULL WHERE"
                            " ISPAVOUT = (SELECT ISPAVOUT FROM O_SN WHERE ISN = :ISN1)"
                            " AND ISPRECE = (SELECT ISPRECE FROM O_SN WHERE ISN = :ISN2)");
        lines.set("ISN1", item);
        lines.set("ISN2", item);
        lines.execute();
        db::Statement it(db,
                         "UPDATE O_SN SET ISPIRCEJS = NULL, ISPAVOUT = NULL WHERE ISN = :ISN");
        it.set("ISN", item);
        it.execute();
    });
}

}  // namespace dx::serials
