/*
 * Sets up the register's six datasets on one connection: their selects, keys, write statements,
 * calculated fields and master links. N_KLIENT's insert and modify statements are built from
 * ClientColumns, so each written column has a parameter of its own name. Its refresh statement is
 * derived from the list statement. The three detail datasets are linked to N_KLIENT by ISN, and
 * MakeSQL later replaces N_KLIENT's statement for a search and a selection.
 */
#include "clients/TClientData.h"

#include "clients/logic/ClientRecord.h"
#include "clients/logic/ClientSearch.h"
#include "data/ListQuery.h"
#include "data/NewKeys.h"
#include "db/Database.h"
#include "db/Win1257Text.h"

namespace dx::clients {

using data::Dataset;
using db::FieldType;

TClientData::TClientData(db::Database& db)
    : N_AGENTS(db, "N_AGENTS"),
      N_KLIENT(db, "N_KLIENT"),
      O_SPECCENAS(db, "O_SPECCENAS"),
      O_SN(db, "O_SN"),
      Mestari(db, "Mestari"),
      N_BANKA(db, "N_BANKA"),
      m_db(db) {
    N_AGENTS.setSelectSql("SELECT ISN, GNOS\n FROM N_AGENTS\n ORDER BY " +
                          db::LatvianOrder("GNOS"));
    N_AGENTS.setKeyFields({"ISN"});
    N_BANKA.setSelectSql("select isn, gnos from n_banka\norder by " + db::LatvianOrder("gnos"));
    N_BANKA.setKeyFields({"ISN"});
    setUpClients();
    setUpDetails();
}

void TClientData::setUpClients() {
    Dataset& k = N_KLIENT;
    k.setSelectSql(ClientListSql({}, {}).text);
    k.setKeyFields({"ISN"});
    k.setAutoEdit(false);
    k.setBlobsOnDemand("N_KLIENT", "ISN");
    k.addCalculatedField("LIG_GNOS", FieldType::Text, 200);
    // For each row, every contract column's value is passed by name to ContractTypesText, and the
    // resulting text becomes that row's LIG_GNOS.
    k.setCalcHandler([](Dataset& ds, const std::vector<int>& rows) {
        for (int r : rows) {
            QVariantMap flags;
            for (const QString& c : ContractColumns()) flags.insert(c, ds.value(r, c));
            ds.setCalcValue(r, "LIG_GNOS", ContractTypesText(flags));
        }
    });
    // The two agents' names can be shown but not edited through this dataset.
    k.setReadOnly("AGENTS_GNOS");
    k.setReadOnly("AGENTS2_GNOS");
    k.setRequired("GNOS");

    // ISN is taken out of the written columns. It then appears first in the INSERT and only in the
    // modify statement's WHERE, as :OLD_ISN. With written columns GNOS and LIGNR, the SET part
    // reads "GNOS = :GNOS, LIGNR = :LIGNR".
    QStringList written = ClientColumns();
    written.removeAll("ISN");
    QStringList sets, params;
    for (const QString& c : written) {
        sets << c + " = :" + c;
        params << ":" + c;
    }
    // The program chooses the key (the warehouse program writes clients too).
    k.setInsertSql("insert into N_KLIENT (ISN, " + written.join(", ") + ") values (:ISN, " +
                   params.join(", ") + ") returning ISN");
    data::UseNewKeys(k, "N_KLIENT", "ISN");
    k.setModifySql("update N_KLIENT set " + sets.join(", ") + "\nwhere\n  ISN = :OLD_ISN");
    k.setDeleteSql("delete from n_klient\nwhere\n  ISN = :OLD_ISN");
    // The refresh reads one client by swapping the list statement's ORDER BY clause for a WHERE on
    // N_K.ISN. This relies on ClientListSql({}, {}) containing exactly that ORDER BY text; if it
    // doesn't, replace leaves the text unchanged.
    QString refresh = ClientListSql({}, {}).text;
    refresh.replace(" ORDER BY " + db::LatvianOrder("N_K.GNOS"), " WHERE N_K.ISN = :ISN");
    k.setRefreshSql(refresh);
}

void TClientData::setUpDetails() {
    O_SPECCENAS.setSelectSql(
        "select n_prgrup.Gnos pr_grup, n_klprec.artikuls, n_klprec.gnos prece, \n"
        "s.cena_1 cena, s.atlaide, s.flag, s.dat_no, s.dat_lidz, o_sn.lig_numurs\n"
        "from o_speccenas s\n"
        "inner join n_klprec on (n_klprec.isn = s.isprece)\n"
        "inner join n_prgrup on (n_prgrup.isn = n_klprec.isprgrupa)\n"
        "left outer join o_sn on (s.isprece = o_sn.isprece)\n"
        "where s.isklient=:isn\n"
        "order by " +
        db::LatvianOrder("n_prgrup.gnos") + ", " + db::LatvianOrder("n_klprec.gnos"));
    O_SPECCENAS.addCalculatedField("Apraksts", FieldType::Text, 20);
    // FLAG values 1, 2 and 3 each get a text. Any other value, null included since toInt gives 0,
    // gets an empty text.
    O_SPECCENAS.setCalcHandler([](Dataset& ds, const std::vector<int>& rows) {
        for (int r : rows) {
            const int flag = ds.value(r, "FLAG").toInt();
            ds.setCalcValue(r, "Apraksts",
                            flag == 1   ? QStringLiteral("Cena")
                            : flag == 2 ? QStringLiteral("Atlaide %")
                            : flag == 3 ? QStringLiteral("Pārd. cena")
                                        : QString());
        }
    });
    O_SPECCENAS.setDisplayFormat("DAT_NO", "dd.MM.yyyy");
    O_SPECCENAS.setDisplayFormat("DAT_LIDZ", "dd.MM.yyyy");
    O_SN.setSelectSql(
        "select n_klprec.gnos prece, s.ien_sn, s.lig_term, s.lig_sum\n"
        "from o_sn s\n"
        "inner join n_klprec on (n_klprec.isn = s.isprece)\n"
        "where ispircejs=:isn\n"
        "order by " +
        db::LatvianOrder("n_klprec.gnos"));
    O_SN.setDisplayFormat("LIG_TERM", "dd.MM.yyyy");
    O_SN.setDisplayFormat("LIG_SUM", "#0.00");
    Mestari.setSelectSql(
        "SELECT N_AGENTS.GNOS MEISTARS\n FROM O_SN, N_AGENTS\n"
        " WHERE O_SN.ISAGENTS = N_AGENTS.ISN\n  AND O_SN.ISPIRCEJS = :ISN\n"
        " GROUP BY N_AGENTS.GNOS\n ORDER BY " +
        db::LatvianOrder("N_AGENTS.GNOS"));
    // Each detail's :ISN comes from N_KLIENT's ISN. detachMaster is called on each one right after
    // the link is set.
    for (Dataset* detail : {&O_SPECCENAS, &O_SN, &Mestari}) {
        detail->setMaster(&N_KLIENT, {"ISN"}, {"ISN"});
        detail->detachMaster();
    }
}

void TClientData::MakeSQL(const ClientSeek& seek, const QString& selectionCondition) {
    const data::SqlFragment sql = ClientListSql(seek, selectionCondition);
    N_KLIENT.close();
    data::SetSelect(N_KLIENT, sql);
}

std::vector<Dataset*> TClientData::datasets() {
    return {&N_AGENTS, &N_KLIENT, &O_SPECCENAS, &O_SN, &Mestari, &N_BANKA};
}

}  // namespace dx::clients
