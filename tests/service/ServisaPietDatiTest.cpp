// The service data module on a real database with the program's schema.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "service/TServisaPietDati.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

using dx::data::Dataset;
using dx::data::DatasetState;
using dx::db::Statement;
using dx::service::TServisaPietDati;

namespace {

// Tests TServisaPietDati on a TestDatabase. SetUp inserts clients, agents, kinds, products, a
// serial item, four requests, five sheets and six device rows, commits them, and builds a module
// on the connection. openRequests and openSheets open the list SQL with a tail, as the list
// refresh does, and column and texts read one field down a dataset's rows. padded right-justifies
// a number to 15 characters, the form of the stored NUMURS values. The tests cover dataset names
// and fields, the newest-finished-sheet columns, which columns an edit writes, key assignment, and
// detail lists following their masters.
QString padded(int number) { return QString::number(number).rightJustified(15, ' '); }

class ServisaPietDatiTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        for (const char* sql : {
                 "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, LIGLIDZ, ATLAUTIEAGENTI) "
                 "VALUES (2, 'Beta SIA', 'T', '31.12.2024', '2,3')",
                 "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (3, 'Alfa AS', 'T')",
                 "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (4, 'Piegādātājs', 'F')",
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Jānis')",
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Anna')",
                 "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
                 "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (10, 'Remonts')",
                 "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (11, 'Konsultācija pa telefonu')",
                 "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (1, 'Printeris')",
                 "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (2, 'Kase')",
                 "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, LIG_TIPS, LIG_TERM, LIG_SUM) "
                 "VALUES (1, 1, 'SN-001', 'Apkalpes', '30.06.2025', 120.5)",
                 // Requests: 101 and 103 are complete; 102 has no executor.
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, KONS_VEIDS, "
                 "DATUMS, PIEZIMES, PIEZIME) VALUES (101, '            101', 2, 2, 3, 10, '01.03.2024', "
                 "'Neiet printeris', 'vecā piezīme')",
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, KONS_VEIDS) "
                 "VALUES (102, '            102', 2, 2, NULL, 10)",
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, KONS_VEIDS) "
                 "VALUES (103, '            103', 3, 3, 2, 11)",
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, KONS_VEIDS) "
                 "VALUES (104, '            104', 3, 3, 2, 11)",
                 // Sheets of 101: the newer one is marked not finished.
                 "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS, "
                 "TIME_START, TIME_END, NAV_IZPILD) VALUES (201, 101, 'SP', 3, 2, '01.03.2024', 10, "
                 "'09:00', '10:30', 0)",
                 "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS, "
                 "TIME_START, TIME_END, NAV_IZPILD) VALUES (202, 101, 'SP', 3, 2, '05.03.2024', 10, "
                 "'11:00', '12:00', 1)",
                 // 103: one sheet with NAV_IZPILD empty; one of a sales request with the same parent key.
                 "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS, "
                 "TIME_START, TIME_END) VALUES (203, 103, 'SP', 2, 3, '02.02.2024', 11, '08:00', '08:20')",
                 "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS, "
                 "TIME_START, TIME_END) VALUES (204, 103, 'RP', 2, 3, '09.02.2024', 11, '13:00', '14:00')",
                 // A sheet without a kind (and without a request).
                 "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, ISKLIENT, DATUMS) VALUES (205, 3, 2, '06.03.2024')",
                 // Devices of 101 (one with a serial item) and of 103.
                 "INSERT INTO O_DETALAS (ISN, ISSPIET, ISPRECE, ISSN) VALUES (301, 101, 1, 1)",
                 "INSERT INTO O_DETALAS (ISN, ISSPIET, ISPRECE) VALUES (302, 101, 2)",
                 "INSERT INTO O_DETALAS (ISN, ISSPIET, ISPRECE) VALUES (303, 103, 2)",
                 // Parts used and devices repaired on sheet 201.
                 "INSERT INTO O_DETALAS (ISN, ISSIZP, ISPRECE, CENA, SKAITS) VALUES (304, 201, 2, 12.5, 3)",
                 "INSERT INTO O_DETALAS (ISN, ISSIZP_REMONTS, ISPRECE, ISSN) VALUES (305, 201, 1, 1)",
                 "INSERT INTO O_DETALAS (ISN, ISSIZP_REMONTS, ISPRECE) VALUES (306, 201, 2)",
             })
            run(sql);
        // The committed rows are visible to the second connections that the key tests open through
        // file.connect().
        db->defaultTransaction().commitRetaining();
        dm = std::make_unique<TServisaPietDati>(*db);
    }

    void run(const QString& sql) { Statement(*db, sql).execute(); }
    QVariant scalar(const QString& sql) { return Statement(*db, sql).scalar(); }

    // Opens the request list as the list refresh does: base text, filter, order.
    void openRequests(const QString& tail = " ORDER BY O_SERVIS_PIET.ISN") {
        // tail is appended as is, so it can add an AND condition before its ORDER BY, as the
        // paging test does. The default tail orders by key so row positions stay fixed.
        dm->O_SERVIS_PIET.setSelectSql(dx::service::kPietListSql + tail);
        dm->O_SERVIS_PIET.open();
    }
    void openSheets(const QString& tail = " ORDER BY O_SERVIS_IZP.ISN") {
        dm->O_SERVIS_IZP.setSelectSql(dx::service::kIzpListSql + tail);
        dm->O_SERVIS_IZP.open();
    }
    static QList<int> column(Dataset& ds, const QString& field) {
        QList<int> values;
        // column fetches every row first. texts reads only the rows already fetched, which is
        // enough for the small detail lists.
        ds.fetchAll();
        for (int r = 0; r < ds.rowCount(); ++r) values << ds.value(r, field).toInt();
        return values;
    }
    static QStringList texts(Dataset& ds, const QString& field) {
        QStringList values;
        for (int r = 0; r < ds.rowCount(); ++r) values << ds.value(r, field).toString();
        return values;
    }

    dx::test::TestDatabase file;
    std::unique_ptr<dx::db::Database> db;
    std::unique_ptr<TServisaPietDati> dm;
};

}  // namespace

