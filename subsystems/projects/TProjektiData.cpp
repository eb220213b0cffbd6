/*
 * Sets up the module's four datasets. The client and agent lookup lists are sorted by name in
 * Latvian order. The project list has a one-record refresh and its own insert and update
 * statements. The linked works follow the list's current project through a master link on ISN.
 */
#include "projects/TProjektiData.h"

#include "data/NewKeys.h"
#include "db/Win1257Text.h"
#include "projects/logic/ProjectLogic.h"

namespace dx::projects {

TProjektiData::TProjektiData(db::Database& db)
    : ibqKlienti(db, "ibqKlienti"),
      ibqAgenti(db, "ibqAgenti"),
      ibqProjekti(db, "ibqProjekti"),
      ibqSaistitie(db, "ibqSaistitie"),
      m_db(db) {
    ibqKlienti.setSelectSql("SELECT ISN, GNOS, TELEFONS FROM N_KLIENT ORDER BY " +
                            db::LatvianOrder("GNOS"));
    ibqAgenti.setSelectSql("SELECT ISN, GNOS FROM N_AGENTS ORDER BY " + db::LatvianOrder("GNOS"));
    for (data::Dataset* list : {&ibqKlienti, &ibqAgenti}) list->setKeyFields({"ISN"});

    data::Dataset& p = ibqProjekti;
    ProjectListQuery().applyTo(p);
    p.setRefreshSql(ProjectRecordSql());
    p.setNarrowRows(true);
    p.setKeyFields({"ISN"});
    p.setAutoEdit(false);
    p.setInsertSql(ProjectInsertSql());
    data::UseNewKeys(p, "O_PROJEKTI");
    p.setModifySql(ProjectModifySql());
    // KLIENTS and KLIENTTEL come from the join with N_KLIENT and are not among the written
    // columns, so editing them would never be saved.
    p.setReadOnly("KLIENTS");
    p.setReadOnly("KLIENTTEL");
    p.setDisplayFormat("DATUMS", "dd.MM.yyyy");
    p.setDisplayLabel("NOSAUKUMS", "Nosaukums");
    p.setDisplayLabel("LAIKS", "Laiks");

    data::Dataset& w = ibqSaistitie;
    w.setSelectSql(RelatedWorksSql());
    // The works query's :ISN parameter takes the project list's ISN, so moving in the list changes
    // which works are read.
    w.setMaster(&p, {"ISN"});
    w.setDisplayFormat("PIETDATUMS", "dd.MM.yyyy");
    w.setDisplayFormat("IZPDAT", "dd.MM.yyyy");
}

void TProjektiData::ApplyFilter(const data::ListQuery& query) {
    query.reopen(ibqProjekti);
    // The works are reopened after the list, so they belong to whichever project is current once
    // the list has been read again.
    ibqSaistitie.reopen();
}

}  // namespace dx::projects
