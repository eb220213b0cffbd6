#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <map>
#include <optional>
#include <stdexcept>

#include "db/Database.h"
#include "db/Statement.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"
#include "support/TestDatabase.h"
#include "tools/dorvinex-db/DemoData.h"

using namespace dx;

namespace {

// Sunday, the first of a month: the hardest day for "this month" lists.
const QDate kToday(2024, 9, 1);
constexpr quint32 kSeed = 7;
const char kUserPassword[] = "DEMOPAROLE1";

// Fills a database with a small demo firm and returns its row counts.
std::map<QString, int> generateDemo(db::Database& db, quint32 seed, const QDate& today) {
    // Each user's hash is made on its own: fewer rounds keep it quick here.
    const security::ScopedPasswordIterationsForTests quick(1000);
    tools::DemoData demo(db, tools::DemoSize::Small, seed, today);
    demo.setUserPassword(kUserPassword);
    demo.generate();
    return demo.rowCounts();
}

// The demo firm of kSeed and kToday that the processes of a test run share
// (generated once per run), with its row counts beside it in counts.tsv.
QString sharedDemo() {
    return test::sharedDatabase("demo-small", [](db::Database& db, const QString& folder) {
        QFile list(folder + "/counts.tsv");
        if (!list.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write row counts");
        for (const auto& [table, count] : generateDemo(db, kSeed, kToday))
            list.write(table.toUtf8() + '\t' + QByteArray::number(count) + '\n');
    });
}

// A small demo firm in a fresh test database.
struct DemoDatabase {
    test::TestDatabase file;
    std::unique_ptr<db::Database> db;
    std::map<QString, int> counts;

    // Generated here.
    DemoDatabase(quint32 seed, const QDate& today) : db(file.connect()) {
        counts = generateDemo(*db, seed, today);
    }

    // A copy of a shared one (sharedDemo()).
    explicit DemoDatabase(const QString& source) : file(source), db(file.connect()) {
        QFile list(QFileInfo(source).dir().filePath("counts.tsv"));
        if (!list.open(QIODevice::ReadOnly)) throw std::runtime_error("no demo row counts");
        for (const QByteArray& line : list.readAll().split('\n'))
            if (const QList<QByteArray> cells = line.split('\t'); cells.size() == 2)
                counts[QString::fromUtf8(cells[0])] = cells[1].toInt();
    }
};

std::vector<QVariantList> rows(db::Database& db, const QString& sql) {
    db::Statement st(db, sql);
    st.execute();
    std::vector<QVariantList> result;
    while (st.next()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i) row << st.value(i);
        result.push_back(row);
    }
    return result;
}

int count(db::Database& db, const QString& sql) { return db::Statement(db, sql).scalar().toInt(); }

QString text(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("<null>");
    switch (v.typeId()) {
        case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs);
        case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
        case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex());
        default: return v.toString();
    }
}

// A digest of every row of the tables the demo fills, in key order. Stored
// password hashes are salted afresh each time and left out.
QByteArray digest(db::Database& db) {
    static const char* tables[] = {
        "N_ISI",   "N_ISI2",    "N_DEPART",  "N_AGENTS",    "O_USERS",     "N_VEIDI",   "N_BANKA",
        "N_MASINA", "N_KLGRUP", "N_PRGRUP",  "N_KLIENT",    "N_KL_STRV",   "N_KLPREC",  "O_TEKATLIK",
        "O_SPECCENAS", "O_PAVADZ", "O_PRECE", "O_SN",       "O_PAVOUT",    "O_PRCOUT",  "O_PASPAV",
        "O_PASPRC", "O_DIENAS_DX", "O_SERVIS_PIET", "O_SERVIS_IZP", "O_DETALAS", "O_REALIZ_PIET",
        "O_REALIZ_IZP", "O_DOKREG_HEAD", "O_PROJEKTI"};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* table : tables) {
        db::Statement st(db, QString("SELECT * FROM %1 ORDER BY ISN").arg(table));
        st.execute();
        hash.addData(QByteArray(table));
        while (st.next())
            for (int i = 0; i < st.columnCount(); ++i)
                if (!(QLatin1String(table) == "O_USERS" && st.field(i).name == "PASWORD"))
                    hash.addData((text(st.value(i)) + '\x1f').toUtf8());
    }
    return hash.result();
}

