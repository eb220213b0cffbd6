/*
 * Sets up the datasets behind the sales window. They are the request and sheet lists, each list's
 * goods lines as detail datasets, and the lookup lists for clients, agents and departments. The
 * constructor sets up each group in a fixed order. The lists write back only the columns named in
 * the two lists below, and they get new keys through UseNewKeys. Their refresh SQL reuses the list
 * SELECT, narrowed to one ISN. OpenLookups and ReopenLookups act on the same five lookups, while
 * datasets() returns all nine for callers that look them up or disconnect from them.
 */
#include "sales/TRealizPietData.h"

#include "data/NewKeys.h"
#include "db/Database.h"
#include "db/Win1257Text.h"
#include "sales/logic/SalesFilters.h"
#include "sales/logic/SalesSave.h"
#include "service/logic/RequestEditing.h"
#include "util/SqlText.h"

namespace dx::sales {

using data::Dataset;
using data::DatasetEvent;

// clang-format off
const QStringList kRequestWrittenColumns = {
    "ADRESE", "DATUMS", "DETPROGNOZE", "ISIZPILDITAJS", "ISKLIENT", "ISNODALA", "ISPARENT",
    "ISPARENT_FLAG", "ISPIETEICEJS", "KONT_VEIDS", "LAIKS", "NOR_STATUS", "NUMURS", "OTHER",
    "PERSONA", "PIEV_DOK", "PIEZIMES", "PLAN_DAT", "PLAN_LAIKS", "SCANNED", "SOURCE", "STATUSS",
    "TELEFONS", "TODO_DATE", "TODO_TIME",
};

// Only these columns appear in the sheet's UPDATE and INSERT. Joined read-only columns such as
// KLIENTS are left out. A column added to the SELECT is not saved unless it is added here too.
const QStringList kSheetWrittenColumns = {
    "DATUMS", "FOOTER_1", "FOOTER_1_IZCELT", "FOOTER_2", "FOOTER_2_IZCELT", "FOOTER_3",
    "FOOTER_3_IZCELT", "FOOTER_4", "FOOTER_4_IZCELT", "FOOTER_5", "FOOTER_5_IZCELT", "HEADER_1",
    "HEADER_1_IZCELT", "HEADER_2", "HEADER_2_IZCELT", "HEADER_3", "HEADER_3_IZCELT", "HEADER_4",
    "HEADER_4_IZCELT", "HEADER_5", "HEADER_5_IZCELT", "ISIZPILDITAJS", "ISKLIENT", "ISNODALA",
    "ISPARENT", "ISPARENT_FLAG", "KL_INTERESES", "KM", "KONT_PERSONA", "KONT_TALR", "KONT_VEIDS",
    "LAIKS_LIDZ", "LAIKS_NO", "NEXT_ACT_DATE", "NEXT_ACT_TIME", "NEXT_ACTION", "NOR_STATUS",
    "NUMURS", "PED_DATUMS", "PED_PERSONA", "PED_PIEZIMES", "PIEZIMES", "STATUSS",
};
// clang-format on

namespace {

// Shared edit mask for every time field of both lists.
const QString kTimeMask = QStringLiteral("!90:00;1;_");

// Labels are given as UTF-8 literals and converted with fromUtf8, so the Latvian letters in them
// are kept.
void setLabels(Dataset& ds, std::initializer_list<std::pair<const char*, const char*>> labels) {
    for (const auto& [field, label] : labels) ds.setDisplayLabel(field, QString::fromUtf8(label));
}

}  // namespace

TRealizPietData::TRealizPietData(db::Database& db)
    : O_REALIZ_PIET(db, "O_REALIZ_PIET"),
      O_REALIZ_IZP(db, "O_REALIZ_IZP"),
      O_DETALAS_PIET(db, "O_DETALAS_PIET"),
      O_DETALAS_IZP(db, "O_DETALAS_IZP"),
      N_KLIENT(db, "N_KLIENT"),
      N_AGENTS(db, "N_AGENTS"),
      N_AGENTS_IZPILD(db, "N_AGENTS_IZPILD"),
      N_AGENTS_REALIZ_IZP(db, "N_AGENTS_REALIZ_IZP"),
      N_DEPART(db, "N_DEPART") {
    setUpRequests();
    setUpSheets();
    setUpLines();
    setUpLookups();
}

void TRealizPietData::setUpRequests() {
    Dataset& p = O_REALIZ_PIET;
    // Until the first refresh the list holds no request.
    p.setSelectSql(SalesRequestListBase() + " AND O_REALIZ_PIET.ISN = 1");
    // With auto-edit off, a record must be put into edit state on purpose. Typing in a control
    // does not start an edit.
    p.setAutoEdit(false);
    p.setKeyFields({"ISN"});
    // The notes and the scanned and attached documents are read for the rows
    // that show them.
    p.setBlobsOnDemand("O_REALIZ_PIET", "ISN");
    // Columns filled by the joins are read-only, since they are not in kRequestWrittenColumns.
    for (const char* joined : {"KLIENTS", "PIETEICEJS", "IZPILDITAJS"}) p.setReadOnly(joined);
    for (const char* required : {"ISKLIENT", "ISPIETEICEJS"}) p.setRequired(required);
    p.setAlignment("NUMURS", Qt::AlignRight | Qt::AlignVCenter);
    p.setDisplayFormat("DATUMS", "dd.MM.yyyy");
    p.setDisplayFormat("PLAN_DAT", "dd.MM.yyyy");
    for (const char* time : {"PLAN_LAIKS", "TODO_TIME"}) p.setEditMask(time, kTimeMask);
    setLabels(p, {{"NUMURS", "Numurs"},
                  {"ADRESE", "Adrese"},
                  {"TELEFONS", "Tālrunis"},
                  {"PERSONA", "Persona"},
                  {"LAIKS", "Laiks"},
                  {"PLAN_LAIKS", "Plānotais laiks"},
                  {"SOURCE", "Avots"},
                  {"KONT_VEIDS", "Veids"},
                  {"DETPROGNOZE", "Detaļu prognoze"}});
    p.setModifySql(util::UpdateByKeySql("O_REALIZ_PIET", kRequestWrittenColumns));
    p.setInsertSql(util::InsertSql("O_REALIZ_PIET", kRequestWrittenColumns, true));
    data::UseNewKeys(p, "O_REALIZ_PIET");
    // Only inserted requests have their NUMURS checked by GuardNewNumber against
    // SalesRequestNumbers. Edits of existing requests skip this check, and sheets have no such
    // hook.
    p.addHook(DatasetEvent::BeforePost, [](Dataset& ds) {
        if (ds.state() == data::DatasetState::Insert)
            util::GuardNewNumber(ds.database(), SalesRequestNumbers(),
                                 ds.value("NUMURS").toString());
    });
    p.setDeleteSql("delete from O_REALIZ_PIET where ISN = :OLD_ISN");
    // A saved or reread record is fetched again with the list's own SELECT, narrowed to that one
    // ISN.
    p.setRefreshSql(SalesRequestListBase() + " AND O_REALIZ_PIET.ISN = :ISN");
}

void TRealizPietData::setUpSheets() {
    Dataset& s = O_REALIZ_IZP;
    s.setSelectSql(SalesSheetListBase() + " AND O_REALIZ_IZP.ISN = 1");
    s.setAutoEdit(false);
    s.setKeyFields({"ISN"});
    s.setBlobsOnDemand("O_REALIZ_IZP", "ISN");
    for (const char* joined : {"KLIENTS", "IZPILDITAJS", "PIEZIMESSTR"}) s.setReadOnly(joined);
    // Unlike a request, a sheet requires a department, ISNODALA, and has no ISPIETEICEJS
    // requirement.
    for (const char* required : {"ISKLIENT", "ISNODALA"}) s.setRequired(required);
    s.setAlignment("NUMURS", Qt::AlignRight | Qt::AlignVCenter);
    for (const char* date : {"DATUMS", "PED_DATUMS", "NEXT_ACT_DATE"})
        s.setDisplayFormat(date, "dd.MM.yyyy");
    for (const char* time : {"LAIKS_NO", "LAIKS_LIDZ", "NEXT_ACT_TIME"})
        s.setEditMask(time, kTimeMask);
    setLabels(s, {{"KM", "Kilometri"},
                  {"KONT_PERSONA", "Kontaktpersona"},
                  {"KONT_TALR", "Tālrunis"},
                  {"KONT_VEIDS", "Kontakta veids"},
                  {"NEXT_ACTION", "Nākošā darbība"},
                  {"PED_PERSONA", "Pēdējā kontakta persona"}});
    s.setModifySql(util::UpdateByKeySql("O_REALIZ_IZP", kSheetWrittenColumns));
    s.setInsertSql(util::InsertSql("O_REALIZ_IZP", kSheetWrittenColumns, true));
    data::UseNewKeys(s, "O_REALIZ_IZP");
    s.setDeleteSql("delete from O_REALIZ_IZP where ISN = :OLD_ISN");
    s.setRefreshSql(SalesSheetListBase() + " AND O_REALIZ_IZP.ISN = :ISN");
}

void TRealizPietData::setUpLines() {
    Dataset& r = O_DETALAS_PIET;
    // Request lines also read the sheet and service links (ISRIZP, ISSN, ISSIZP and the others),
    // which sheet lines do not select. Both read the same O_DETALAS table, with the product name
    // joined from N_KLPREC.
    r.setSelectSql(
        "select O_DETALAS.ISN, O_DETALAS.TEXT, O_DETALAS.ISRPIET, O_DETALAS.ISPRECE, "
        "N_KLPREC.GNOS PRECE, O_DETALAS.CENA, O_DETALAS.SKAITS, O_DETALAS.IZCELT, "
        "O_DETALAS.ISRIZP, O_DETALAS.ISSN, O_DETALAS.ISSIZP, O_DETALAS.ISSPIET, "
        "O_DETALAS.ISSIZP_REMONTS from O_DETALAS left outer join N_KLPREC on "
        "(O_DETALAS.ISPRECE = N_KLPREC.ISN) where O_DETALAS.ISRPIET = :ISN order by O_DETALAS.ISN");
    // :ISN is taken from the current request, so the lines follow its current row. They are
    // ordered by line ISN, which is their creation order when keys increase.
    r.setMaster(&O_REALIZ_PIET, {"ISN"});

    Dataset& s = O_DETALAS_IZP;
    s.setSelectSql(
        "select O_DETALAS.ISN, O_DETALAS.TEXT, O_DETALAS.ISRIZP, O_DETALAS.ISPRECE, "
        "N_KLPREC.GNOS PRECE, O_DETALAS.CENA, O_DETALAS.SKAITS, O_DETALAS.IZCELT "
        "from O_DETALAS left outer join N_KLPREC on (O_DETALAS.ISPRECE = N_KLPREC.ISN) "
        "where O_DETALAS.ISRIZP = :ISN order by O_DETALAS.ISN");
    s.setMaster(&O_REALIZ_IZP, {"ISN"});
    // The same key, auto-edit and price format apply to both line datasets.
    for (Dataset* lines : {&r, &s}) {
        lines->setKeyFields({"ISN"});
        lines->setAutoEdit(false);
        lines->setDisplayFormat("CENA", "#0.00");
    }
}

void TRealizPietData::setUpLookups() {
    // Only clients marked PIRCEJS = 'T' are listed, sorted with the Latvian order of
    // db::LatvianOrder.
    N_KLIENT.setSelectSql(
        "SELECT ISN, GNOS, IDKODS, ADRESE, LIGNO, LIGLIDZ, UZTURLIGNO, UZTURLIGLIDZ, APKLIGNO, "
        "APKLIGLIDZ, TELEFONS, ATLAUTIEAGENTI FROM N_KLIENT WHERE PIRCEJS = 'T' ORDER BY " +
        db::LatvianOrder("GNOS"));
    N_KLIENT.setBlobsOnDemand("N_KLIENT", "ISN");
    // The three agent datasets run the same query but stay separate datasets.
    for (Dataset* agents : {&N_AGENTS, &N_AGENTS_IZPILD, &N_AGENTS_REALIZ_IZP})
        agents->setSelectSql("SELECT ISN, GNOS FROM N_AGENTS ORDER BY " + db::LatvianOrder("GNOS"));
    N_DEPART.setSelectSql("SELECT ISN, GNOS FROM N_DEPART ORDER BY " + db::LatvianOrder("GNOS"));
    for (Dataset* list : {&N_KLIENT, &N_AGENTS, &N_AGENTS_IZPILD, &N_AGENTS_REALIZ_IZP, &N_DEPART}) {
        list->setKeyFields({"ISN"});
        list->setAutoEdit(false);
    }
}

// Opens only the lookups that are closed, so it can be called on every showing without rereading
// them.
void TRealizPietData::OpenLookups() {
    for (Dataset* list : {&N_KLIENT, &N_AGENTS, &N_AGENTS_IZPILD, &N_AGENTS_REALIZ_IZP, &N_DEPART})
        if (!list->isOpen()) list->open();
}

// Unlike OpenLookups, this rereads every lookup even if it is already open.
void TRealizPietData::ReopenLookups() {
    for (Dataset* list : {&N_KLIENT, &N_AGENTS, &N_AGENTS_IZPILD, &N_AGENTS_REALIZ_IZP, &N_DEPART})
        list->reopen();
}

// Compares objectName ignoring case and returns the first dataset that matches, or nullptr when
// none does.
Dataset* TRealizPietData::dataset(const QString& name) {
    for (Dataset* ds : datasets())
        if (ds->objectName().compare(name, Qt::CaseInsensitive) == 0) return ds;
    return nullptr;
}

// All nine datasets are returned, with the lists first, then the lines, then the lookups.
std::vector<Dataset*> TRealizPietData::datasets() {
    return {&O_REALIZ_PIET, &O_REALIZ_IZP,        &O_DETALAS_PIET,      &O_DETALAS_IZP, &N_KLIENT,
            &N_AGENTS,      &N_AGENTS_IZPILD, &N_AGENTS_REALIZ_IZP, &N_DEPART};
}

}  // namespace dx::sales
