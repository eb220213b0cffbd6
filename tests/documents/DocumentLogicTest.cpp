// The register's window-free rules: the selection's WHERE fragment (on the
// database too), the title-click orders, the proposed internal number, the
// save checks in their order, the type's form, the attached paths.
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "documents/logic/AttachedPaths.h"
#include "documents/logic/DocumentFilter.h"
#include "documents/logic/DocumentRecord.h"

using namespace dx;
using namespace dx::documents;

namespace {

// Database-backed tests; each calls Fill itself, and some call it without documents.
class DocumentLogic : public dx::documents::test::DocumentFixture {};

// Builds the WHERE fragment from the filter and runs the list SQL, ordered by ISN unless another
// order is given. It binds each named parameter of the fragment and returns the ISN of every row
// in order.
QList<int> ListedKeys(db::Database& db, const DocumentFilter& filter, const QString& order = {}) {
    const data::SqlFragment where = BuildDocumentFilter(filter);
    db::Statement st(db, DocumentListSql(where, order.isEmpty() ? "ORDER BY O_D_H.ISN" : order));
    for (auto it = where.params.cbegin(); it != where.params.cend(); ++it)
        st.set(it.key(), it.value());
    st.execute();
    QList<int> keys;
    while (st.next()) keys << st.value("ISN").toInt();
    return keys;
}

// Document 106 never appears because it is handed to nobody. Dates from 5 to 31 March keep 102
// although it is dated 31.03 at 16:40, so the last day counts whole. The people case matches
// ISIZPILDITAJS 2 together with ISAGENTS 3, which gives 104 and 105.
TEST_F(DocumentLogic, SelectionListsWhatItsTickedBoxesSay) {
    Fill();
    struct Case {
        const char* name;
        DocumentFilter filter;
        QList<int> keys;
    };
    DocumentFilter none;
    DocumentFilter inOutOfClient;
    inOutOfClient.clientCheck = true;
    inOutOfClient.client = 10;
    inOutOfClient.directionCheck = true;
    inOutOfClient.incoming = inOutOfClient.outgoing = true;
    DocumentFilter directionsUnticked = inOutOfClient;
    directionsUnticked.directionCheck = false;
    DocumentFilter marchDates;
    marchDates.dateCheck = true;
    marchDates.dateFrom = QDate(2024, 3, 5);
    marchDates.dateTo = QDate(2024, 3, 31);  // 102 is dated 31.03 at 16:40
    DocumentFilter received;
    received.receivedCheck = true;
    received.receivedFrom = QDate(2024, 3, 1);
    received.receivedTo = QDate(2024, 3, 4);  // 102 came at 10:00 on the 4th
    DocumentFilter people;
    people.handedCheck = true;
    people.handedTo = 2;
    people.receiverCheck = true;
    people.receiver = 3;
    DocumentFilter clientBoxWithoutClient;
    clientBoxWithoutClient.clientCheck = true;
    const Case cases[] = {
        {"nothing ticked", none, {101, 102, 103, 104, 105}},
        {"incoming and outgoing of one client", inOutOfClient, {101, 102}},
        {"the directions' box unticked", directionsUnticked, {101, 102, 103}},
        {"document dates, the last day whole", marchDates, {102, 103, 104}},
        {"receipt dates, the last day whole", received, {101, 102}},
        {"handed to and receiver", people, {104, 105}},
        {"a ticked box without a choice", clientBoxWithoutClient, {101, 102, 103, 104, 105}},
    };
    for (const Case& c : cases) EXPECT_EQ(ListedKeys(db(), c.filter), c.keys) << c.name;
}

// Dates travel as named parameters, while the client key is written into the text as a number.
// January 1 to 31 becomes DOK_DATUMS >= 1 January and < 1 February 00:00, the day after dateTo.
// internal alone gives INOUT = 2.
TEST_F(DocumentLogic, SelectionValuesTravelAsParametersAndKeysAsIntegers) {
    DocumentFilter f;
    f.dateCheck = f.clientCheck = f.directionCheck = true;
    f.dateFrom = QDate(2024, 1, 1);
    f.dateTo = QDate(2024, 1, 31);
    f.client = 7;
    f.internal = true;
    const data::SqlFragment w = BuildDocumentFilter(f);
    EXPECT_EQ(w.text,
              "(O_D_H.DOK_DATUMS >= :DF_DAT_NO AND O_D_H.DOK_DATUMS < :DF_DAT_PEC) AND "
              "O_D_H.ISKLIENT = 7 AND (O_D_H.INOUT = 2)");
    EXPECT_EQ(w.params.value("DF_DAT_PEC").toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
}

// With nothing stored the filter is the default, which spans the current month: 13 March gives 1
// to 31 March. A stored filter then loads back equal.
TEST_F(DocumentLogic, StoredSelectionComesBackAndMissingDatesSpanTheMonth) {
    const QDate today(2024, 3, 13);
    const DocumentFilter first = LoadDocumentFilter(today);
    EXPECT_EQ(first, DefaultDocumentFilter(today));
    EXPECT_EQ(first.dateFrom, QDate(2024, 3, 1));
    EXPECT_EQ(first.receivedTo, QDate(2024, 3, 31));
    DocumentFilter f = first;
    f.clientCheck = f.directionCheck = f.outgoing = true;
    f.client = 10;
    f.dateFrom = QDate(2023, 5, 2);
    StoreDocumentFilter(f);
    EXPECT_EQ(LoadDocumentFilter(today), f);

    // The client and its tick are the database's: another database starts
    // without them, the dates and directions are the user's.
    store.LogInto("citsserveris:/srv/firma/dati.fdb");
    DocumentFilter there = f;
    there.clientCheck = false;
    there.client = -1;
    EXPECT_EQ(LoadDocumentFilter(today), there);

    // Back on the first database, a stored client of -1 loads as no client, and its stored tick is
    // dropped with it.
    store.LogInto(dx::test::ScopedSettings::kFirstDatabase);
    settings::WriteSettingInt(-1, "isklient", settings::DatabaseSection("DokAtlase"));
    EXPECT_EQ(LoadDocumentFilter(today), there);  // a tick without its client is none
}

// Whatever column is clicked, the new order takes the opposite of the stored direction, and ASC
// when nothing usable is stored. Field names match without regard to case, and the joined names
// sort through the WIN1257_LV collation.
TEST(DocumentOrders, TitleClicksAlternateTheDirectionWhicheverColumn) {
    struct Case {
        const char* stored;
        const char* field;
        const char* clause;  // empty: no order
    };
    const Case cases[] = {
        {"", "DOK_DATUMS", "ORDER BY O_D_H.DOK_DATUMS ASC"},
        {"ORDER BY O_D_H.DOK_DATUMS ASC", "DOK_DATUMS", "ORDER BY O_D_H.DOK_DATUMS DESC"},
        {"ORDER BY O_D_H.DOK_DATUMS ASC", "KLIENTS",
         "ORDER BY CAST(N_K.GNOS AS VARCHAR(250) CHARACTER SET WIN1257) COLLATE WIN1257_LV DESC"},
        // An order stored by an earlier version is taken for the same one.
        {"ORDER BY N_K.GNOS DESC", "KAMNODOTS",
         "ORDER BY CAST(N_A.GNOS AS VARCHAR(250) CHARACTER SET WIN1257) COLLATE WIN1257_LV ASC"},
        {"order by o_d_h.inter_nr asc", "termins", "ORDER BY O_D_H.TERMINS DESC"},
        // A stored text that is none of the offered orders counts as none.
        {"ORDER BY 1 DESC; DELETE FROM N_ISI", "INTER_NR", "ORDER BY O_D_H.INTER_NR ASC"},
        {"", "SATURS", ""},
    };
    for (const Case& c : cases) {
        const auto order = ClickedOrder(c.stored, c.field);
        EXPECT_EQ(order ? OrderClause(*order) : QString(), QString(c.clause))
            << c.stored << " + " << c.field;
    }
    // SATURS is not an offered order, even when written in the clause's own form.
    EXPECT_FALSE(ParseOrder("ORDER BY O_D_H.SATURS ASC"));
}

// An empty table proposes nothing. Otherwise the proposal is the largest INTER_NR plus one,
// compared as numbers and not as the right-aligned text, so '9' and '120' give '121'. Stored
// numbers are trimmed and right-aligned to 15 characters.
TEST_F(DocumentLogic, NextInternalNumberFollowsTheLargestOrIsLeftToTheUser) {
    Fill(false);
    EXPECT_EQ(NextInternalNumber(db()), "");
    run("INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR) VALUES (1, '              9')");
    run("INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR) VALUES (2, '            120')");
    EXPECT_EQ(NextInternalNumber(db()), "121");
    EXPECT_EQ(StoredInternalNumber("121"), "            121");
    EXPECT_EQ(StoredInternalNumber(" 121 "), "            121");
    // A number that is no integer is left out, as the requests' numbering does.
    run("INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR) VALUES (3, 'X-7')");
    EXPECT_EQ(NextInternalNumber(db()), "121");
}

// With the O_DIENAS_DX row for 2 January 2024, a receipt on that date is refused. The first case
// clears receiver and client together and expects the receiver message, which shows the receiver
// is checked first. Blank strings, the mask placeholders '__.__.____' and '  :  ' count as
// missing.
TEST_F(DocumentLogic, SaveChecksRunInOrderAndNameTheFieldToFix) {
    Fill(false, {"INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (1, '02.01.2024', 'T')"});
    DocumentValues ok;
    ok.receiver = 2;
    ok.interNr = "121";
    ok.receiptDate = "13.03.2024";
    ok.receiptTime = "10:05";
    ok.direction = 0;
    ok.client = 10;
    ok.person = "Ieva";
    ok.mail = "ieva@example.lv";
    ok.date = QDate(2024, 3, 12);
    ok.number = "A-9";
    ok.type = "Vēstule";
    ok.signedBy = "Valdis";
    ok.content = "Teksts";
    ok.department = 4;
    ok.handedTo = 3;
    EXPECT_TRUE(CheckDocumentSave(db(), ok).ok());

    struct Case {
        std::function<void(DocumentValues&)> spoil;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {[](DocumentValues& v) { v.receiver.reset(); v.client.reset(); },
         "Vajag ievadīt saņēmēju!", "dblcbSanemejs"},
        {[](DocumentValues& v) { v.interNr = "   "; }, "Vajag ievadīt inter. numuru!", "dbeInterNr"},
        {[](DocumentValues& v) { v.receiptDate = "__.__.____"; }, "Vajag ievadīt saņ. datumu!",
         "meSanDatums"},
        {[](DocumentValues& v) { v.receiptDate = "02.01.2024"; }, "Saņ. datums nav atļauts!",
         "meSanDatums"},
        {[](DocumentValues& v) { v.receiptTime = "  :  "; }, "Vajag ievadīt saņ. laiku!",
         "meSanLaiks"},
        {[](DocumentValues& v) { v.direction.reset(); },
         "Vajag norādīt 'ienākošais', 'izejošais' vai 'iekšājais'!", "dbrgInOut"},
        {[](DocumentValues& v) { v.client.reset(); }, "Vajag norādīt klientu!", "dblcbKlients"},
        {[](DocumentValues& v) { v.person.clear(); }, "Vajag norādīt personu!", "cmbPersona"},
        {[](DocumentValues& v) { v.mail.clear(); }, "Vajag norādīt telefonu vai e-mailu!",
         "dbeTelefons"},
        {[](DocumentValues& v) { v.date = {}; }, "Vajag norādīt datumu!", "dbeDokDatums"},
        {[](DocumentValues& v) { v.number.clear(); }, "Vajag norādīt numuru!", "dbeNumurs"},
        {[](DocumentValues& v) { v.type = " "; }, "Vajag norādīt tipu!", "cmbDokTips"},
        {[](DocumentValues& v) { v.signedBy.clear(); }, "Vajag norādīt 'Kas parakstīja'!",
         "dbeKasParakstija"},
        {[](DocumentValues& v) { v.content.clear(); }, "Vajag norādīt saturu!", "dbmSaturs"},
        {[](DocumentValues& v) { v.department.reset(); }, "Vajag norādīt nodaļu!", "dblcbNodala"},
        {[](DocumentValues& v) { v.handedTo.reset(); }, "Vajag norādīt 'kam dokumets nodots'!",
         "dblcbIzpilditajs"},
    };
    // Each case spoils one field of a copy of a valid document and expects both the message and
    // the name of the widget to focus.
    for (const Case& c : cases) {
        DocumentValues v = ok;
        c.spoil(v);
        const util::CheckResult r = CheckDocumentSave(db(), v);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.focus, QString(c.focus)) << c.message;
    }
    // A telephone alone is enough.
    DocumentValues phone = ok;
    phone.mail.clear();
    phone.phone = "2911";
    EXPECT_TRUE(CheckDocumentSave(db(), phone).ok());
}

// Trims the text, then upper-cases the first letter and lower-cases the rest, Latvian letters
// included; blank text gives an empty result.
TEST(DocumentTypes, TypeIsTrimmedWithOnlyItsFirstLetterUpperCase) {
    EXPECT_EQ(NormalisedType("  ĒRTS līgums "), "Ērts līgums");
    EXPECT_EQ(NormalisedType("vēstule"), "Vēstule");
    EXPECT_EQ(NormalisedType("   "), "");
}

// ShownPaths takes at most the first three lines and pads with empty strings. JoinPaths ends each
// non-empty path with CR LF and drops empty ones, so all-empty rows give an empty text. PathLines
// also splits on a bare LF and keeps empty lines.
TEST(AttachedPaths, RowsShowTheFirstThreeLinesAndWriteBackClosedUp) {
    const QString four = "C:\\a.doc\r\nC:\\b.doc\r\nC:\\c.doc\r\nC:\\d.doc\r\n";
    const auto shown = ShownPaths(four);
    EXPECT_EQ(shown, (std::array<QString, 3>{"C:\\a.doc", "C:\\b.doc", "C:\\c.doc"}));
    EXPECT_EQ(JoinPaths(shown), "C:\\a.doc\r\nC:\\b.doc\r\nC:\\c.doc\r\n");
    EXPECT_EQ(JoinPaths({"C:\\a.doc", "", "C:\\c.doc"}), "C:\\a.doc\r\nC:\\c.doc\r\n");
    EXPECT_EQ(JoinPaths({"", "", ""}), "");
    EXPECT_EQ(PathLines("/x/a.pdf\n\n/x/b.pdf"), (QStringList{"/x/a.pdf", "", "/x/b.pdf"}));
    EXPECT_EQ(ShownPaths("/x/a.pdf")[1], "");
}

// Collects every path line from client 10's service requests and from its O_REALIZ_PIET request,
// with duplicates kept and a last line without CR LF included; a request without paths adds
// nothing. The result is sorted before comparing, because the order across tables is not under
// test.
TEST_F(DocumentLogic, ClientLinksAreEveryLineOfEveryRequest) {
    Fill(false);
    run("INSERT INTO O_SERVIS_PIET (ISN, ISKLIENT, ISPIETEICEJS, PIEV_DOK) VALUES"
        " (1, 10, 2, '/d/a.pdf' || ASCII_CHAR(13) || ASCII_CHAR(10) || '/d/a.pdf' ||"
        " ASCII_CHAR(13) || ASCII_CHAR(10))");
    run("INSERT INTO O_SERVIS_PIET (ISN, ISKLIENT, ISPIETEICEJS) VALUES (2, 10, 2)");
    run("INSERT INTO O_SERVIS_PIET (ISN, ISKLIENT, ISPIETEICEJS, PIEV_DOK) VALUES"
        " (3, 11, 2, '/d/cits.pdf')");
    run("INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
        " PIEV_DOK) VALUES (1, '1', 10, 2, 2, 4, '/d/1.doc' || ASCII_CHAR(13) || ASCII_CHAR(10)"
        " || '/d/2.doc' || ASCII_CHAR(13) || ASCII_CHAR(10) || '/d/3.doc' || ASCII_CHAR(13) ||"
        " ASCII_CHAR(10) || '/d/4.doc')");
    commit();
    QStringList links = ClientDocumentLinks(db(), 10);
    links.sort();
    EXPECT_EQ(links, (QStringList{"/d/1.doc", "/d/2.doc", "/d/3.doc", "/d/4.doc", "/d/a.pdf",
                                  "/d/a.pdf"}));
    EXPECT_TRUE(ClientDocumentLinks(db(), 12).isEmpty());
}

}  // namespace