// Minutes after midnight of a strict "hh:mm" text (hours 0 to 24), or none.
std::optional<int> minutes(const QVariant& v) {
    static const QRegularExpression form("^(\\d\\d):(\\d\\d)$");
    const auto m = form.match(v.toString());
    if (!m.hasMatch()) return std::nullopt;
    const int h = m.captured(1).toInt(), mi = m.captured(2).toInt();
    if (h > 24 || mi > 59) return std::nullopt;
    return h * 60 + mi;
}

class DemoDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_demo = new DemoDatabase(sharedDemo()); }
    static void TearDownTestSuite() {
        delete s_demo;
        s_demo = nullptr;
    }
    db::Database& db() { return *s_demo->db; }
    static DemoDatabase* s_demo;
};
DemoDatabase* DemoDataTest::s_demo = nullptr;

}  // namespace

TEST_F(DemoDataTest, SameSeedAndDayGiveTheSameRowsAnotherSeedOthers) {
    DemoDatabase again(kSeed, kToday);
    DemoDatabase other(kSeed + 1, kToday);
    const QByteArray first = digest(db());
    EXPECT_EQ(first, digest(*again.db));
    EXPECT_NE(first, digest(*other.db));
    EXPECT_EQ(s_demo->counts, again.counts);
}

TEST_F(DemoDataTest, HoldsThePlaceholderRowsAndTheKindsTheWindowsNeed) {
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM N_KLIENT WHERE ISN = 1"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM N_AGENTS WHERE ISN = 1"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM N_DEPART WHERE ISN = 1"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM N_VEIDI WHERE ISN IN (0, 1, 2)"), 3);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM N_VEIDI WHERE GNOS = 'Konsultācija pa telefonu' AND ISN > 2"), 1);
    // Every kind of work carries its four mail switches as T or F.
    for (const QVariantList& r : rows(db(), "SELECT GNOS, NEED_SEND_MAIL_KLIENTAM, NEED_SEND_MAIL_IZPILDITAJAM, "
                                            "NEED_SEND_MAIL_AGENTIEM, NEED_SEND_MAIL_PIETEICEJAM FROM N_VEIDI WHERE ISN > 2"))
        for (int i = 1; i <= 4; ++i)
            EXPECT_TRUE(r[i] == "T" || r[i] == "F") << qPrintable(r[0].toString());
    EXPECT_EQ(rows(db(), "SELECT ISIORGNOS FROM N_ISI")[0][0].toString(), "SIA Liepkalnu Tehnika");
}

TEST_F(DemoDataTest, SheetsBelongToExistingRequestsAndDayMarksStandApart) {
    // Execution sheets: kinds above 2, made from a request that exists, with
    // the request's number as their order number.
    EXPECT_GT(count(db(), "SELECT COUNT(*) FROM O_SERVIS_IZP WHERE DATU_VEIDS > 2"), 200);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM O_SERVIS_IZP I LEFT JOIN O_SERVIS_PIET P ON P.ISN = I.ISPARENT "
                          "WHERE I.DATU_VEIDS > 2 AND (P.ISN IS NULL OR I.ISPARENT_FLAG <> 'SP' "
                          "OR I.PASUT_NR <> P.NUMURS OR I.ISKLIENT <> P.ISKLIENT)"),
              0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM O_SERVIS_IZP I WHERE I.DATU_VEIDS > 2 AND "
                          "(I.ISKLIENT < 2 OR I.ISAGENTS < 2 OR I.ISNODALA < 1 OR I.PIEZIMES IS NULL)"),
              0);
    // Day marks: presence and absence of agents, no request, no client.
    const int present = count(db(), "SELECT COUNT(*) FROM O_SERVIS_IZP WHERE DATU_VEIDS = 0");
    const int away = count(db(), "SELECT COUNT(*) FROM O_SERVIS_IZP WHERE DATU_VEIDS = 1");
    EXPECT_GT(present, 100);
    EXPECT_GT(away, 10);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM O_SERVIS_IZP WHERE DATU_VEIDS <= 2 AND "
                          "(ISPARENT IS NOT NULL OR ISKLIENT <> 1 OR ISNODALA <> 1 OR ISAGENTS < 2)"),
              0);
    // An agent's marks of a day, in key order, start with arriving, unless
    // the only mark of the day says "not today" (a sick day).
    std::map<std::pair<int, QString>, std::vector<std::pair<int, QString>>> days;
    for (const QVariantList& m : rows(db(), "SELECT ISAGENTS, DATUMS, DATU_VEIDS, TIME_END FROM O_SERVIS_IZP "
                                            "WHERE DATU_VEIDS IN (0, 1) ORDER BY ISN"))
        days[{m[0].toInt(), text(m[1])}].push_back({m[2].toInt(), m[3].toString()});
    for (const auto& [day, marks] : days) {
        const bool arrives = marks.front().first == 0;
        const bool sick = marks.size() == 1 && marks.front() == std::pair<int, QString>{1, "23:59"};
        EXPECT_TRUE(arrives || sick) << day.first << " " << qPrintable(day.second);
    }
}

