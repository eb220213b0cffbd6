/*
 * Sets up the data module behind the data management window: the client and agent lookups sorted
 * by name in Latvian order, and the main list, read on demand, with two computed columns. The
 * list's calc handler runs once for a block of rows. It reads the goods lines of every note-less
 * sales sheet in that block with one query, then fills LAIKS and DOK_NOS row by row.
 */
#include "datamanagement/TDatVadData.h"

#include "data/ListQuery.h"
#include "datamanagement/logic/DataList.h"
#include "db/Database.h"
#include "db/Win1257Text.h"

namespace dx::datamanagement {

TDatVadData::TDatVadData(db::Database& db)
    : ibqDatVad(db, "ibqDatVad"), ibqKlienti(db, "ibqKlienti"), ibqAgenti(db, "ibqAgenti"),
      m_db(db) {
    ibqKlienti.setSelectSql("SELECT ISN, GNOS FROM N_KLIENT ORDER BY " + db::LatvianOrder("GNOS"));
    ibqAgenti.setSelectSql("SELECT ISN, GNOS FROM N_AGENTS ORDER BY " + db::LatvianOrder("GNOS"));
    for (data::Dataset* list : {&ibqKlienti, &ibqAgenti}) list->setKeyFields({"ISN"});

    data::Dataset& d = ibqDatVad;
    // The list unites rows of several tables, so a row is identified by its ISN together with its
    // FLAG.
    d.setKeyFields({"ISN", "FLAG"});
    d.setRowBound(kListRowsParam, kListFirstRows);
    d.setAutoEdit(false);
    d.addCalculatedField("LAIKS", db::FieldType::Text, 10);
    d.addCalculatedField("DOK_NOS", db::FieldType::Text, 200);
    d.setDisplayFormat("DATUMS", "dd.MM.yyyy");
    d.setDisplayFormat("TERMINS", "dd.MM.yyyy");
    d.setCalcHandler([this](data::Dataset& list, const std::vector<int>& rows) {
        // The goods lines of the sales sheets without notes, in one statement
        // for the whole block.
        std::vector<int> sheets;
        for (int row : rows)
            if (list.value(row, "FLAG").toString() == "RI" &&
                list.value(row, "NOS").toString().trimmed().isEmpty())
                sheets.push_back(list.value(row, "ISN").toInt());
        // An empty sheets list gives an empty map without a query, and sheets with no goods lines
        // are missing from it, so goods.value below gives an empty text for them.
        const QMap<int, QString> goods = ReadGoodsTexts(m_db, sheets);
        for (int row : rows) {
            const QString flag = list.value(row, "FLAG").toString().trimmed();
            list.setCalcValue(row, "LAIKS",
                              RowTime(flag, list.value(row, "T_NO").toString().trimmed(),
                                      list.value(row, "T_LIDZ").toString().trimmed(),
                                      list.value(row, "T_SANEM")));
            list.setCalcValue(row, "DOK_NOS",
                              RowText(flag, list.value(row, "NOS").toString(),
                                      goods.value(list.value(row, "ISN").toInt())));
        }
    });
}

void TDatVadData::SetListStatement(const data::SqlFragment& statement) {
    // Closed before the statement changes; the caller opens the list again.
    ibqDatVad.close();
    data::SetSelect(ibqDatVad, statement);
}

}  // namespace dx::datamanagement
