/*
 * Turns one receipt invoice into serial items. Inside a single write-and-commit it first stops if
 * O_SN already holds rows for the invoice. It then reads the invoice head and its goods lines and
 * inserts one O_SN row per whole unit of each line. The head values (day received, supplier,
 * department) are read once and copied into every row. A line above kMaxUnitsPerLine units is only
 * counted in skippedLines, and the returned Distribution tells the caller which of these happened.
 */
#include "serials/logic/ReceiptDistribution.h"

#include <cmath>
#include <vector>

#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "db/Statement.h"

namespace dx::serials {

Distribution DistributeReceipt(db::Database& db, int invoice) {
    Distribution result;
    // The counts are reset inside the write, so they describe only what this run of the lambda
    // body did.
    data::WriteAndCommit(db, [&] {
        result = {};
        db::Statement existing(db, "SELECT COUNT(*) FROM O_SN WHERE ISPAVADZ = :ISPAVADZ");
        existing.set("ISPAVADZ", invoice);
        // Any existing item for the invoice ends the command before anything is read or written.
        if (existing.scalar().toInt() > 0) {
            result.alreadyDistributed = true;
            return;
        }
        struct Line {
            int goods;
            double quantity;
        };
        std::vector<Line> lines;
        QVariant received, supplier, department;
        {
            db::Statement head(db,
                               "SELECT DAT_SANEM, ISKLIENT, ISNODALA FROM O_PAVADZ"
                               " WHERE ISN = :ISN");
            head.set("ISN", invoice);
            head.execute();
            // An invoice key with no O_PAVADZ row returns with every count zero and
            // alreadyDistributed false.
            if (!head.next()) return;
            received = head.value("DAT_SANEM");
            supplier = head.value("ISKLIENT");
            department = head.value("ISNODALA");
            head.close();
            db::Statement read(db,
                               "SELECT N_KLPREC.ISN, O_PRECE.DAUDZUMS FROM N_KLPREC, O_PRECE"
                               " WHERE O_PRECE.ISPAVADZ = :ISPAVADZ"
                               " AND O_PRECE.ISPRECE = N_KLPREC.ISN ORDER BY O_PRECE.ISN");
            read.set("ISPAVADZ", invoice);
            read.execute();
            // All lines are collected into the vector first, so reading ends before the insert
            // statement runs.
            while (read.next())
                lines.push_back({read.value("ISN").toInt(), read.value("DAUDZUMS").toDouble()});
        }
        db::Statement insert(db,
                             "INSERT INTO O_SN (ISN, ISPRECE, ISPAVADZ, IEN_DAT, GAR_SAK, GAR_TERM,"
                             " ISKLIENT, ISNODALA) VALUES (:ISN, :ISPRECE, :ISPAVADZ, :IEN_DAT,"
                             " :GAR_SAK, :GAR_TERM, :ISKLIENT, :ISNODALA)");
        for (const Line& line : lines) {
            // Fractions are dropped: 3.7 units make 3 items and 0.4 makes none. A negative
            // quantity truncates to a negative whole, so the unit loop below does not run.
            const double whole = std::trunc(line.quantity);
            // Exactly 500 units still makes 500 items; 501 skips the whole line and makes none.
            if (whole > kMaxUnitsPerLine) {
                ++result.skippedLines;
                continue;
            }
            for (int unit = 0; unit < int(whole); ++unit) {
                insert.set("ISPRECE", line.goods);
                insert.set("ISPAVADZ", invoice);
                // The goods arrived on the day the invoice was received.
                insert.set("IEN_DAT", received);
                insert.set("GAR_SAK", received);
                // 12 is the warranty term in months.
                insert.set("GAR_TERM", 12);
                insert.set("ISKLIENT", supplier);
                insert.set("ISNODALA", department);
                // Every parameter is set again for each row because the one prepared insert is
                // reused, and each row gets a fresh key just before it is executed.
                insert.set("ISN", db::NewKey(db, "O_SN"));
                insert.execute();
                ++result.created;
            }
        }
    });
    // The result is read only after WriteAndCommit returns.
    return result;
}

}  // namespace dx::serials