TEST_F(DemoDataTest, NumbersArePaddedTo15AndTheNextNumberFollowsTheCount) {
    struct Case {
        const char* table;
        const char* column;
    };
    const Case cases[] = {{"O_SERVIS_PIET", "NUMURS"},
                          {"O_REALIZ_PIET", "NUMURS"},
                          {"O_REALIZ_IZP", "NUMURS"},
                          {"O_DOKREG_HEAD", "INTER_NR"}};
    static const QRegularExpression padded("^ *[1-9][0-9]*$");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const auto values = rows(db(), QString("SELECT %1 FROM %2").arg(c.column, c.table));
        ASSERT_FALSE(values.empty());
        QSet<QString> seen;
        for (const QVariantList& v : values) {
            const QString n = v[0].toString();
            EXPECT_EQ(n.size(), 15) << '"' << qPrintable(n) << '"';
            EXPECT_TRUE(padded.match(n).hasMatch()) << '"' << qPrintable(n) << '"';
            seen.insert(n);
        }
        EXPECT_EQ(seen.size(), qsizetype(values.size()));
        // MAX over the text is the numeric maximum, so MAX + 1 is free.
        const QString max = rows(db(), QString("SELECT MAX(%1) FROM %2").arg(c.column, c.table))[0][0].toString();
        EXPECT_EQ(max.trimmed().toInt(), int(values.size()));
    }
}

TEST_F(DemoDataTest, SheetsPassTheTimeChecksOfTheSheetSave) {
    const auto sheets = rows(db(), "SELECT ISN, TIME_START, TIME_END, TIME_START_CELA, TIME_END_CELA, "
                                   "TIME_START_VIRS, TIME_END_VIRS, TIME_START_CELA_VIRS, TIME_END_CELA_VIRS, KM "
                                   "FROM O_SERVIS_IZP WHERE DATU_VEIDS > 2");
    ASSERT_FALSE(sheets.empty());
    int withTravel = 0, withOvertime = 0;
    for (const QVariantList& s : sheets) {
        SCOPED_TRACE(s[0].toInt());
        std::array<std::optional<int>, 4> start, end;  // normal, travel, overtime, overtime travel
        for (int p = 0; p < 4; ++p) {
            const QVariant& a = s[1 + 2 * p];
            const QVariant& b = s[2 + 2 * p];
            ASSERT_EQ(a.isNull(), b.isNull()) << "a period needs both ends";
            if (a.isNull()) continue;
            start[p] = minutes(a);
            end[p] = minutes(b);
            ASSERT_TRUE(start[p] && end[p]) << qPrintable(a.toString() + "-" + b.toString());
            EXPECT_LE(*start[p], *end[p]);
        }
        ASSERT_TRUE(start[0] || start[1] || start[2] || start[3]) << "some time must be given";
        // A later-listed period may not start inside an earlier one.
        for (int earlier = 0; earlier < 3; ++earlier)
            for (int later = earlier + 1; later < 4; ++later)
                if (start[earlier] && start[later]) {
                    EXPECT_FALSE(*start[later] >= *start[earlier] && *start[later] < *end[earlier])
                        << "period " << later << " starts inside period " << earlier;
                }
        int total = 0;
        for (int p = 0; p < 4; ++p)
            if (start[p]) total += *end[p] - *start[p];
        EXPECT_LE(total, 23 * 60 + 59);
        EXPECT_GE(s[9].toInt(), 0);
        if (start[1] || start[3]) ++withTravel;
        if (start[2]) ++withOvertime;
    }
    EXPECT_GT(withTravel, 0);
    EXPECT_GT(withOvertime, 0);

    // Day marks: a present mark ends when it starts; an absence names the
    // return time, or 23:59 for not today.
    for (const QVariantList& m : rows(db(), "SELECT DATU_VEIDS, TIME_START, TIME_END FROM O_SERVIS_IZP WHERE DATU_VEIDS <= 2")) {
        ASSERT_TRUE(minutes(m[1]) && minutes(m[2])) << qPrintable(m[1].toString() + " " + m[2].toString());
        if (m[0].toInt() == 0) {
            EXPECT_EQ(m[1], m[2]);
        }
    }
}