TEST_F(ServisaPietDatiTest, TheDatasetsInOrderWithTheirFieldsAndSources) {
    QStringList names;
    for (Dataset* ds : dm->datasets()) names << ds->objectName();
    EXPECT_EQ(names, QStringList({"O_SERVIS_PIET", "N_VEIDI", "O_DETALAS", "O_SERVIS_IZP", "N_AGENTS", "N_KLIENT",
                                  "N_DEPART", "O_DET_IZP", "O_DET_REM_IZP", "N_VEIDI_PIET"}));
    // dataset() also resolves the names O_DET_IZP_REM_DS and lowercase o_servis_piet_ds, and
    // returns null for an unknown name.
    EXPECT_EQ(dm->dataset("O_DET_IZP_REM_DS"), &dm->O_DET_REM_IZP);
    EXPECT_EQ(dm->dataset("o_servis_piet_ds"), &dm->O_SERVIS_PIET);
    EXPECT_EQ(dm->dataset("NOTHING"), nullptr);
    // The request's written columns leave out ISN, which the database assigns on insert, as a
    // later test checks.
    EXPECT_EQ(dx::service::kPietWrittenColumns.size(), 54);
    EXPECT_FALSE(dx::service::kPietWrittenColumns.contains("ISN"));
    EXPECT_EQ(dx::service::kIzpWrittenColumns.size(), 45);

    dm->OpenForWindow();
    for (Dataset* ds : dm->datasets())
        EXPECT_EQ(ds->isOpen(), ds != &dm->O_SERVIS_IZP && ds != &dm->O_DETALAS) << qPrintable(ds->objectName());
    Dataset& p = dm->O_SERVIS_PIET;
    EXPECT_TRUE(p.isEmpty());  // until the first list refresh: only ISN 1
    EXPECT_FALSE(p.autoEdit());
    // Field positions 0–4, 23–27 and 59 are checked, so the select list's column order has to stay
    // as it is.
    EXPECT_EQ(p.fieldNames().mid(0, 5), QStringList({"ISN", "ISKLIENT", "ISPIETEICEJS", "ISIZPILDITAJS", "NUMURS"}));
    EXPECT_EQ(p.fieldNames().mid(23, 5),
              QStringList({"IZP_DATUMS", "IZP_LAIKS_NO", "IZP_LAIKS_LIDZ", "KLIENTS", "IZPILDITAJS"}));
    EXPECT_EQ(p.fieldNames().value(59), "PIEZIMES");
    EXPECT_TRUE(p.field("ISKLIENT").required);
    EXPECT_TRUE(p.field("KLIENTS").readOnly);
    EXPECT_TRUE(p.field("izp_laiks_no").readOnly);
    EXPECT_EQ(p.field("LAIKS").editMask, "!90:00;1;_");
    EXPECT_EQ(p.field("INF_DATUMS").editMask, "!99/99/0099;1;_");
    EXPECT_TRUE(p.field("NUMURS").effectiveAlignment() & Qt::AlignRight);

    // prepare gives O_DETALAS its fields while OpenForWindow leaves it closed.
    dm->O_DETALAS.prepare();
    EXPECT_EQ(dm->O_DETALAS.fieldNames(), QStringList({"PRECE", "IEN_SN", "LIG_TERM", "LIG_SUM", "ISN", "LIG_TIPS"}));
    EXPECT_EQ(dm->O_DETALAS.field("LIG_SUM").displayFormat, "#0.00");
    EXPECT_EQ(dm->O_DET_IZP.field("SKAITS").displayFormat, "#0");
    EXPECT_EQ(dm->N_KLIENT.fieldNames().mid(0, 3), QStringList({"ISN", "GNOS", "ADRESE"}));
    EXPECT_EQ(texts(dm->N_KLIENT, "GNOS"), QStringList({"Alfa AS", "Beta SIA"}));  // buyers only, by name
    // Row 1 is Beta SIA because rows are sorted by name. ATLAUTIEAGENTI_1 carries the same text as
    // ATLAUTIEAGENTI.
    EXPECT_EQ(dm->N_KLIENT.value(1, "ATLAUTIEAGENTI").toString(), "2,3");
    EXPECT_EQ(dm->N_KLIENT.value(1, "ATLAUTIEAGENTI_1").toString(), "2,3");
    // The agent list puts a "-" row before the names in alphabetical order.
    EXPECT_EQ(texts(dm->N_AGENTS, "GNOS"), QStringList({"-", "Anna", "Jānis"}));
}

