/*
 * Sets up the service data module: the SQL texts of the request and execution sheet lists, and the
 * datasets the service window reads and edits. The constructor builds ten datasets on one
 * connection, each named after its table. It then configures them in three passes: requests with
 * their devices, sheets with their parts and repaired devices, and the choice lists. Details
 * follow their master through setMaster, and the cancel hook on the requests re-attaches the
 * device list. OpenForWindow opens the datasets the window needs at creation, and dataset() finds
 * one by its own name or by its data source's name.
 */
#include "service/TServisaPietDati.h"

#include <QHash>
#include <QSet>

#include "core/TData.h"
#include "data/NewKeys.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "service/logic/RequestEditing.h"
#include "util/SqlText.h"

namespace dx::service {

using data::Dataset;
using data::DatasetEvent;
using db::FieldType;

// The list's table is the outer stream of left joins, so the server reads it
// first and can walk the index of the list's order; with inner joins it may
// start from a small named table and then sort the whole list. The
// conditions on the joined keys keep to the rows an inner join gives.
//
// IZP_DATUMS, IZP_LAIKS_NO and IZP_LAIKS_LIDZ are the date and times of the
// request's newest execution sheet not marked unfinished: the row that
// "ORDER BY DATUMS DESC" puts first among its sheets (equal dates settled by
// the larger key), when that row's key is above 0. The server finds it for
// each row it returns, walking the descending index on the sheet's parent,
// date and key, so the list reads them in the same fetch as its own columns.
namespace {

// The subquery's leading order keys are fixed by its WHERE, so the order is in effect DATUMS DESC,
// ISN DESC. A NAV_IZPILD that is NULL counts as not marked unfinished. When the chosen sheet's ISN
// is 0 or below, the join finds no row and the IZP_ columns stay NULL.
const QString kPietFrom = QStringLiteral(
    "FROM O_SERVIS_PIET "
    "LEFT JOIN N_KLIENT ON N_KLIENT.ISN = O_SERVIS_PIET.ISKLIENT "
    "LEFT JOIN N_AGENTS ON N_AGENTS.ISN = O_SERVIS_PIET.ISIZPILDITAJS "
    "LEFT JOIN O_SERVIS_IZP IZP ON IZP.ISN > 0 AND IZP.ISN = ("
    "SELECT FIRST 1 S.ISN FROM O_SERVIS_IZP S "
    "WHERE S.ISPARENT = O_SERVIS_PIET.ISN AND S.ISPARENT_FLAG = 'SP' "
    "AND (S.NAV_IZPILD <> 1 OR S.NAV_IZPILD IS NULL) "
    "ORDER BY S.ISPARENT DESC, S.ISPARENT_FLAG DESC, S.DATUMS DESC, S.ISN DESC) "
    "WHERE N_KLIENT.ISN IS NOT NULL AND N_AGENTS.ISN IS NOT NULL");

// A sheet is listed only when all three joined rows exist: client, agent and kind.
const QString kIzpFrom = QStringLiteral(
    "FROM O_SERVIS_IZP "
    "LEFT JOIN N_KLIENT ON N_KLIENT.ISN = O_SERVIS_IZP.ISKLIENT "
    "LEFT JOIN N_AGENTS ON N_AGENTS.ISN = O_SERVIS_IZP.ISAGENTS "
    "LEFT JOIN N_VEIDI ON N_VEIDI.ISN = O_SERVIS_IZP.DATU_VEIDS "
    "WHERE N_KLIENT.ISN IS NOT NULL AND N_AGENTS.ISN IS NOT NULL AND N_VEIDI.ISN IS NOT NULL");

}  // namespace

// Every column of the request plus the joined names. The refresh SQL uses it, so a refreshed row
// also carries IZP_LAIKS_LIDZ, which the list text does not read.
const QString kPietBaseSql = QStringLiteral(
    "SELECT O_SERVIS_PIET.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS IZPILDITAJS, "
    "IZP.DATUMS IZP_DATUMS, IZP.TIME_START IZP_LAIKS_NO, IZP.TIME_END IZP_LAIKS_LIDZ ") + kPietFrom;

// The list reads the newest sheet's date and start time but not its end time.
const QString kPietListSql = QStringLiteral(
    "SELECT O_SERVIS_PIET.ISN, O_SERVIS_PIET.NUMURS, O_SERVIS_PIET.DATUMS, O_SERVIS_PIET.LAIKS, "
    "N_KLIENT.GNOS KLIENTS, O_SERVIS_PIET.PLAN_DAT, O_SERVIS_PIET.PLAN_LAIKS, "
    "N_AGENTS.GNOS IZPILDITAJS, IZP.DATUMS IZP_DATUMS, IZP.TIME_START IZP_LAIKS_NO, "
    "O_SERVIS_PIET.APST_DATUMS ") + kPietFrom;

const QString kIzpBaseSql = QStringLiteral(
    "SELECT O_SERVIS_IZP.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS AGENTS, N_VEIDI.GNOS LapasVeids ") +
    kIzpFrom;

// The joined kind name comes back as LapasVeids, the name the field order uses.
const QString kIzpListSql = QStringLiteral(
    "SELECT O_SERVIS_IZP.ISN, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS AGENTS, O_SERVIS_IZP.DATUMS, "
    "O_SERVIS_IZP.TIME_START, O_SERVIS_IZP.TIME_END, O_SERVIS_IZP.PASUT_NR, O_SERVIS_IZP.PASUT_DAT, "
    "O_SERVIS_IZP.PASUT_PUNKTS, N_VEIDI.GNOS LapasVeids ") + kIzpFrom;

// clang-format off
const QStringList kPietWrittenColumns = {
    "ADRESE",        "AIZSUT_DATUMS",      "VESKO",              "APST",
    "APST_DATUMS",   "APST_PERSONA",       "ATT_FILE",           "DATUMS",
    "DETPROGNOZE",   "BRUDIN",             "TALMOR",             "INF_DATUMS",
    "INF_PERSONA",   "ISIZPILDITAJS",      "ISKLIENT",           "ISNODALA",
    "ISPARENT",      "ISPARENT_FLAG",      "ISPIETEICEJS",       "KONS_VEIDS",
    "DORVINEX",      "LAIKS",              "NEP_INSTAL",         "NEP_UPGR",
    "NOR_STATUS",    "NUMURS",             "OBLIG_KONT",         "PAP_APRIK",
    "PERSONA",       "PIEV_DOK",           "PIEZIMES",           "PLAN_DAT",
    "PLAN_DAT_LAST", "PLAN_DAT_NEXT",      "PLAN_ILGUMS",        "PLAN_ILGUMS_1_TEXT",
    "PLAN_ILGUMS_2_TEXT", "PLAN_ILGUMS_3_TEXT", "PLAN_ILGUMS_TEXT", "PLAN_LAIKS",
    "PLAN_LAIKS_LAST", "PLAN_LAIKS_NEXT",  "PLANDATCHANGED",     "KASVIO",
    "GREVO",         "PRIOR",              "PUNKTS_1",           "PUNKTS_2",
    "PUNKTS_3",      "SCANNED",            "STATUSS",            "TELEFONS",
    "TODO_DATE",     "TODO_TIME",
};

// Unlike the request list, ISN is written here, because the insert statement does not return a
// key.
const QStringList kIzpWrittenColumns = {
    "ADRESE",          "DATU_VEIDS",      "DATUMS",          "ISAGENTS",        "ISKLIENT",
    "ISN",             "ISNODALA",        "ISPARENT",        "ISPARENT_FLAG",   "IZMVESKO",
    "IZMBRUDIN",       "IZMTALMOR",       "IZMDORVINEX",     "IZMKASVIO",       "IZMGREVO",
    "KM",              "LIG_VEIDS",       "MARS_LAPAS_NUM",  "NAV_IZPILD",      "NEATB_JAUT",
    "NOR_STATUS",      "PARB_D1",         "PARB_D2",         "PARB_OK1",        "PARB_OK2",
    "PARB_TEXT1",      "PARB_TEXT2",      "PASUT_DAT",       "PASUT_NR",        "PASUT_PUNKTS",
    "PERSONA",         "PIEZIMES",        "REK_DARBS",       "REK_TRANSP",      "SKAITITAJS",
    "TELEFONS",        "TIME_END",        "TIME_END_CELA",   "TIME_END_CELA_VIRS", "TIME_END_VIRS",
    "TIME_START",      "TIME_START_CELA", "TIME_START_CELA_VIRS", "TIME_START_VIRS", "TRANS_PROC",
};
// clang-format on

namespace {

// The edit mask shared by the time fields of both datasets.
const QString kTimeMask = QStringLiteral("!90:00;1;_");
// The date mask shared by APST_DATUMS and the sheet's DATUMS.
const QString kDateMask = QStringLiteral("!90/90/0099;1;_");

// The data sources of the window and the dataset each one shows.
const QHash<QString, QString> kSources = {
    {"O_SERVIS_PIET_DS", "O_SERVIS_PIET"}, {"N_VEIDI_DS", "N_VEIDI"},
    {"O_DETALAS_DS", "O_DETALAS"},         {"O_SERVIS_IZP_DS", "O_SERVIS_IZP"},
    {"N_AGENTS_DS", "N_AGENTS"},           {"N_KLIENT_DS", "N_KLIENT"},
    {"N_DEPART_DS", "N_DEPART"},           {"O_DET_IZP_DS", "O_DET_IZP"},
    {"O_DET_IZP_REM_DS", "O_DET_REM_IZP"},
};

// The helpers below apply one setting to each named field in turn.
void setRequired(Dataset& ds, const QStringList& fields) {
    for (const QString& f : fields) ds.setRequired(f);
}

/// The captions the fields' controls carry, so that a message about a value
/// names the field as the user sees it.
void setLabels(Dataset& ds, std::initializer_list<std::pair<const char*, const char*>> labels) {
    for (const auto& [field, label] : labels) ds.setDisplayLabel(field, QString::fromUtf8(label));
}

void setEditMask(Dataset& ds, const QStringList& fields, const QString& mask) {
    for (const QString& f : fields) ds.setEditMask(f, mask);
}

}  // namespace

// Members are built in declaration order, so every dataset exists before the set-up passes link
// details to their masters.
TServisaPietDati::TServisaPietDati(db::Database& db)
    : O_SERVIS_PIET(db, "O_SERVIS_PIET"),
      N_VEIDI(db, "N_VEIDI"),
      O_DETALAS(db, "O_DETALAS"),
      O_SERVIS_IZP(db, "O_SERVIS_IZP"),
      N_AGENTS(db, "N_AGENTS"),
      N_KLIENT(db, "N_KLIENT"),
      N_DEPART(db, "N_DEPART"),
      O_DET_IZP(db, "O_DET_IZP"),
      O_DET_REM_IZP(db, "O_DET_REM_IZP"),
      N_VEIDI_PIET(db, "N_VEIDI_PIET") {
    setUpRequests();
    setUpSheets();
    setUpLists();
}

TServisaPietDati::~TServisaPietDati() = default;

// Until a list refresh replaces the select text, opening reads only the row whose key is 1, not
// the whole table.
void TServisaPietDati::setUpRequests() {
    Dataset& p = O_SERVIS_PIET;
    p.setSelectSql(kPietListSql + " AND O_SERVIS_PIET.ISN=1");
    p.setNarrowRows(true);
    p.setAutoEdit(false);
    p.setKeyFields({"ISN"});
    // The problem text and the scanned and attached documents are read for
    // the rows that show them, not for every row of the list.
    p.setBlobsOnDemand("O_SERVIS_PIET", "ISN");
    // clang-format off
    p.setFieldOrder({
        "ISN", "ISKLIENT", "ISPIETEICEJS", "ISIZPILDITAJS", "NUMURS", "KONS_VEIDS", "ADRESE", "TELEFONS",
        "PERSONA", "DATUMS", "LAIKS", "ISPARENT", "ISPARENT_FLAG", "PLAN_DAT", "PLAN_LAIKS", "OBLIG_KONT",
        "INF_PERSONA", "INF_DATUMS", "PLAN_ILGUMS", "DETPROGNOZE", "TODO_DATE", "TODO_TIME", "ISNODALA",
        "Izp_datums", "izp_laiks_no", "izp_laiks_lidz", "KLIENTS", "IZPILDITAJS", "PAP_APRIK", "SCANNED",
        "PIEV_DOK", "NOR_STATUS", "STATUSS", "APST", "APST_PERSONA", "APST_DATUMS", "AIZSUT_DATUMS", "GREVO",
        "TALMOR", "VESKO", "BRUDIN", "DORVINEX", "KASVIO", "NEP_UPGR", "NEP_INSTAL", "PUNKTS_1", "PUNKTS_2",
        "PUNKTS_3", "PLAN_ILGUMS_1_TEXT", "PLAN_ILGUMS_2_TEXT", "PLAN_ILGUMS_3_TEXT", "PLAN_DAT_NEXT",
        "PLAN_LAIKS_NEXT", "PLANDATCHANGED", "PLAN_DAT_LAST", "PLAN_LAIKS_LAST", "PLAN_ILGUMS_TEXT", "PRIOR",
        "ATT_FILE", "PIEZIMES",
    });
    // clang-format on
    // Columns of the table this module does not use stay readable but hidden.
    p.setVisible("PIEZIME", false);
    // A request can't be posted without a client and a requester.
    setRequired(p, {"ISKLIENT", "ISPIETEICEJS"});
    setLabels(p, {{"ADRESE", "Adrese"},
                  {"TELEFONS", "Tālrunis"},
                  {"PERSONA", "Kontaktpersona"},
                  {"APST_PERSONA", "Vārds, Uzvārds"},
                  {"INF_PERSONA", "Informēts (personas)"},
                  {"PUNKTS_1", "1."},
                  {"PUNKTS_2", "2."},
                  {"PUNKTS_3", "3."}});
    // These come from joined tables and are absent from kPietWrittenColumns, so edits to them
    // could not be saved.
    for (const char* joined :
         {"KLIENTS", "IZPILDITAJS", "Izp_datums", "izp_laiks_no", "izp_laiks_lidz"})
        p.setReadOnly(joined);
    p.setAlignment("NUMURS", Qt::AlignRight | Qt::AlignVCenter);
    setEditMask(p,
                {"LAIKS", "PLAN_LAIKS", "PLAN_ILGUMS_1_TEXT", "PLAN_ILGUMS_2_TEXT",
                 "PLAN_ILGUMS_3_TEXT", "PLAN_LAIKS_NEXT"},
                kTimeMask);
    // INF_DATUMS uses its own mask text instead of kDateMask.
    p.setEditMask("INF_DATUMS", "!99/99/0099;1;_");
    p.setEditMask("APST_DATUMS", kDateMask);

    // Only the columns in kPietWrittenColumns are written. Joined names and hidden columns such as
    // PIEZIME are never posted.
    p.setModifySql(util::UpdateByKeySql("O_SERVIS_PIET", kPietWrittenColumns));
    // The key is the one the database gave, read back in the same statement.
    p.setInsertSql(util::InsertSql("O_SERVIS_PIET", kPietWrittenColumns, true));
    data::UseNewKeys(p, "O_SERVIS_PIET");
    // Only an inserted row has its NUMURS passed to util::GuardNewNumber with the request
    // numbering. An edited request posts its number unchecked.
    p.addHook(DatasetEvent::BeforePost, [](Dataset& ds) {
        if (ds.state() == data::DatasetState::Insert)
            util::GuardNewNumber(ds.database(), ServiceRequestNumbers(),
                                 ds.value("NUMURS").toString());
    });
    // OLD_ISN is the key the row had before editing, so the delete reaches the stored row.
    p.setDeleteSql("delete from O_SERVIS_PIET where ISN = :OLD_ISN");
    // After a post, the row is read again through the full base text, by its key.
    p.setRefreshSql(kPietBaseSql + " AND O_SERVIS_PIET.ISN = :ISN");
    // The hook captures this, which is safe because the dataset is a member of the same module.
    p.addHook(DatasetEvent::AfterCancel, [this](Dataset& ds) { O_SERVIS_PIETAfterCancel(ds); });

    // The devices of the current request. The inner join drops a device whose goods row is
    // missing. The left join keeps a device with no serial number row, whose O_SN columns are then
    // NULL.
    Dataset& d = O_DETALAS;
    d.setSelectSql(
        "SELECT O_DETALAS.ISN, N_KLPREC.GNOS PRECE, O_SN.IEN_SN, O_SN.lig_tips, O_SN.lig_term, "
        "O_SN.LIG_SUM "
        "FROM O_DETALAS JOIN N_KLPREC ON (O_DETALAS.ISPRECE = N_KLPREC.ISN) "
        "LEFT JOIN O_SN ON (O_DETALAS.ISSN = O_SN.ISN) WHERE O_DETALAS.ISSPIET=:ISN");
    d.setFieldOrder({"PRECE", "IEN_SN", "LIG_TERM", "LIG_SUM", "ISN", "LIG_TIPS"});
    setRequired(d, {"PRECE", "ISN"});
    d.setDisplayFormat("LIG_SUM", "#0.00");
    d.setKeyFields({"ISN"});
    // :ISN in the select is bound from the request's ISN, so the device list follows the current
    // request.
    d.setMaster(&O_SERVIS_PIET, {"ISN"});
}

void TServisaPietDati::setUpSheets() {
    Dataset& s = O_SERVIS_IZP;
    // As with requests, the initial text reads only the row with key 1 until a list refresh
    // replaces it.
    s.setSelectSql(kIzpListSql + " AND O_SERVIS_IZP.ISN=1");
    s.setNarrowRows(true);
    s.setKeyFields({"ISN"});
    s.setBlobsOnDemand("O_SERVIS_IZP", "ISN");
    // clang-format off
    s.setFieldOrder({
        "ISN", "ISKLIENT", "ISAGENTS", "DATUMS", "TIME_START", "TIME_END", "TIME_START_CELA", "TIME_END_CELA",
        "TIME_START_VIRS", "TIME_END_VIRS", "TIME_START_CELA_VIRS", "TIME_END_CELA_VIRS", "PASUT_DAT", "PASUT_NR",
        "PASUT_PUNKTS", "DATU_VEIDS", "REK_DARBS", "REK_TRANSP", "TRANS_PROC", "NAV_IZPILD", "ISPARENT",
        "ISPARENT_FLAG", "PARB_D1", "PARB_D2", "PARB_OK1", "PARB_OK2", "PARB_TEXT1", "PARB_TEXT2", "NEATB_JAUT",
        "ISNODALA", "KLIENTS", "AGENTS", "KM", "LIG_VEIDS", "ADRESE", "IR_VEIDOTS_PAS", "IR_VEIDOTS_IZR",
        "NOR_STATUS", "MARS_LAPAS_NUM", "IZMGREVO", "IZMTALMOR", "IZMVESKO", "IZMBRUDIN", "IZMDORVINEX",
        "PIEZIMES", "LapasVeids", "TELEFONS", "PERSONA", "IZMKASVIO", "SKAITITAJS",
    });
    // clang-format on
    setRequired(s, {"ISKLIENT", "ISAGENTS"});
    setLabels(s, {{"KM", "Kilometri"},
                  {"ADRESE", "Klienta adrese"},
                  {"TELEFONS", "Tālrunis"},
                  {"PERSONA", "Persona"},
                  {"LIG_VEIDS", "Lig. veids"},
                  {"SKAITITAJS", "Skaititaja rad"},
                  {"PASUT_NR", "Numurs"},
                  {"PASUT_PUNKTS", "Punkts"},
                  {"MARS_LAPAS_NUM", "Maršruta lapas numurs"},
                  {"PARB_TEXT1", "Pārbaudes persona"}});
    // DATUMS is shown with day, month and four-digit year, separated by dots.
    s.setDisplayFormat("DATUMS", "dd.MM.yyyy");
    s.setEditMask("DATUMS", kDateMask);
    setEditMask(s,
                {"TIME_START", "TIME_END", "TIME_START_CELA", "TIME_END_CELA", "TIME_START_VIRS",
                 "TIME_END_VIRS", "TIME_START_CELA_VIRS", "TIME_END_CELA_VIRS"},
                kTimeMask);
    s.setModifySql(util::UpdateByKeySql("O_SERVIS_IZP", kIzpWrittenColumns));
    // The false flag means no key is read back. The sheet's ISN has to be set before the insert,
    // which is why ISN is among the written columns.
    s.setInsertSql(util::InsertSql("O_SERVIS_IZP", kIzpWrittenColumns, false));
    // The program chooses the sheets' keys (day marks and the others'
    // MAX(ISN)+1 keys included, db::NewKey).
    data::UseNewKeys(s, "O_SERVIS_IZP", "ISN");
    s.setDeleteSql("delete from O_SERVIS_IZP where ISN = :OLD_ISN");
    s.setRefreshSql(kIzpBaseSql + " AND O_SERVIS_IZP.ISN = :ISN");

    // The parts used on a sheet are O_DETALAS rows linked through ISSIZP. A part whose goods row
    // is missing is not shown.
    Dataset& parts = O_DET_IZP;
    parts.setSelectSql(
        "SELECT O_DETALAS.ISN, N_KLPREC.GNOS PRECE, O_DETALAS.CENA, O_DETALAS.SKAITS, "
        "O_DETALAS.ISPRECE "
        "FROM O_DETALAS JOIN N_KLPREC ON (O_DETALAS.ISPRECE = N_KLPREC.ISN) WHERE "
        "O_DETALAS.ISSIZP=:ISN");
    setRequired(parts, {"ISN", "PRECE"});
    parts.setDisplayFormat("CENA", "#0.00");
    parts.setDisplayFormat("SKAITS", "#0");
    parts.setKeyFields({"ISN"});
    parts.setMaster(&O_SERVIS_IZP, {"ISN"});

    // All three joins are inner here. A repaired device with no O_SN row is not listed, unlike in
    // O_DETALAS, where the serial number table is left-joined.
    Dataset& repaired = O_DET_REM_IZP;
    repaired.setSelectSql(
        "SELECT O_DETALAS.ISN, N_KLPREC.GNOS PRECE, O_SN.IEN_SN, O_DETALAS.ISPRECE "
        "FROM O_DETALAS, N_KLPREC, O_SN WHERE O_DETALAS.ISPRECE = N_KLPREC.ISN "
        "AND O_SN.ISN = O_DETALAS.ISSN AND O_DETALAS.ISSIZP_REMONTS=:ISN");
    setRequired(repaired, {"ISN", "PRECE"});
    repaired.setKeyFields({"ISN"});
    repaired.setMaster(&O_SERVIS_IZP, {"ISN"});
}

// The choice lists are ordered by name through db::LatvianOrder.
void TServisaPietDati::setUpLists() {
    N_VEIDI.setSelectSql("select ISN, GNOS from n_veidi order by " + db::LatvianOrder("gnos"));
    N_VEIDI.setRequired("ISN");
    // Kinds with ISN 0, 1 and 2 are left out, so a request can't be given a day-mark kind.
    // Example: ISN 3 is offered, ISN 2 is not.
    N_VEIDI_PIET.setSelectSql("select ISN, GNOS from n_veidi where ISN > 2 order by " +
                              db::LatvianOrder("gnos"));
    N_VEIDI_PIET.setRequired("ISN");

    N_AGENTS.setSelectSql("SELECT ISN, GNOS, ISNODALA FROM N_AGENTS ORDER BY " +
                          db::LatvianOrder("GNOS"));
    setRequired(N_AGENTS, {"ISN", "GNOS"});

    // Only clients with PIRCEJS = 'T' can be chosen. ATLAUTIEAGENTI is selected twice, which gives
    // rise to the hidden ATLAUTIEAGENTI_1 field.
    N_KLIENT.setSelectSql(
        "SELECT isn, gnos, idkods, adrese, ligno, liglidz, uzturligno, uzturliglidz, apkligno, "
        "apkliglidz, "
        "telefons, atlautieagenti, ATLAUTIEAGENTI FROM N_KLIENT WHERE PIRCEJS = 'T' ORDER BY " +
        db::LatvianOrder("GNOS"));
    // The field order names ATLAUTIEAGENTI once, the copy the grid shows.
    N_KLIENT.setFieldOrder({"ISN", "GNOS", "ADRESE", "TELEFONS", "IDKODS", "LIGNO", "LIGLIDZ",
                            "UZTURLIGNO", "UZTURLIGLIDZ", "APKLIGNO", "APKLIGLIDZ",
                            "ATLAUTIEAGENTI"});
    // The list names the allowed agents twice; the second copy gets a suffix.
    N_KLIENT.setVisible("ATLAUTIEAGENTI_1", false);
    // The clients' blob columns are read only when a row's value is used, not with the whole list.
    N_KLIENT.setBlobsOnDemand("N_KLIENT", "ISN");
    setRequired(N_KLIENT, {"ISN", "GNOS"});

    N_DEPART.setSelectSql("SELECT ISN, GNOS FROM N_DEPART ORDER BY " + db::LatvianOrder("GNOS"));
    setRequired(N_DEPART, {"ISN", "GNOS"});

    // Every choice list is keyed on ISN, the value a lookup box stores.
    for (Dataset* list : {&N_VEIDI, &N_VEIDI_PIET, &N_AGENTS, &N_KLIENT, &N_DEPART})
        list->setKeyFields({"ISN"});
}

// O_DETALAS and O_SERVIS_IZP are not opened here. The list refreshes open them.
void TServisaPietDati::OpenForWindow() {
    for (Dataset* ds :
         {&O_SERVIS_PIET, &O_DET_REM_IZP, &O_DET_IZP, &N_VEIDI, &N_VEIDI_PIET, &N_AGENTS,
          &N_KLIENT, &N_DEPART})
        ds->open();
}

// The name is upper-cased and first looked up as a data source, then used as a dataset name. For
// example, "o_det_izp_rem_ds" becomes "O_DET_REM_IZP", and "n_agents" stays "N_AGENTS". A name
// that matches no dataset's objectName gives nullptr.
Dataset* TServisaPietDati::dataset(const QString& name) {
    const QString wanted = kSources.value(name.toUpper(), name.toUpper());
    for (Dataset* ds : datasets())
        if (ds->objectName() == wanted) return ds;
    return nullptr;
}

// Ten datasets, in the same order as the member declarations.
std::vector<Dataset*> TServisaPietDati::datasets() {
    return {&O_SERVIS_PIET, &N_VEIDI,  &O_DETALAS, &O_SERVIS_IZP, &N_AGENTS,
            &N_KLIENT,      &N_DEPART, &O_DET_IZP, &O_DET_REM_IZP, &N_VEIDI_PIET};
}

// Runs after any cancel on the requests, not just a cancelled insert. The device list is
// reattached and read again either way.
void TServisaPietDati::O_SERVIS_PIETAfterCancel(Dataset&) {
    // Starting a new request detaches the device list; it shows the current
    // request's devices again.
    O_DETALAS.attachMaster();
    O_DETALAS.reopen();
}

}  // namespace dx::service
