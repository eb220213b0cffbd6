/*
 * Maintenance queries on the document register: listing the types in use, checking and carrying
 * out a rename of one type to another, and right-aligning internal numbers to 15 characters. Each
 * change runs inside WriteAndCommit and reports how many rows it touched.
 */
#include "documents/logic/DocumentMaintenance.h"

#include <QVariant>
#include <utility>
#include <vector>

#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "util/Text.h"

namespace dx::documents {

QStringList DocumentTypes(db::Database& db) {
    db::Statement st(db, db.readTransaction(),
                     "SELECT DOK_TIPS FROM O_DOKREG_HEAD GROUP BY DOK_TIPS");
    st.execute();
    QStringList types;
    // NULL types are skipped so the list holds only real values.
    while (st.next())
        if (!st.value(0).isNull()) types << st.value(0).toString();
    return types;
}

util::CheckResult CheckTypeChange(const QString& from, const QString& to) {
    using util::CheckResult;
    // Compared after trimming, so " Akts " and "Akts" count as the same type and are refused.
    const QString f = from.trimmed(), t = to.trimmed();
    if (f.isEmpty()) return CheckResult::Error("Kļūda.'Mainīt tipu no' nav noradīts!", "cbMainitTipuNo");
    if (t.isEmpty()) return CheckResult::Error("Kļūda.'Mainīt tipu uz' nav noradīts!", "cbMainitTipuUz");
    if (f == t)
        return CheckResult::Error("Kļūda.'Mainīt tipu no' ir vienads 'Mainīt tipu uz'!",
                                  "cbMainitTipuNo");
    return CheckResult::Ok();
}

int ChangeDocumentType(db::Database& db, const QString& from, const QString& to) {
    int changed = 0;
    data::WriteAndCommit(db, [&] {
        db::Statement update(db,
                             "UPDATE O_DOKREG_HEAD SET DOK_TIPS = :DOK_TIPS_UZ"
                             " WHERE DOK_TIPS = :DOK_TIPS_NO");
        update.set("DOK_TIPS_UZ", to.trimmed()).set("DOK_TIPS_NO", from.trimmed()).execute();
        // Read inside the write, right after the update, while the statement still holds its
        // count.
        changed = update.affectedRows();
    });
    return changed;
}

int FillInternalNumbers(db::Database& db) {
    constexpr int kWidth = 15;
    int changed = 0;
    data::WriteAndCommit(db, [&] {
        // Rows are collected first and the select statement is closed at the end of the block
        // before any update runs on the same table.
        std::vector<std::pair<int, QString>> rows;
        {
            db::Statement select(db, "SELECT ISN, INTER_NR FROM O_DOKREG_HEAD"
                                     " WHERE INTER_NR IS NOT NULL");
            select.execute();
            while (select.next()) {
                const QString number = select.value(1).toString();
                // Numbers already 15 long and blank ones are skipped; " 42" is trimmed to "42" and
                // written back through PadLeft15.
                if (number.length() != kWidth && !number.trimmed().isEmpty())
                    rows.emplace_back(select.value(0).toInt(), number);
            }
        }
        db::Statement update(db, "UPDATE O_DOKREG_HEAD SET INTER_NR = :INTER_NR WHERE ISN = :ISN");
        for (const auto& [isn, number] : rows) {
            update.set("INTER_NR", util::PadLeft15(number.trimmed())).set("ISN", isn).execute();
            ++changed;
        }
    });
    return changed;
}

}  // namespace dx::documents
