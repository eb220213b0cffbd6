/*
 * Builds the module's three datasets on one database: the client and agent lookups the filter
 * offers, keyed by ISN and sorted by name in Latvian order, and the upcoming list, whose statement
 * and calculated column come from UpcomingList.
 */
#include "upcoming/TGaidamieDati.h"

#include "db/Win1257Text.h"
#include "upcoming/logic/UpcomingList.h"

namespace dx::upcoming {

TGaidamieDati::TGaidamieDati(db::Database& db)
    : ibqKlienti(db, "ibqKlienti"),
      ibqAgenti(db, "ibqAgenti"),
      ibqGaidamie(db, "ibqGaidamie"),
      m_db(db) {
    ibqKlienti.setSelectSql("SELECT ISN, GNOS FROM N_KLIENT WHERE ISN > 1 ORDER BY " +
                            db::LatvianOrder("GNOS"));
    ibqAgenti.setSelectSql("SELECT ISN, GNOS FROM N_AGENTS ORDER BY " + db::LatvianOrder("GNOS"));
    for (data::Dataset* list : {&ibqKlienti, &ibqAgenti}) list->setKeyFields({"ISN"});
    UpcomingListQuery().applyTo(ibqGaidamie);
    SetUpUpcomingList(ibqGaidamie);
}

}  // namespace dx::upcoming
