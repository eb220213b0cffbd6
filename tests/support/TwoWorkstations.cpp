/*
 * Runs two copies of a workstation program against one server database and checks that saves made
 * at the same moment never store a request number twice. A setup block first runs the fixture and
 * counts the table's rows and distinct numbers. Each round then sends "new", "save" and "go" to
 * both programs over their standard input, and a third connection stores the offered number in
 * between. Answers come back one line at a time through readAnswer. Every command goes to both
 * programs before either answer is read, so the two work at the same time.
 */
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <array>
#include <memory>

#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/QStringPrinter.h"
#include "support/ServerDatabase.h"

namespace dx::test {
namespace {

// Only a guard against a program that hangs; a save takes a fraction of it.
constexpr int kAnswerWait = 120000;
// Every round adds three numbers: the third user's and one saved by each program. The final checks
// therefore expect 3 * kRounds = 60 new distinct numbers and 60 new rows.
constexpr int kRounds = 20;

// Blocks until a whole line is buffered. On a timeout it returns text beginning "no answer: "
// followed by the program's standard error, so the caller's comparison fails and shows why.
QString readAnswer(QProcess& program) {
    while (!program.canReadLine())
        if (!program.waitForReadyRead(kAnswerWait))
            return "no answer: " + program.readAllStandardError();
    return QString::fromUtf8(program.readLine()).trimmed();
}

}  // namespace

void RunTwoWorkstations(const TwoWorkstations& setup) {
    EngineDatabase database{Engine::Server, setup.source};
    DX_REQUIRE_ENGINE(database);
    const QString countRows = "SELECT COUNT(*) FROM " + setup.table;
    const QString countNumbers = "SELECT COUNT(DISTINCT " + setup.column + ") FROM " + setup.table;
    int rowsBefore = 0, numbersBefore = 0;
    {
        auto db = database.connect();
        for (const QString& sql : setup.fixture) db::Statement(*db, sql).execute();
        db->defaultTransaction().commit();
        rowsBefore = db::Statement(*db, countRows).scalar().toInt();
        numbersBefore = db::Statement(*db, countNumbers).scalar().toInt();
        // The second commit ends the transaction the two counts ran in, before the connection is
        // detached.
        db->defaultTransaction().commit();
        db->detach();
    }

    QTemporaryDir homes;
    std::array<std::unique_ptr<QProcess>, 2> programs;
    for (int i = 0; i < 2; ++i) {
        auto& program = programs[i];
        program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DX_SAVE_DB", database.params().location);
        env.insert("DX_SAVE_USER", database.params().user);
        env.insert("DX_SAVE_PASSWORD", database.params().password);
        // Each workstation its own settings.
        env.insert("HOME", homes.filePath(QString::number(i)));
        env.insert("XDG_CONFIG_HOME", homes.filePath(QString::number(i)));
        program->setProcessEnvironment(env);
        program->start(setup.program, {});
        ASSERT_TRUE(program->waitForStarted());
    }
    // Both programs must say "ready" before the first round. A failed ASSERT here returns from
    // this function, which ends the test.
    for (auto& program : programs) ASSERT_EQ(readAnswer(*program), "ready");

    auto third = database.connect();
    // One prepared insert is reused every round, with :N rebound each time.
    db::Statement thirdSaves(*third, setup.thirdUserInsert);
    QStringList numbers;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QStringList offered;
        // Both commands are written before either answer is read, so the programs choose their
        // next number at the same moment.
        for (auto& program : programs) program->write("new\n");
        for (auto& program : programs) offered << readAnswer(*program);
        ASSERT_EQ(offered[0], offered[1]);
        ASSERT_TRUE(offered[0].startsWith("new|"));
        // Drops the four characters "new|", leaving the offered number.
        const QString number = offered[0].mid(4);
        // The third user's row is committed before either program saves, so both saves find the
        // offered number taken. The number is padded on the left to 15 characters, so "42" becomes
        // 13 spaces then "42".
        thirdSaves.set("N", QString(number).rightJustified(15, ' ')).execute();
        third->defaultTransaction().commit();
        numbers << number;

        for (auto& program : programs) program->write("save\n");
        // Each program stops before posting and says "paused". "go" is sent only after both have
        // paused, so the two posts begin together.
        for (auto& program : programs) ASSERT_EQ(readAnswer(*program), "paused");
        for (auto& program : programs) program->write("go\n");
        int takenMeanwhile = 0;
        for (auto& program : programs) {
            const QStringList answer = readAnswer(*program).split('|');
            // An answer needs at least "saved", the stored number and one message text; the whole
            // answer is printed when it falls short.
            ASSERT_GE(answer.size(), 3) << qPrintable(answer.join('|'));
            EXPECT_EQ(answer[0], "saved") << qPrintable(answer.join('|'));
            numbers << answer[1];
            // A taken number is said with the information box, and only that.
            for (const QString& text : answer.mid(2))
                EXPECT_TRUE(text.contains("datu bazē jau eksistē!")) << qPrintable(text);
            // Every save meets the third user's number, so each answer is expected to carry one
            // message. Fields beyond that first one count numbers lost to the other program in the
            // meantime.
            takenMeanwhile += answer.size() - 3;
        }
        // The one that posted second was told its number went meanwhile.
        EXPECT_GE(takenMeanwhile, 1);
    }
    for (auto& program : programs) {
        // Closing standard input tells each program to finish. Each must then exit within the wait
        // with code 0, and its standard error is printed otherwise.
        program->closeWriteChannel();
        EXPECT_TRUE(program->waitForFinished(kAnswerWait));
        EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();
    }
    // The numbers gathered over all rounds must be 3 * kRounds distinct values. Otherwise a
    // program saved the third user's number or the other program's.
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 3 * kRounds)
        << qPrintable(numbers.join(' '));
    auto db = database.connect();
    EXPECT_EQ(db::Statement(*db, countNumbers).scalar().toInt(), numbersBefore + 3 * kRounds);
    EXPECT_EQ(db::Statement(*db, countRows).scalar().toInt(), rowsBefore + 3 * kRounds);
    db->detach();
}

}  // namespace dx::test