TEST_F(ServisaPietDatiTest, TheRequestListShowsTheNewestFinishedSheetAndSkipsMissingExecutors) {
    openRequests();
    Dataset& p = dm->O_SERVIS_PIET;
    EXPECT_EQ(column(p, "ISN"), QList<int>({101, 103, 104}));  // 102 has no executor
    EXPECT_EQ(p.value(0, "KLIENTS").toString(), "Beta SIA");
    EXPECT_EQ(p.value(0, "IZPILDITAJS").toString(), "Anna");

    struct Expected {
        int row;
        QDate date;
        const char* from;
        const char* to;
    };
    for (const Expected& e : {Expected{0, QDate(2024, 3, 1), "09:00", "10:30"},  // 202 is newer but unfinished
                              Expected{1, QDate(2024, 2, 2), "08:00", "08:20"},  // the "RP" sheet is not its
                              Expected{2, QDate(), "", ""}}) {                    // no sheets at all
        SCOPED_TRACE(e.row);
        // A null value gives an invalid date and empty strings, which is how request 104's row is
        // matched.
        EXPECT_EQ(p.value(e.row, "Izp_datums").toDateTime().date(), e.date);
        EXPECT_EQ(p.value(e.row, "izp_laiks_no").toString(), e.from);
        EXPECT_EQ(p.value(e.row, "izp_laiks_lidz").toString(), e.to);
    }

    // Marking the older sheet unfinished too empties 101's values once read again.
    run("UPDATE O_SERVIS_IZP SET NAV_IZPILD = 1 WHERE ISN = 201");
    // refreshRecord re-reads only the current record, so the list is first moved to row 0, request
    // 101.
    p.first();
    p.refreshRecord();
    EXPECT_TRUE(p.value(0, "Izp_datums").isNull());
}

