// The program told to end by a signal (the desktop's logout or shutdown, a
// closed terminal, Ctrl+C) ends as "Beigt darbu" does, without asking: the
// real program's run on a server of the test's own, with a request being
// edited and not saved; and its handlers, not the database client's, are
// the ones the signal reaches.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "shell/EndOnSignals.h"
#include "support/PrivateServer.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

using namespace dx;

namespace {

class ProgramEnd : public ::testing::Test {
protected:
    void SetUp() override {
        DX_REQUIRE_PRIVATE_SERVER(server);
        // A request of this month (the list's first filter) to edit.
        auto db = db::Database::attach(server.params());
        for (const char* sql : {
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
                 "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (3, 'Remonts')",
                 "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (10, 'SIA Alfa', 'T')",
             })
            db::Statement(*db, QString::fromUtf8(sql)).execute();
        db::Statement(*db,
                      "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, "
                      "ISIZPILDITAJS, KONS_VEIDS, DATUMS, PIEZIMES) VALUES (101, '              9', "
                      "10, 3, 3, 3, :TODAY, 'Nedarbojas kase')")
            .set("TODAY", QDate::currentDate())
            .execute();
        db->defaultTransaction().commit();
    }

    // Whether the server lists the attachment `id`, asked over another one.
    bool attached(int id) {
        auto other = db::Database::attach(server.params());
        return db::Statement(*other,
                             "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " +
                                 QString::number(id))
                   .scalar()
                   .toInt() == 1;
    }
    QString notesStored() {
        auto other = db::Database::attach(server.params());
        return db::Statement(*other, "SELECT PIEZIMES FROM O_SERVIS_PIET WHERE ISN = 101")
            .scalar()
            .toString();
    }

    test::PrivateServer server;
};

TEST_F(ProgramEnd, ASignalEndsTheLoggedInProgramAsBeigtDarbuWithoutAskingOrSaving) {
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir settings;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", settings.path());
        const db::ConnectParams params = server.params();
        env.insert("DX_PROGRAM_DB", params.location);
        env.insert("DX_PROGRAM_DB_USER", params.user);
        env.insert("DX_PROGRAM_DB_PASSWORD", params.password);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(DX_LOGGED_IN_PROGRAM, QStringList());
        ASSERT_TRUE(program.waitForStarted());
        QString ready;
        while (!ready.startsWith("ready") && !ready.startsWith("failed") &&
               program.waitForReadyRead(60000))
            while (program.canReadLine()) ready = QString::fromUtf8(program.readLine()).trimmed();
        const QStringList said = ready.split(' ');
        ASSERT_EQ(said.size(), 4) << qPrintable(ready);
        ASSERT_EQ(said[0], "ready") << qPrintable(ready);
        const int attachment = said[1].toInt();
        EXPECT_EQ(said[2], "101");
        ASSERT_TRUE(attached(attachment));

        QElapsedTimer ending;
        ending.start();
        ASSERT_EQ(::kill(pid_t(program.processId()), c.signal), 0);
        ASSERT_TRUE(program.waitForFinished(10000)) << "still running after 10 s";
        EXPECT_LT(ending.elapsed(), 5000);
        // It ended by itself, not by the signal's default action.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(attached(attachment));
        // Nothing the user had not saved was saved; the windows closed as
        // "Beigt darbu" closes them (each stores its place).
        EXPECT_EQ(notesStored(), "Nedarbojas kase");
        QSettings stored(settings.filePath("Pelnaks/Dorvinex.conf"), QSettings::IniFormat);
        EXPECT_TRUE(stored.contains(said[3] + "Left")) << qPrintable(stored.allKeys().join(' '));
    }
}

// The database client takes SIGTERM and SIGINT at its first call (its
// handler ends every attachment of the process and leaves it running); the
// program's handlers, installed again after it, are the only ones a signal
// reaches: the program is told, and its attachment still works until the
// program ends it.
TEST(EndOnSignals, InstalledAgainAfterTheClientsFirstCallTheyAloneGetTheSignal) {
    std::vector<int> told;
    shell::EndOnSignals ends([&](int signal) { told.push_back(signal); });
    ASSERT_TRUE(ends.installed());
    test::TestDatabase file;
    auto db = file.connect();
    ends.install();
    ASSERT_TRUE(ends.installed());

    ASSERT_EQ(::raise(SIGTERM), 0);
    QTest::qWait(500);
    EXPECT_EQ(told, std::vector<int>{SIGTERM});
    EXPECT_EQ(db::Statement(*db, "SELECT 7 FROM RDB$DATABASE").scalar().toInt(), 7);
}

}  // namespace
