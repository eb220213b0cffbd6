// The program on the firm's existing database (tests/fixtures/firm) as it
// stands and once prepared: logins with the coded passwords, keys beside
// the other programs' MAX(ISN)+1 ones, the calendar keyed 1, the views
// without the program's extra columns, and request numbers kept unique
// without a unique index.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "admin/logic/Users.h"
#include "clients/logic/ClientSearch.h"
#include "core/Login.h"
#include "core/Passwords.h"
#include "core/PeriodLock.h"
#include "core/TData.h"
#include "data/Field.h"
#include "db/DbError.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "db/TextBlobs.h"
#include "documents/logic/DocumentRecord.h"
#include "db/Transaction.h"
#include "projects/logic/ProjectLogic.h"
#include "reports/logic/ClientReports.h"
#include "sales/logic/SalesSave.h"
#include "schema/OwnObjects.h"
#include "schema/Schema.h"
#include "search/logic/Search.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"
#include "service/logic/RequestEditing.h"
#include "service/logic/RequestFilter.h"
#include "settings/SettingsStore.h"
#include "support/FirmDatabase.h"
#include "support/ServerDatabase.h"
#include "support/TestDatabase.h"
#include "util/Text.h"

namespace dx {
namespace {

using core::LoginOutcome;

class FirmDatabase : public ::testing::Test {
protected:
    test::ScopedSettings settings;
    test::TestDatabase file{test::firmDatabasePath()};

