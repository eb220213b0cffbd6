/*
 * Sets up the document register's datasets. Three name lists feed the pick boxes, each sorted by
 * name in Latvian order. The fourth is the document list, with its refresh, insert and modify
 * statements. MakeSQL later swaps in the list statement for a selection, and datasets gives all
 * four to callers that walk them.
 */
#include "documents/TDokRegData.h"

#include "data/ListQuery.h"
#include "data/NewKeys.h"
#include "db/Win1257Text.h"
#include "documents/logic/DocumentRecord.h"

namespace dx::documents {

TDokRegData::TDokRegData(db::Database& db)
    : ibqAgenti(db, "ibqAgenti"),
      ibqKlients(db, "ibqKlients"),
      ibqNodalas(db, "ibqNodalas"),
      ibqDokumenti(db, "ibqDokumenti"),
      m_db(db) {
    ibqAgenti.setSelectSql("SELECT ISN, GNOS FROM N_AGENTS ORDER BY " + db::LatvianOrder("GNOS"));
    ibqKlients.setSelectSql("SELECT ISN, GNOS FROM N_KLIENT ORDER BY " + db::LatvianOrder("GNOS"));
    ibqNodalas.setSelectSql("SELECT ISN, GNOS FROM N_DEPART ORDER BY " + db::LatvianOrder("GNOS"));
    for (data::Dataset* list : {&ibqAgenti, &ibqKlients, &ibqNodalas}) list->setKeyFields({"ISN"});

    data::Dataset& d = ibqDokumenti;
    // Starts with an empty condition and no order; MakeSQL replaces both.
    d.setSelectSql(DocumentListSql({}, {}));
    d.setRefreshSql(DocumentRecordSql());
    d.setNarrowRows(true);
    d.setKeyFields({"ISN"});
    d.setAutoEdit(false);
    d.setInsertSql(DocumentInsertSql());
    data::UseNewKeys(d, "O_DOKREG_HEAD");
    // Only a new row's internal number is checked before posting; an edited row's number is not
    // checked.
    d.addHook(data::DatasetEvent::BeforePost, [](data::Dataset& ds) {
        if (ds.state() == data::DatasetState::Insert)
            util::GuardNewNumber(ds.database(), InternalNumbers(), ds.value("INTER_NR").toString());
    });
    d.setModifySql(DocumentModifySql());
    d.setReadOnly("KLIENTS");
    d.setReadOnly("KAMNODOTS");
    d.setDisplayFormat("DOK_DATUMS", "dd.MM.yyyy");
    d.setDisplayFormat("TERMINS", "dd.MM.yyyy");
    d.setDisplayLabel("ATT_FILE", "Pielikts fails");
    d.setAlignment("INTER_NR", Qt::AlignRight);
}

void TDokRegData::MakeSQL(const data::SqlFragment& where, const QString& orderBy) {
    // The list is closed first so the new statement and its parameters take effect on the next
    // open.
    ibqDokumenti.close();
    data::SetSelect(ibqDokumenti, {DocumentListSql(where, orderBy), where.params});
}

std::vector<data::Dataset*> TDokRegData::datasets() {
    return {&ibqAgenti, &ibqKlients, &ibqNodalas, &ibqDokumenti};
}

}  // namespace dx::documents
