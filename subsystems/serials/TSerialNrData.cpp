/*
 * Sets up, without opening, the datasets the serial register shares: four choice lists keyed by
 * ISN and the item list O_SN with its statements, labels and formats. O_SN starts with the list
 * statement for empty criteria, and MakeSQL swaps in another one. A calculated warranty end is
 * filled for each row the dataset asks about. In the goods list, COALESCE drops the bracket for
 * goods without a group: a null group gives only the name, and group "Tools" gives "Pump (Tools)".
 */
#include "serials/TSerialNrData.h"

#include "data/ListQuery.h"
#include "data/NewKeys.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "goods/logic/GoodsCriteria.h"
#include "serials/logic/SerialRecord.h"

namespace dx::serials {

TSerialNrData::TSerialNrData(db::Database& db)
    : ibqPreces(db, "ibqPreces"),
      ibqKlienti(db, "ibqKlienti"),
      ibqNodalas(db, "ibqNodalas"),
      ibqAgenti(db, "ibqAgenti"),
      O_SN(db, "O_SN"),
      m_db(db) {
    // The goods drop-down shows each name with its group.
    ibqPreces.setSelectSql(
        "SELECT N_KLPREC.ISN, N_KLPREC.GNOS, N_PRGRUP.GNOS PRGRUPA,"
        " N_KLPREC.GNOS || COALESCE(' (' || N_PRGRUP.GNOS || ')', '') NOSAUKUMS"
        " FROM N_KLPREC LEFT JOIN N_PRGRUP ON (N_KLPREC.ISPRGRUPA = N_PRGRUP.ISN)"
        " ORDER BY " +
        db::LatvianOrder("N_KLPREC.GNOS"));
    ibqKlienti.setSelectSql("SELECT ISN, GNOS FROM N_KLIENT ORDER BY " +
                            db::LatvianOrder("N_KLIENT.GNOS"));
    ibqNodalas.setSelectSql("SELECT ISN, GNOS FROM N_DEPART ORDER BY " + db::LatvianOrder("GNOS"));
    ibqAgenti.setSelectSql("SELECT ISN, GNOS FROM N_AGENTS ORDER BY " + db::LatvianOrder("GNOS"));
    for (data::Dataset* list : {&ibqPreces, &ibqKlienti, &ibqNodalas, &ibqAgenti})
        list->setKeyFields({"ISN"});

    data::Dataset& d = O_SN;
    // Built from empty criteria, only the statement text is used here. Later selections arrive
    // with their parameters through MakeSQL.
    d.setSelectSql(SerialListSql({}, {}).text);
    d.setRefreshSql(SerialRecordSql());
    d.setKeyFields({"ISN"});
    d.setAutoEdit(false);
    d.setInsertSql(SerialInsertSql());
    data::UseNewKeys(d, "O_SN", "ISN");
    d.setModifySql(SerialModifySql());
    d.setDeleteSql(SerialDeleteSql());
    d.addCalculatedField("DarantLidzDat", db::FieldType::Date);
    // For each row listed, the end date comes from WarrantyEnd on the row's GAR_SAK and GAR_TERM.
    // Rows not in the list are left as they are.
    d.setCalcHandler([](data::Dataset& ds, const std::vector<int>& rows) {
        for (int r : rows)
            ds.setCalcValue(r, "DarantLidzDat",
                            WarrantyEnd(ds.value(r, "GAR_SAK"), ds.value(r, "GAR_TERM")));
    });
    // PRECE is a joined name and ISPAVOUT is not changed through the register's item editing.
    d.setReadOnly("PRECE");
    d.setReadOnly("ISPAVOUT");
    // An item must name its goods before it can be posted.
    d.setRequired("ISPRECE");
    d.setDisplayLabel("ISPRECE", "Preces nosaukums");
    d.setDisplayLabel("IEN_SN", "Ienākošais S/N");
    d.setDisplayLabel("ADRESE", "Adrese");
    d.setDisplayLabel("LIG_TIPS", "Tips");
    d.setDisplayLabel("LIG_NUMURS", "Līguma Nr.");
    d.setDisplayLabel("GAR_TERM", "Garantijas termiņš");
    d.setDisplayLabel("LIG_PERIODS", "Periods");
    d.setDisplayLabel("LIG_SUM", "Līguma summa");
    d.setDisplayLabel("SKAITITAJS", "Skaitītāja rād.");
    for (const char* f : {"IEN_DAT", "GAR_SAK", "LIG_TERM", "DarantLidzDat"})
        d.setDisplayFormat(f, "dd.MM.yyyy");
}

// The list is closed before it gets the new statement, and nothing here opens it again; that is
// left to the caller.
void TSerialNrData::MakeSQL(const data::SqlFragment& statement) {
    O_SN.close();
    data::SetSelect(O_SN, statement);
}

// The window's destructor uses this list to disconnect every dataset from itself.
std::vector<data::Dataset*> TSerialNrData::datasets() {
    return {&ibqPreces, &ibqKlienti, &ibqNodalas, &ibqAgenti, &O_SN};
}

}  // namespace dx::serials
