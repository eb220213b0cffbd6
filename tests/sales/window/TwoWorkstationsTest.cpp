// Two workstations, each its own program with the sales window on one
// database of the test server, saving new sales requests with the same
// number at the same moment, round after round.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <array>
#include <memory>

#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/ServerDatabase.h"

using namespace dx;

namespace {

// Only a guard against a program that hangs; a save takes a fraction of it.
constexpr int kAnswerWait = 120000;

QString readAnswer(QProcess& program) {
    while (!program.canReadLine())
        if (!program.waitForReadyRead(kAnswerWait)) return "no answer: " + program.readAllStandardError();
    return QString::fromUtf8(program.readLine()).trimmed();
}

TEST(SalesTwoWorkstations, NewRequestsSavedAtTheSameMomentEachGetTheirOwnNumber) {
    dx::test::EngineDatabase database{dx::test::Engine::Server};
    DX_REQUIRE_ENGINE(database);
    {
        auto db = database.connect();
        for (const char* sql : {
                 "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Tirdzniecība')",
                 "INSERT INTO N_AGENTS (ISN, GNOS, ISNODALA) VALUES (3, 'Jānis', 2)",
                 "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS) VALUES (10, 'SIA Alfa', "
                 "'T', 3)",
                 "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
                 "ISNODALA, DATUMS) VALUES (101, '              1', 10, 3, 3, 2, 'TODAY')",
             })
            db::Statement(*db, QString::fromUtf8(sql)).execute();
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
        program->start(DX_SAVE_SALES_REQUESTS, {});
        ASSERT_TRUE(program->waitForStarted());
    }
    for (auto& program : programs) ASSERT_EQ(readAnswer(*program), "ready");

    // Each round both start a new request and take the same next number; a
    // third user stores that number first, so both saves say it is taken and
    // move on to the same next one; there both wait until they post at one
    // moment, each unaware of the other's number.
    constexpr int kRounds = 20;
    auto third = database.connect();
    db::Statement thirdSaves(*third,
                             "INSERT INTO O_REALIZ_PIET (NUMURS, ISKLIENT, ISPIETEICEJS, "
                             "ISIZPILDITAJS, ISNODALA, DATUMS) VALUES (:N, 10, 3, 3, 2, 'TODAY')");
    QStringList numbers;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QStringList offered;
        for (auto& program : programs) program->write("new\n");
        for (auto& program : programs) offered << readAnswer(*program);
        ASSERT_EQ(offered[0], offered[1]);
        ASSERT_TRUE(offered[0].startsWith("new|"));
        const QString number = offered[0].mid(4);
        thirdSaves.set("N", QString(number).rightJustified(15, ' ')).execute();
        third->defaultTransaction().commit();
        numbers << number;

        for (auto& program : programs) program->write("save\n");
        for (auto& program : programs) ASSERT_EQ(readAnswer(*program), "paused");
        for (auto& program : programs) program->write("go\n");
        int takenMeanwhile = 0;
        for (auto& program : programs) {
            const QStringList answer = readAnswer(*program).split('|');
            ASSERT_GE(answer.size(), 3) << qPrintable(answer.join('|'));
            EXPECT_EQ(answer[0], "saved") << qPrintable(answer.join('|'));
            numbers << answer[1];
            // A taken number is said with the information box, and only that.
            for (const QString& text : answer.mid(2))
                EXPECT_TRUE(text.contains("datu bazē jau eksistē!")) << qPrintable(text);
            takenMeanwhile += answer.size() - 3;
        }
        // The one that posted second was told its number went meanwhile.
        EXPECT_GE(takenMeanwhile, 1);
    }
    for (auto& program : programs) {
        program->closeWriteChannel();
        EXPECT_TRUE(program->waitForFinished(kAnswerWait));
        EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();
    }
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 3 * kRounds)
        << qPrintable(numbers.join(' '));
    auto db = database.connect();
    EXPECT_EQ(db::Statement(*db, "SELECT COUNT(DISTINCT NUMURS) FROM O_REALIZ_PIET").scalar().toInt(),
              3 * kRounds + 1);
    EXPECT_EQ(db::Statement(*db, "SELECT COUNT(*) FROM O_REALIZ_PIET").scalar().toInt(),
              3 * kRounds + 1);
    db->detach();
}

}  // namespace