TEST_F(DemoDataTest, RequestTimesAndPlannedDurationsAgree) {
    for (const QVariantList& r : rows(db(), "SELECT NUMURS, LAIKS, PLAN_LAIKS, TODO_TIME, PLAN_ILGUMS, PLAN_ILGUMS_TEXT, "
                                            "PLAN_ILGUMS_1_TEXT, PLAN_ILGUMS_2_TEXT, PLAN_ILGUMS_3_TEXT FROM O_SERVIS_PIET")) {
        SCOPED_TRACE(r[0].toString().trimmed().toStdString());
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(minutes(r[i])) << qPrintable(r[i].toString());
        const auto planned = minutes(r[5]);
        ASSERT_TRUE(planned);
        EXPECT_DOUBLE_EQ(r[4].toDouble() * 60, *planned);
        // Planned work may not run past midnight.
        EXPECT_LE(*minutes(r[2]) + *planned, 24 * 60);
        if (!r[6].isNull()) {
            int sum = 0;
            for (int i = 6; i <= 8; ++i)
                if (!r[i].isNull()) sum += minutes(r[i]).value_or(-10000);
            EXPECT_EQ(sum, *planned) << "work items add up to the planned duration";
        }
    }
    for (const QVariantList& c : rows(db(), "SELECT LAIKS_NO, LAIKS_LIDZ FROM O_REALIZ_IZP")) {
        ASSERT_TRUE(minutes(c[0]) && minutes(c[1]));
        EXPECT_LE(*minutes(c[0]), *minutes(c[1]));
    }
}

TEST_F(DemoDataTest, RequestStatusIsTheOneItsLastSheetLeft) {
    std::map<int, QVariantList> requests;
    for (const QVariantList& r : rows(db(), "SELECT ISN, STATUSS, NOR_STATUS FROM O_SERVIS_PIET")) requests[r[0].toInt()] = r;
    std::map<int, QVariantList> lastSheet;
    for (const QVariantList& s : rows(db(), "SELECT ISPARENT, NAV_IZPILD, NOR_STATUS FROM O_SERVIS_IZP "
                                            "WHERE DATU_VEIDS > 2 ORDER BY DATUMS, ISN")) {
        lastSheet[s[0].toInt()] = s;
        // Rejecting a request rejects its sheets, and only then are they rejected.
        EXPECT_EQ(s[2], requests[s[0].toInt()][2]);
    }
    const QStringList withoutSheets = {"Nav izpildīts", "Gaida apmaksu vai apstiprinājumu.", "Izpildes procesā...",
                                       "Klients noraidīja"};
    for (const auto& [isn, r] : requests) {
        const auto it = lastSheet.find(isn);
        if (it == lastSheet.end()) {
            EXPECT_TRUE(withoutSheets.contains(r[1].toString())) << qPrintable(r[1].toString());
        } else {
            EXPECT_EQ(r[1].toString(), it->second[1].toInt() == 1 ? "Bija pildīts." : "Ir izpildīts.");
        }
    }

    // A sales request shows the state of its latest contact.
    std::map<int, QString> salesStatus;
    for (const QVariantList& r : rows(db(), "SELECT ISN, STATUSS FROM O_REALIZ_PIET")) salesStatus[r[0].toInt()] = r[1].toString();
    std::map<int, QString> lastContact;
    for (const QVariantList& s : rows(db(), "SELECT ISPARENT, STATUSS, ISPARENT_FLAG FROM O_REALIZ_IZP ORDER BY DATUMS, ISN")) {
        ASSERT_EQ(s[2].toString(), "RP");
        ASSERT_TRUE(salesStatus.count(s[0].toInt()));
        lastContact[s[0].toInt()] = s[1].toString();
    }
    for (const auto& [isn, status] : salesStatus) {
        const auto it = lastContact.find(isn);
        EXPECT_EQ(status, it == lastContact.end() ? QString("Nav izpildīts") : it->second);
    }
}