namespace {

// Every order walks an index in its direction: the documents' own columns
// theirs, the joined names (client, handed to) the names' Latvian order.
TEST_F(DocumentLogic, EveryOrderWalksAnIndex) {
    Fill();
    // For each orderable field in both directions, the plan must name the expected index, contain
    // _DESC exactly when descending, and contain no SORT step.
    for (const QString& field : DocumentOrderFields()) {
        // Client and handed-to names are walked through the _LV name indexes on N_K and N_A. Every
        // other field goes through an O_DOKREG_HEAD index, matched by its shared prefix only.
        const QString walked = field == "KLIENTS"     ? "N_K ORDER DX_N_KLIENT_GNOS_LV"
                               : field == "KAMNODOTS" ? "N_A ORDER DX_N_AGENTS_GNOS_LV"
                                                      : "O_D_H ORDER IX_O_DOKREG_HEAD_";
        for (bool descending : {false, true}) {
            const QString plan =
                db::Statement(db(), DocumentListSql({}, OrderClause({field, descending}))).plan();
            EXPECT_TRUE(plan.contains(walked)) << qPrintable(plan);
            EXPECT_EQ(plan.contains("_DESC"), descending) << qPrintable(plan);
            EXPECT_FALSE(plan.contains("SORT")) << qPrintable(plan);
        }
    }
}

}  // namespace