TEST_F(ServisaPietDatiTest, TheNewestSheetMatchesTheOneRequestQueryOverManyPages) {
    // 260 requests (three pages) with 0 to 4 sheets each: random dates with
    // repeats (two sheets of a request on one date), some unfinished, some
    // rejected, some without a date.
    QRandomGenerator random(7);
    // Keys start at 1000 to stay clear of SetUp's rows. The fixed seed 7 gives the same data on
    // every run.
    for (int i = 0; i < 260; ++i) {
        const int isn = 1000 + i;
        run(QString("INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, KONS_VEIDS) "
                    "VALUES (%1, '%2', 2, 2, 2, 10)")
                .arg(isn)
                .arg(padded(isn)));
        const int sheets = random.bounded(5);
        for (int s = 0; s < sheets; ++s) {
            const int day = 1 + random.bounded(6);
            // About one sheet in ten gets a NULL date. The rest fall on 1–6 April, so sheets of
            // one request often share a date.
            const QString date = random.bounded(10) == 0 ? "NULL" : QString("'%1.04.2024'").arg(day);
            const QString unfinished = QStringList({"NULL", "0", "1"})[random.bounded(3)];
            const QString rejected = QStringList({"NULL", "'F'", "'T'"})[random.bounded(3)];
            // Start hours follow the sheet's index as 8 + s, so sheets tied on a date still differ
            // in the times the list shows.
            run(QString("INSERT INTO O_SERVIS_IZP (ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS, "
                        "TIME_START, TIME_END, NAV_IZPILD, NOR_STATUS) "
                        "VALUES (%1, 'SP', 2, 2, %2, 10, '%3:00', '%3:45', %4, %5)")
                    .arg(isn)
                    .arg(date)
                    .arg(8 + s)
                    .arg(unfinished, rejected));
        }
    }
    // The condition keeps only the generated requests, and fetchAll reads every page before the
    // count is checked.
    openRequests(" AND O_SERVIS_PIET.ISN >= 1000 ORDER BY O_SERVIS_PIET.ISN");
    Dataset& p = dm->O_SERVIS_PIET;
    p.fetchAll();
    ASSERT_EQ(p.rowCount(), 260);

    // This is the reference for one request. Sheets with NAV_IZPILD 1 are skipped, NULL counts as
    // finished, and a tie on DATUMS goes to the higher ISN, so the first row is the one expected.
    Statement one(*db,
                  "SELECT ISN, DATUMS, TIME_START, TIME_END FROM O_SERVIS_IZP WHERE ISPARENT = :ISN AND "
                  "ISPARENT_FLAG = 'SP' AND (NAV_IZPILD<>1 OR NAV_IZPILD IS NULL) ORDER BY DATUMS DESC, ISN DESC");
    int withValues = 0;
    for (int r = 0; r < p.rowCount(); ++r) {
        one.set("ISN", p.value(r, "ISN"));
        one.execute();
        QVariant date, from, to;
        // A request with no such sheet leaves date, from and to invalid, and the list's values
        // must match that.
        if (one.next() && one.value(0).toInt() > 0) {
            date = one.value(1);
            from = one.value(2);
            to = one.value(3);
        }
        one.close();
        EXPECT_EQ(p.value(r, "Izp_datums"), date) << r;
        EXPECT_EQ(p.value(r, "izp_laiks_no"), from) << r;
        EXPECT_EQ(p.value(r, "izp_laiks_lidz"), to) << r;
        // More than 100 requests with values show the comparison ran mostly on real sheets, not
        // nulls.
        withValues += from.isValid();
    }
    EXPECT_GT(withValues, 100);
    // This counts pairs of one request's sheets on the same date. More than 10 means the ISN
    // tie-break was exercised.
    EXPECT_GT(scalar("SELECT COUNT(*) FROM O_SERVIS_IZP A JOIN O_SERVIS_IZP B ON B.ISPARENT = A.ISPARENT "
                     "AND B.DATUMS = A.DATUMS AND B.ISN > A.ISN WHERE A.ISPARENT >= 1000").toInt(),
              10);  // the fixture does hold ties to settle
}