TEST_F(DemoDataTest, HistoryEndsTodayAndThisMonthIsNotEmpty) {
    const QString today = kToday.toString("dd.MM.yyyy");
    EXPECT_GE(count(db(), QString("SELECT COUNT(*) FROM O_SERVIS_PIET WHERE DATUMS = '%1' AND NOR_STATUS IS NULL").arg(today)), 3);
    EXPECT_GE(count(db(), QString("SELECT COUNT(*) FROM O_REALIZ_PIET WHERE DATUMS = '%1'").arg(today)), 1);
    // Work and contacts lie in the past; only maintenance visits already
    // registered for the coming months are dated later, and have no sheets.
    EXPECT_EQ(count(db(), QString("SELECT COUNT(*) FROM O_SERVIS_IZP WHERE DATUMS > '%1' AND DATU_VEIDS <> 2").arg(today)), 0);
    EXPECT_EQ(count(db(), QString("SELECT COUNT(*) FROM O_REALIZ_IZP WHERE DATUMS > '%1'").arg(today)), 0);
    EXPECT_EQ(count(db(), QString("SELECT COUNT(*) FROM O_SERVIS_PIET P JOIN N_VEIDI V ON V.ISN = P.KONS_VEIDS "
                                  "WHERE P.DATUMS > '%1' AND V.GNOS <> 'Profilaktiskā apkope'").arg(today)),
              0);
    // The calendar: one row per day up to the end of the year, months before
    // the previous one locked.
    const int days = int(QDate(1995, 1, 1).daysTo(QDate(kToday.year(), 12, 31))) + 1;
    EXPECT_EQ(count(db(), "SELECT COUNT(DISTINCT DATUMS) FROM O_DIENAS_DX"), days);
    EXPECT_EQ(rows(db(), "SELECT FLAG FROM O_DIENAS_DX WHERE DATUMS = '31.07.2024'")[0][0].toString(), "T");
    EXPECT_EQ(rows(db(), "SELECT FLAG FROM O_DIENAS_DX WHERE DATUMS = '01.08.2024'")[0][0].toString(), "F");
}

TEST_F(DemoDataTest, GoodsLinesHaveExactlyOneExistingOwner) {
    struct Owner {
        const char* column;
        const char* table;
    };
    const Owner owners[] = {{"ISSPIET", "O_SERVIS_PIET"}, {"ISSIZP", "O_SERVIS_IZP"}, {"ISSIZP_REMONTS", "O_SERVIS_IZP"},
                            {"ISRPIET", "O_REALIZ_PIET"}, {"ISRIZP", "O_REALIZ_IZP"}};
    QStringList set;
    for (const Owner& o : owners) set << QString("(CASE WHEN %1 IS NULL THEN 0 ELSE 1 END)").arg(o.column);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM O_DETALAS WHERE " + set.join(" + ") + " <> 1"), 0);
    for (const Owner& o : owners) {
        SCOPED_TRACE(o.column);
        EXPECT_GT(count(db(), QString("SELECT COUNT(*) FROM O_DETALAS WHERE %1 IS NOT NULL").arg(o.column)), 0);
        EXPECT_EQ(count(db(), QString("SELECT COUNT(*) FROM O_DETALAS D WHERE D.%1 IS NOT NULL AND NOT EXISTS "
                                      "(SELECT 1 FROM %2 T WHERE T.ISN = D.%1)").arg(o.column, o.table)),
                  0);
    }
    // Serial items named by lines exist; warehouse lines belong to their heads.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM O_DETALAS D WHERE D.ISSN IS NOT NULL AND "
                          "NOT EXISTS (SELECT 1 FROM O_SN S WHERE S.ISN = D.ISSN)"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM O_PRCOUT L WHERE NOT EXISTS (SELECT 1 FROM O_PAVOUT H WHERE H.ISN = L.ISPAVOUT)"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM O_PASPRC L WHERE NOT EXISTS (SELECT 1 FROM O_PASPAV H WHERE H.ISN = L.ISPASPAV)"), 0);
    // Write-outs from sheets are the program's own "DX" invoices.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM O_SERVIS_IZP WHERE IR_VEIDOTS_IZR = 1"),
              count(db(), "SELECT COUNT(*) FROM O_PAVOUT WHERE NR_PAVADZ LIKE 'DX%'"));
}