    LoginOutcome LogIn(const QString& user, const QString& password) {
        core::TData data;
        const LoginOutcome outcome = core::Login(data, file.path(), user, password).outcome;
        data.Disconnect();
        return outcome;
    }
    void Prepare() {
        auto db = file.connect();
        schema::RunPreparation(*db, schema::PlanPreparation(*db));
        db->detach();
    }
    QVariant Value(const QString& sql) {
        auto db = file.connect();
        const QVariant v = db::Statement(*db, sql).scalar();
        db->defaultTransaction().commit();
        db->detach();
        return v;
    }
    QString Pasword(const QString& user) {
        return Value("SELECT PASWORD FROM O_USERS WHERE GNOS = '" +
                     security::CodeText(user).replace("'", "''") + "'")
            .toString();
    }
    QString Hash(int userIsn) {
        auto db = file.connect();
        const QString hash = core::ReadPasswordHash(*db, userIsn);
        db->detach();
        return hash;
    }
};

TEST_F(FirmDatabase, LogsInWithTheCodedPasswordsAsTheyStandAndWritesNothing) {
    struct Case {
        const char* user;
        const char* password;
        LoginOutcome outcome;
    };
    for (const Case& c : {Case{"ADMIN", "VECAIS1", LoginOutcome::LoggedIn},
                          Case{"ILZE", "KALNS7", LoginOutcome::LoggedIn},
                          Case{"ILZE", "KALNS", LoginOutcome::WrongPassword},  // a prefix
                          Case{"ILZE", "KALNS77", LoginOutcome::WrongPassword},
                          Case{"ILZE", "VECAIS1", LoginOutcome::WrongPassword},
                          Case{"JURIS", "", LoginOutcome::WrongPassword},
                          Case{"ANNA", "KALNS7", LoginOutcome::UnknownUser}}) {
        SCOPED_TRACE(QString("%1/%2").arg(c.user, c.password).toStdString());
        EXPECT_EQ(LogIn(c.user, c.password), c.outcome);
    }
    EXPECT_EQ(Pasword("ILZE"), security::CodeText("KALNS7"));
    EXPECT_EQ(
        Value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING 'DX_'").toInt(),
        0);
}

TEST_F(FirmDatabase, APreparedDatabaseKeepsAHashBesideTheCodedPasswordWrittenAtTheFirstLogin) {
    Prepare();
    EXPECT_TRUE(Hash(2).isEmpty());
    ASSERT_EQ(LogIn("ILZE", "KALNS7"), LoginOutcome::LoggedIn);
    const QString hash = Hash(2);
    EXPECT_TRUE(security::verifyPassword("KALNS7", hash)) << qPrintable(hash);
    // The warehouse program still reads the coded form.
    EXPECT_EQ(Pasword("ILZE"), security::CodeText("KALNS7"));
    EXPECT_EQ(LogIn("ILZE", "KALNS7"), LoginOutcome::LoggedIn);
    EXPECT_EQ(Hash(2), hash) << "a hash that verifies stays";
    EXPECT_EQ(LogIn("ILZE", "KALNS8"), LoginOutcome::WrongPassword);

    // The warehouse program changed the password in its coded form: the new
    // one logs in and becomes the hash, the old one no longer does.
    {
        auto db = file.connect();
        db::Statement(*db, "UPDATE O_USERS SET PASWORD = :P WHERE ISN = 2")
            .set("P", security::CodeText("JAUNA5"))
            .execute();
        db->defaultTransaction().commit();
        db->detach();
    }
    EXPECT_EQ(LogIn("ILZE", "JAUNA5"), LoginOutcome::LoggedIn);
    EXPECT_TRUE(security::verifyPassword("JAUNA5", Hash(2)));
    EXPECT_EQ(LogIn("ILZE", "KALNS7"), LoginOutcome::WrongPassword);
}

TEST_F(FirmDatabase, WithTheWarehouseSettingOffTheCodedPasswordsAreClearedAndTheHashesServe) {
    Prepare();
    {
        auto db = file.connect();
        core::SetCodedPasswords(*db, false);
        EXPECT_FALSE(schema::ReadOwnObjects(*db).codedPasswords);
        db->detach();
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM O_USERS WHERE PASWORD IS NOT NULL").toInt(), 0);
    // JURIS never logged in: his hash was made from the coded password.
    EXPECT_EQ(LogIn("JURIS", "OZOLS"), LoginOutcome::LoggedIn);
    EXPECT_EQ(LogIn("JURIS", "OZOLI"), LoginOutcome::WrongPassword);

    // A password the administrator sets goes into the hash alone.
    {
        auto db = file.connect();
        admin::UserRecord juris = admin::ReadUser(*db, 3);
        admin::SaveUser(*db, juris, "ZILS9");
        db->detach();
    }
    EXPECT_TRUE(Pasword("JURIS").isEmpty());
    EXPECT_EQ(LogIn("JURIS", "ZILS9"), LoginOutcome::LoggedIn);
    EXPECT_EQ(LogIn("JURIS", "OZOLS"), LoginOutcome::WrongPassword);
}

TEST_F(FirmDatabase, APasswordNeedsThePreparedDatabaseAndWithTheSettingOnFitsTheColumn) {
    {
        auto db = file.connect();
        admin::UserRecord ilze = admin::ReadUser(*db, 2);
        const util::CheckResult check = admin::CheckSave(*db, ilze, "CITA1");
        EXPECT_FALSE(check.ok());
        EXPECT_EQ(check.focus, "ParoleEd");
        EXPECT_TRUE(check.message.contains("dorvinex-db prepare")) << qPrintable(check.message);
        try {
            admin::SaveUser(*db, ilze, "CITA1");
            ADD_FAILURE() << "saved a password with nowhere to keep its hash";
        } catch (const data::DataError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("dorvinex-db prepare")) << e.what();
        }
        // Rights without a new password are saved as they are.
        ilze.prices = "|3|";
        admin::SaveUser(*db, ilze, QString());
        db->detach();
    }
    EXPECT_EQ(Value("SELECT AIZLIEGTCENAS FROM O_USERS WHERE ISN = 2").toString(), "|3|");
    EXPECT_EQ(Pasword("ILZE"), security::CodeText("KALNS7"));

    Prepare();
    auto db = file.connect();
    admin::UserRecord ilze = admin::ReadUser(*db, 2);
    EXPECT_THROW(admin::SaveUser(*db, ilze, QString(31, 'A')), data::DataError);
    admin::SaveUser(*db, ilze, "CITA1");
    db->detach();
    EXPECT_EQ(Pasword("ILZE"), security::CodeText("CITA1"));
    EXPECT_EQ(LogIn("ILZE", "CITA1"), LoginOutcome::LoggedIn);
}

TEST_F(FirmDatabase, ADatabaseOfANewerProgramIsRefusedAtLogin) {
    Prepare();
    {
        auto db = file.connect();
        db::Statement(*db, "UPDATE DX_DATUBAZE SET VERSIJA = :V")
            .set("V", schema::kOwnObjectsVersion + 1)
            .execute();
        db->defaultTransaction().commit();
        db->detach();
    }
    core::TData data;
    const core::LoginAttempt attempt = core::Login(data, file.path(), "ADMIN", "VECAIS1");
    EXPECT_EQ(attempt.outcome, LoginOutcome::DatabaseTooNew);
    EXPECT_TRUE(attempt.errorText.contains("jaunāka programmas versija"))
        << qPrintable(attempt.errorText);
    EXPECT_TRUE(data.session().UserName.isEmpty());
}

TEST_F(FirmDatabase, TheCalendarKeyedOneLocksItsDaysAndIsFilledOnce) {
    auto db = file.connect();
    struct Case {
        QDate day;
        bool open;
    };
    for (const Case& c : {Case{QDate(2020, 1, 10), false}, Case{QDate(2020, 1, 11), false},
                          Case{QDate(2020, 2, 10), true}, Case{QDate(2020, 1, 12), true}})
        EXPECT_EQ(core::periodlock::IsDayOpen(*db, c.day), c.open) << qPrintable(c.day.toString());
    const auto march = [&] {
        return db::Statement(*db,
                             "SELECT COUNT(*) FROM O_DIENAS_DX WHERE ISN = 1 AND "
                             "DATUMS BETWEEN '01.03.2020' AND '31.03.2020'")
            .scalar()
            .toInt();
    };
    EXPECT_EQ(core::periodlock::MonthDays(*db, 2020, 3).size(), 31u);
    EXPECT_EQ(march(), 31);
    core::periodlock::SetDayLocked(*db, QDate(2020, 3, 15), true);
    EXPECT_FALSE(core::periodlock::IsDayOpen(*db, QDate(2020, 3, 15)));
    EXPECT_TRUE(core::periodlock::IsDayOpen(*db, QDate(2020, 3, 16)));
    core::periodlock::MonthDays(*db, 2020, 3);
    EXPECT_EQ(march(), 31) << "the month was filled again";
    db->defaultTransaction().rollback();
    db->detach();
}

TEST_F(FirmDatabase, NewKeysPassTheOtherProgramsKeysWhetherAGeneratorLagsOrIsMissing) {
    auto db = file.connect();
    // No generator for the sheets: MAX(ISN)+1 in the writing transaction.
    EXPECT_EQ(db::KeyGenerator(*db, "O_SERVIS_IZP"), "");
    EXPECT_EQ(db::NewKey(*db, "O_SERVIS_IZP"), 3);
    // A generator two keys behind: moved past them first.
    EXPECT_EQ(db::NewKey(*db, "O_SERVIS_PIET"), 5);
    EXPECT_EQ(db::NewKey(*db, "O_SERVIS_PIET"), 6);
    db->defaultTransaction().rollback();

    // Keys far apart, and up to the largest an integer holds: the largest
    // is found exactly, with or without a generator.
    for (const int far : {1000, 70001, 123457, 2147483646}) {
        db::Statement(*db, QString("INSERT INTO O_SERVIS_IZP (ISN) VALUES (%1)").arg(far))
            .execute();
        db::Statement(*db, QString("INSERT INTO O_SERVIS_PIET (ISN, ISKLIENT, ISPIETEICEJS) "
                                   "VALUES (%1, 2, 2)")
                               .arg(far))
            .execute();
        for (const char* table : {"O_SERVIS_IZP", "O_SERVIS_PIET"})
            EXPECT_EQ(db::NewKey(*db, table), far + 1) << table << " " << far;
        db->defaultTransaction().rollback();
    }

    // A sales follow-up request: the trigger's generator stood at 0 beside
    // two requests, the number is the next one.
    sales::FollowUpSource sheet;
    sheet.client = 2;
    sheet.agent = 2;
    sheet.department = 2;
    sheet.phone = "67000001";
    sheet.comments = "Atkārtots zvans";
    const sales::FollowUpResult r = sales::CreateFollowUpRequest(*db, sheet);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_GT(r.isn, 2);
    EXPECT_EQ(r.number.trimmed(), "3");
    db->defaultTransaction().commit();
    db->detach();
}

TEST_F(FirmDatabase, ProjectWorksAndClientActivitiesReadWithoutTheProgramsViewColumns) {
    auto db = file.connect();
    db::Statement works(*db, projects::RelatedWorksSql());
    works.set("ISN", 1).execute();
    QStringList rows;
    while (works.next())
        rows << works.value("DEP").toString() + works.value("NUMURS").toString().trimmed() + "/" +
                    works.value("PIETISN").toString();
    works.close();
    EXPECT_EQ(rows, QStringList({"S3/4", "R2/2"}));
    EXPECT_EQ(projects::ReadProjectPrintout(*db, 1).lines.count(), 2);

    reports::ActivitiesInput input;
    input.client = 2;
    input.from = QDate(2020, 1, 1);
    input.to = QDate(2020, 1, 31);
    // Request 1's sheet and sales request 1's sheet; a rejected sheet is none.
    EXPECT_EQ(reports::ReadActivities(*db, input).count(), 2);
    db::Statement(*db, "UPDATE O_REALIZ_IZP SET NOR_STATUS = 'T' WHERE ISN = 1").execute();
    db->defaultTransaction().commit();
    EXPECT_EQ(reports::ReadActivities(*db, input).count(), 1);
    db->defaultTransaction().rollback();
    db->detach();
}

TEST_F(FirmDatabase, ANewRequestNumberIsRefusedWhenStoredAlreadyOrWhileAnotherUserStoresIt) {
    Prepare();
    auto first = file.connect();
    auto second = file.connect();
    const QString five = QString("5").rightJustified(15, ' ');
    // The first user takes the turn and writes 5, not yet committed.
    util::GuardNewNumber(*first, service::ServiceRequestNumbers(), five);
    db::Statement(*first,
                  "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS) "
                  "VALUES (10, :N, 2, 2)")
        .set("N", five)
        .execute();
    // The second waits for the turn and gives up: the number counts as taken.
    try {
        util::GuardNewNumber(*second, service::ServiceRequestNumbers(), five);
        ADD_FAILURE() << "two users wrote one number";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(util::IsNumberTakenMeanwhile(e)) << qPrintable(e.message());
    }
    first->defaultTransaction().commit();
    // Now the stored number itself refuses it; the older repeated 2 too.
    for (const char* number : {"5", "2"}) {
        try {
            util::GuardNewNumber(*second, service::ServiceRequestNumbers(),
                                 QString(number).rightJustified(15, ' '));
            ADD_FAILURE() << number;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(util::IsNumberTakenMeanwhile(e)) << qPrintable(e.message());
        }
    }
    EXPECT_NO_THROW(util::GuardNewNumber(*second, service::ServiceRequestNumbers(),
                                         QString("6").rightJustified(15, ' ')));
    second->defaultTransaction().rollback();
    first->detach();
    second->detach();
}

TEST_F(FirmDatabase, ClientSearchFoldsLatvianLettersInADatabaseWithoutACharacterSet) {
    auto db = file.connect();
    for (const char* typed : {"saules dā", "SAULES DĀ", "Saules Dārzs"}) {
        clients::ClientSeek seek;
        seek.setField("GNOS", QString::fromUtf8(typed));
        seek.apply();
        const data::SqlFragment where = seek.where();
        db::Statement select(*db, "SELECT ISN FROM N_KLIENT N_K WHERE " + where.text);
        for (auto it = where.params.begin(); it != where.params.end(); ++it)
            select.set(it.key(), it.value());
        select.execute();
        ASSERT_TRUE(select.next()) << typed;
        EXPECT_EQ(select.value(0).toInt(), 2) << typed;
        select.close();
    }
    db->detach();
}

TEST_F(FirmDatabase, TheMainWindowSearchFoldsLatvianLettersInNamesAndNotes) {
    auto db = file.connect();
    // Request 1's notes "Nedrukā"; its client "Saules dārzs" has requests 1, 3 and 4.
    struct Case {
        const char* typed;
        std::set<int> requests;
    };
    for (const Case& c : {Case{"NEDRUKĀ", {1}}, Case{"saules DĀ", {1, 3, 4}}}) {
        const search::SearchResults found =
            search::RunSearch(*db, search::ParseSearchText(QString::fromUtf8(c.typed)),
                              {search::RecordKind::ServiceRequest});
        std::set<int> requests;
        for (const search::SearchHit& hit : found.hits) requests.insert(hit.isn);
        EXPECT_EQ(requests, c.requests) << c.typed;
    }
    db->detach();
}

TEST_F(FirmDatabase, NotesInBlobsOfSubTypeZeroAreReadAndWrittenAsWindows1257Text) {
    db::SetTextBlobColumns(schema::textBlobColumns());
    auto db = file.connect();
    const QString typed = QString::fromUtf8("Jāpārbauda šķidrums");
    db::Statement(*db, "UPDATE O_SERVIS_PIET SET PIEZIMES = :P WHERE ISN = 2")
        .set("P", typed)
        .execute();
    db::Statement notes(*db, "SELECT PIEZIMES, SCANNED FROM O_SERVIS_PIET WHERE ISN = 2");
    EXPECT_EQ(notes.field(0).type, db::FieldType::TextBlob);
    EXPECT_EQ(notes.field(1).type, db::FieldType::BinaryBlob);
    EXPECT_EQ(notes.scalar().toString(), typed);
    // The bytes the earlier program reads: windows-1257, one a letter.
    db::Statement length(*db, "SELECT OCTET_LENGTH(PIEZIMES) FROM O_SERVIS_PIET WHERE ISN = 2");
    EXPECT_EQ(length.scalar().toInt(), typed.size());
    EXPECT_EQ(
        db::Statement(*db, "SELECT PIEZIMES FROM O_SERVIS_PIET WHERE ISN = 1").scalar().toString(),
        QString::fromUtf8("Nedrukā"));
    db->defaultTransaction().rollback();
    db->detach();
}

// Names with every Latvian capital, each after its plain letter, in the
// Latvian order: Č after C, Ģ after G, ... Ž after Z, small letters beside
// capitals. (The database's collation takes the long vowels Ā, Ē, Ī, Ū for
// letters of their own, after A, E, I, U; Qt's Latvian sorts them with their
// short vowels: the names here are in the order both give.)
const char* const kLatvianOrder[] = {
    "Auto serviss", "Āzis SIA", "Cits",  "čaklie",     "Čeku aparāti", "Egle",
    "Ēzelis",       "Gints",    "Ģirts", "Ints",       "Īve",          "Kalns",
    "Ķekava",       "Lapa",     "Ļena",  "Nauris",     "Ņina",         "Sala",
    "Šķērsiela 5",  "Ubags",    "Ūdens", "ZS Zeltiņi", "žagata"};

// The client register's list and the document register's order by client
// (both ways) in the Latvian order, on the firm's database (a database
// without a character set) as it stands and once prepared (then their first
// screens come from an index), and on the program's own database.
TEST(LatvianOrder, TheClientRegisterListsNamesInTheLatvianOrder) {
    test::ScopedSettings settings;
    QStringList expected;
    for (const char* name : kLatvianOrder) expected << QString::fromUtf8(name);
    for (int c = 1; c < expected.size(); ++c)
        EXPECT_LT(util::LatvianCompare(expected[c - 1], expected[c]), 0)
            << qPrintable(expected[c - 1]) << " / " << qPrintable(expected[c]);

    struct Case {
        const char* name;
        bool firm;
        bool prepared;
    };
    for (const Case& c :
         {Case{"firm", true, false}, Case{"firm prepared", true, true}, Case{"own", false, true}}) {
        const auto file = c.firm ? std::make_unique<test::TestDatabase>(test::firmDatabasePath())
                                 : std::make_unique<test::TestDatabase>();
        auto db = file->connect();
        if (c.prepared) schema::RunPreparation(*db, schema::PlanPreparation(*db));
        db::Statement(*db, "DELETE FROM N_KLIENT WHERE ISN > 1").execute();
        // Inserted in reverse, so that no order of insertion passes for the Latvian one.
        int isn = 1000;
        for (auto it = expected.crbegin(); it != expected.crend(); ++it)
            db::Statement(*db, "INSERT INTO N_KLIENT (ISN, GNOS) VALUES (:ISN, :GNOS)")
                .set("ISN", ++isn)
                .set("GNOS", *it)
                .execute();
        db->defaultTransaction().commit();

        const data::SqlFragment list = clients::ClientListSql(clients::ClientSeek(), {});
        db::Statement select(*db, list.text);
        select.execute();
        QStringList names;
        while (select.next())
            if (select.value("ISN").toInt() > 1) names << select.value("GNOS").toString();
        EXPECT_EQ(names, expected) << c.name;
        if (c.prepared) EXPECT_TRUE(select.plan().contains("DX_N_KLIENT_GNOS_LV")) << c.name;
        select.close();

        // One document of each client, handed to an agent.
        db::Statement(*db,
                      "INSERT INTO O_DOKREG_HEAD (ISN, ISKLIENT, ISIZPILDITAJS) SELECT ISN + 5000, ISN, "
                      "(SELECT MIN(ISN) FROM N_AGENTS) FROM N_KLIENT WHERE ISN > 1000")
            .execute();
        for (bool descending : {false, true}) {
            db::Statement documents(
                *db, documents::DocumentListSql({}, documents::OrderClause({"KLIENTS", descending})));
            documents.execute();
            QStringList byClient;
            while (documents.next())
                if (documents.value("ISN").toInt() > 5000) byClient << documents.value("KLIENTS").toString();
            QStringList wanted = expected;
            if (descending) std::reverse(wanted.begin(), wanted.end());
            EXPECT_EQ(byClient, wanted) << c.name << (descending ? " descending" : "");
            if (c.prepared)
                EXPECT_TRUE(documents.plan().contains(descending ? "N_K ORDER DX_N_KLIENT_GNOS_LV_DESC"
                                                                 : "N_K ORDER DX_N_KLIENT_GNOS_LV"))
                    << c.name << qPrintable(" " + documents.plan());
        }
        db->defaultTransaction().rollback();
        db->detach();
    }
}

// Choices holding keys of a database (a filter's executor, a new request's
// requester) are kept per database: another database never takes them for
// its own keys; an order (no key) stays the user's for every database.
TEST(DatabaseChoices, KeysChosenInOneDatabaseAreNotTakenByAnother) {
    test::ScopedSettings settings;
    test::TestDatabase first{test::firmDatabasePath()}, second{test::firmDatabasePath()};
    core::TData data;
    const auto logIn = [&](const test::TestDatabase& file) {
        data.Disconnect();
        ASSERT_EQ(core::Login(data, file.path(), "ILZE", "KALNS7").outcome,
                  core::LoginOutcome::LoggedIn);
    };
    const QDate today(2026, 12, 13);

    logIn(first);
    service::RequestFilter filter = service::RestoreRequestFilter(today);
    filter.executor = 9;
    filter.client = 2;
    service::StoreRequestFilter(filter);
    service::ServiceDefaults defaults = service::ReadServiceDefaults();
    defaults.requester = 9;
    service::WriteServiceDefaults(defaults);
    service::WriteSortTexts({"NUMURS,DATUMS,ISN", {}});

    logIn(second);
    filter = service::RestoreRequestFilter(today);
    EXPECT_EQ(filter.executor, -1);
    EXPECT_EQ(filter.client, -1);
    EXPECT_EQ(service::ReadServiceDefaults().requester, -1);
    EXPECT_EQ(service::ReadSortTexts().requests, "NUMURS,DATUMS,ISN");

    logIn(first);
    filter = service::RestoreRequestFilter(today);
    EXPECT_EQ(filter.executor, 9);
    EXPECT_EQ(filter.client, 2);
    EXPECT_EQ(service::ReadServiceDefaults().requester, 9);
    data.Disconnect();
}

TEST(ServerLogin, NoServerPasswordIsBuiltIn) {
    test::EngineDatabase database{test::Engine::Server, test::firmDatabasePath()};
    DX_REQUIRE_ENGINE(database);
    test::ScopedSettings settings;
    settings::WriteSettingString(database.params().user, "User", "Connection");
    core::TData data;
    // Without a password in the settings the server refuses, and the user
    // is told where the password goes.
    core::LoginAttempt attempt =
        core::Login(data, database.params().location, "ADMIN", "NEPAREIZA");
    EXPECT_EQ(attempt.outcome, LoginOutcome::ConnectFailed);
    EXPECT_TRUE(attempt.advice.startsWith(QString::fromUtf8("Datu bāzes serveris neatzina")))
        << qPrintable(attempt.advice);
    data.Disconnect();
    settings::WriteSettingString(database.params().password, "Password", "Connection");
    attempt = core::Login(data, database.params().location, "ADMIN", "NEPAREIZA");
    EXPECT_EQ(attempt.outcome, LoginOutcome::WrongPassword);  // through to the user's own check
    data.Disconnect();
}

}  // namespace
}  // namespace dx