TEST_F(ServisaPietDatiTest, EditingARequestWritesItsColumnsAndNothingElse) {
    openRequests();
    Dataset& p = dm->O_SERVIS_PIET;
    ASSERT_TRUE(p.locate("ISN", 101));
    EXPECT_THROW(p.setValue("STATUSS", "x"), dx::data::DataError);  // no edit without edit()
    p.edit();
    p.setValue("STATUSS", "Ir izpildīts.");
    p.setValue("PIEZIMES", "Nomainīts toneris");
    // LAIKS is stored as the unfilled mask text and read back unchanged.
    p.setValue("LAIKS", "  :  ");
    p.setValue("ISIZPILDITAJS", 2);
    p.setValue("PIEZIME", "nerakstāms");  // a column the module does not write
    p.post();

    Statement row(*db, "SELECT STATUSS, PIEZIMES, LAIKS, ISIZPILDITAJS, PIEZIME FROM O_SERVIS_PIET WHERE ISN = 101");
    row.execute();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "Ir izpildīts.");
    EXPECT_EQ(row.value(1).toString(), "Nomainīts toneris");
    EXPECT_EQ(row.value(2).toString(), "  :  ");
    EXPECT_EQ(row.value(3).toInt(), 2);
    // PIEZIME keeps its inserted value because the module leaves it out of the columns it writes.
    EXPECT_EQ(row.value(4).toString(), "vecā piezīme");
    row.close();

    // A request whose problem text was never shown keeps it when edited.
    ASSERT_TRUE(p.locate("ISN", 103));
    // The update changes the database behind the loaded record. Posting only STATUSS must not
    // write the older PIEZIMES back.
    run("UPDATE O_SERVIS_PIET SET PIEZIMES = 'Kase neatveras' WHERE ISN = 103");
    p.edit();
    p.setValue("STATUSS", "Bija pildīts.");
    p.post();
    EXPECT_EQ(scalar("SELECT PIEZIMES FROM O_SERVIS_PIET WHERE ISN = 103").toString(), "Kase neatveras");
    ASSERT_TRUE(p.locate("ISN", 101));
    EXPECT_EQ(p.value("IZPILDITAJS").toString(), "Jānis");  // read again after the post
}

TEST_F(ServisaPietDatiTest, ANewRequestTakesTheKeyTheDatabaseGives) {
    openRequests();
    Dataset& p = dm->O_SERVIS_PIET;
    p.append();
    p.setValue("NUMURS", padded(105));
    p.setValue("ISKLIENT", 2);
    p.setValue("ISPIETEICEJS", 2);
    p.setValue("ISIZPILDITAJS", 3);
    p.setValue("KONS_VEIDS", 10);
    p.setValue("STATUSS", "Nav izpildīts");

    // Another user saves a request between our start and our save.
    auto other = file.connect();
    const int theirs =
        Statement(*other, "INSERT INTO O_SERVIS_PIET (ISKLIENT, ISPIETEICEJS) VALUES (3, 3) RETURNING ISN")
            .scalar()
            .toInt();
    other->defaultTransaction().commit();

    p.post();
    const int ours = p.value("ISN").toInt();
    EXPECT_GT(ours, theirs);
    EXPECT_EQ(scalar(QString("SELECT NUMURS FROM O_SERVIS_PIET WHERE ISN = %1").arg(ours)).toString(), padded(105));
    // KLIENTS is filled after the post, so the new row is read back through the joined statement.
    EXPECT_EQ(p.value("KLIENTS").toString(), "Beta SIA");

    // A request refused by the server stays new with what was typed.
    p.append();
    p.setValue("ISKLIENT", 2);
    p.setValue("ISPIETEICEJS", 2);
    p.setValue("KONS_VEIDS", 999);  // no such kind
    p.setValue("PUNKTS_1", "Uzstādīt");
    // After the refused post the dataset stays in Insert with the typed values, so the user can
    // correct them and post again.
    EXPECT_THROW(p.post(), dx::db::DbError);
    EXPECT_EQ(p.state(), DatasetState::Insert);
    EXPECT_EQ(p.value("PUNKTS_1").toString(), "Uzstādīt");
}

TEST_F(ServisaPietDatiTest, NewSheetsTakeKeysFromTheGeneratorSharedWithDayMarks) {
    // Two users start a sheet at the same time: a maximum plus one would
    // give both the same key.
    auto otherDb = file.connect();
    TServisaPietDati other(*otherDb);
    openSheets();
    other.O_SERVIS_IZP.setSelectSql(dx::service::kIzpBaseSql + " ORDER BY O_SERVIS_IZP.ISN");
    other.O_SERVIS_IZP.open();
    for (Dataset* s : {&dm->O_SERVIS_IZP, &other.O_SERVIS_IZP}) {
        s->append();
        s->setValue("ISKLIENT", 2);
        s->setValue("ISAGENTS", 2);
        s->setValue("DATU_VEIDS", 10);
        s->setValue("DATUMS", QDate(2024, 4, 2));
        s->setValue("ISPARENT", 101);
        s->setValue("ISPARENT_FLAG", "SP");
    }
    // Each side posts and commits in turn. The keys must differ and lie above 205, SetUp's highest
    // sheet.
    dm->O_SERVIS_IZP.post();
    db->defaultTransaction().commitRetaining();
    other.O_SERVIS_IZP.post();
    otherDb->defaultTransaction().commitRetaining();
    const int mine = dm->O_SERVIS_IZP.value("ISN").toInt();
    const int theirs = other.O_SERVIS_IZP.value("ISN").toInt();
    EXPECT_NE(mine, theirs);
    EXPECT_GT(std::min(mine, theirs), 205);

    // A day mark inserted without a key continues the same sequence.
    const int dayMark = Statement(*db, "INSERT INTO O_SERVIS_IZP (ISAGENTS, DATUMS, DATU_VEIDS) "
                                       "VALUES (2, '02.04.2024', 0) RETURNING ISN")
                            .scalar()
                            .toInt();
    EXPECT_GT(dayMark, std::max(mine, theirs));
    // After the post, LAPASVEIDS holds the N_VEIDI name for kind 10.
    EXPECT_EQ(dm->O_SERVIS_IZP.value("LAPASVEIDS").toString(), "Remonts");
}