TEST_F(DemoDataTest, ProjectsAndClientsAreLinkedWhereTheWindowsLook) {
    EXPECT_GT(count(db(), "SELECT COUNT(*) FROM O_SERVIS_PIET WHERE ISPARENT_FLAG = 'PR'"), 0);
    for (const char* table : {"O_SERVIS_PIET", "O_REALIZ_PIET", "O_DOKREG_HEAD"})
        EXPECT_EQ(count(db(), QString("SELECT COUNT(*) FROM %1 R WHERE R.ISPARENT_FLAG = 'PR' AND NOT EXISTS "
                                      "(SELECT 1 FROM O_PROJEKTI P WHERE P.ISN = R.ISPARENT)").arg(table)),
                  0)
            << table;
    // Structural units stand at the top of their client's tree or under a
    // unit of the same client, and name a contact person.
    EXPECT_GT(count(db(), "SELECT COUNT(*) FROM N_KL_STRV"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM N_KL_STRV U WHERE U.ATBILDPERSONA1 IS NULL OR (U.ISPARENT > 0 AND NOT EXISTS "
                          "(SELECT 1 FROM N_KL_STRV P WHERE P.ISN = U.ISPARENT AND P.ISKLIENT = U.ISKLIENT))"),
              0);
    // Every request's client and executor exist, so the inner joins of the
    // request lists show every request.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM O_SERVIS_PIET"),
              count(db(), "SELECT COUNT(*) FROM O_SERVIS_PIET P, N_KLIENT K, N_AGENTS A "
                          "WHERE P.ISKLIENT = K.ISN AND P.ISIZPILDITAJS = A.ISN AND P.ISKLIENT > 1"));
}

TEST_F(DemoDataTest, UsersHaveRightsStringsAgentsAndTheGivenPassword) {
    static const QRegularExpression rightsForm("^00_[TF]{4}01_[TF]{4}02_[TF]{4}03_[TF]{4}04_[TF]{4}"
                                               "05_[TF]{4}06_[TF]{4}07_[TF]{4}08_[TF]{4}09_[TF]{4}$");
    const auto users = rows(db(), "SELECT U.GNOS, U.DX_IESPEJAS, P.PAROLE, A.ISN FROM O_USERS U "
                                  "JOIN DX_PAROLES P ON P.ISUSERS = U.ISN "
                                  "LEFT JOIN N_AGENTS A ON A.ISN = U.ISAGENTS WHERE U.ISAGENTS IS NOT NULL");
    ASSERT_EQ(int(users.size()), count(db(), "SELECT COUNT(*) FROM N_AGENTS WHERE ISN > 1"));
    QSet<QString> rights, hashes;
    for (const QVariantList& u : users) {
        const QString name = security::DecodeText(u[0].toString());
        hashes.insert(u[2].toString());
        EXPECT_LE(name.size(), 8) << qPrintable(name);  // entry stamps hold 8 characters
        EXPECT_TRUE(rightsForm.match(u[1].toString()).hasMatch()) << qPrintable(u[1].toString());
        EXPECT_FALSE(u[3].isNull()) << qPrintable(name);
        rights.insert(u[1].toString());
    }
    EXPECT_GE(rights.size(), 4) << "several roles";
    // One password, but a salt per user: no two stored hashes alike.
    EXPECT_EQ(hashes.size(), users.size());
    for (const QVariantList& u : users)
        EXPECT_TRUE(security::verifyPassword(kUserPassword, u[2].toString()));
}