TEST_F(ServisaPietDatiTest, TheSheetListAndItsDetails) {
    dm->OpenForWindow();
    openSheets();
    Dataset& s = dm->O_SERVIS_IZP;
    EXPECT_EQ(column(s, "ISN"), QList<int>({201, 202, 203, 204}));  // 205 has no kind
    ASSERT_TRUE(s.locate("ISN", 201));
    EXPECT_EQ(s.displayText(s.currentRow(), s.fieldIndex("DATUMS")), "01.03.2024");
    // The details follow sheet 201. O_DET_IZP shows part 304, whose product 2 is Kase, with CENA
    // 12.5 shown as 12.50 and SKAITS shown as 3.
    EXPECT_EQ(texts(dm->O_DET_IZP, "PRECE"), QStringList({"Kase"}));
    EXPECT_EQ(dm->O_DET_IZP.displayText(0, dm->O_DET_IZP.fieldIndex("CENA")), "12.50");
    EXPECT_EQ(dm->O_DET_IZP.displayText(0, dm->O_DET_IZP.fieldIndex("SKAITS")), "3");
    // The repaired device stored without a serial item is not shown.
    EXPECT_EQ(texts(dm->O_DET_REM_IZP, "IEN_SN"), QStringList({"SN-001"}));
    // Both repaired rows exist in the table, so the detail query itself leaves out the row with no
    // serial item.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_DETALAS WHERE ISSIZP_REMONTS = 201").toInt(), 2);

    // Sheet 202 has no detail rows, so both detail lists empty when the master moves to it.
    s.next();
    EXPECT_TRUE(dm->O_DET_IZP.isEmpty());
    EXPECT_TRUE(dm->O_DET_REM_IZP.isEmpty());
}

TEST_F(ServisaPietDatiTest, CancellingANewRequestShowsTheCurrentRequestsDevicesAgain) {
    dm->OpenForWindow();
    openRequests();
    dm->O_DETALAS.open();
    Dataset& p = dm->O_SERVIS_PIET;
    Dataset& devices = dm->O_DETALAS;
    // Request 101 has devices 301 and 302. Device 301 carries serial item 1, so it shows SN-001
    // and a LIG_SUM of 120.5 as 120.50.
    EXPECT_EQ(texts(devices, "PRECE"), QStringList({"Printeris", "Kase"}));
    EXPECT_EQ(devices.value(0, "IEN_SN").toString(), "SN-001");
    EXPECT_EQ(devices.displayText(0, devices.fieldIndex("LIG_SUM")), "120.50");
    // Moving to request 103 leaves only device 303.
    p.next();
    EXPECT_EQ(texts(devices, "PRECE"), QStringList({"Kase"}));
    p.first();

    // Starting a new request: the device list stops following and is emptied.
    devices.detachMaster();
    p.append();
    // With ISN set to null, the reopened list must come out empty.
    devices.setParam("ISN", QVariant());
    devices.reopen();
    EXPECT_TRUE(devices.isEmpty());
    // Cancel alone must return to 101, list its devices again and re-attach the master, since the
    // test does none of this itself.
    p.cancel();
    EXPECT_EQ(p.value("ISN").toInt(), 101);
    EXPECT_EQ(texts(devices, "PRECE"), QStringList({"Printeris", "Kase"}));
    EXPECT_TRUE(devices.isMasterAttached());
    p.next();
    EXPECT_EQ(texts(devices, "PRECE"), QStringList({"Kase"}));
}
