// The service request window on a server that is restarted while a request
// is being edited: the user is told once, the request stays in editing as
// typed, the lists are open again, and saving again writes the request.
#include <gtest/gtest.h>

#include <QAction>

#include "WindowFixture.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/PrivateServer.h"
#include "support/QStringPrinter.h"

using namespace dx;

namespace {

using dx::service::test::WindowFixture;

class ReconnectWindow : public WindowFixture {
protected:
    std::unique_ptr<db::Database> Connect() override {
        return db::Database::attach(server.params());
    }
    void SetUp() override {
        DX_REQUIRE_PRIVATE_SERVER(server);
        OpenWindow({
            "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
            "INSERT INTO N_AGENTS (ISN, GNOS, MAIL, ISNODALA) VALUES (2, 'Anna', "
            "'anna@firma.lv', 2)",
            "INSERT INTO N_AGENTS (ISN, GNOS, MAIL) VALUES (3, 'Jānis', 'janis@firma.lv')",
            "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, "
            "NEED_SEND_MAIL_IZPILDITAJAM) VALUES (3, 'Remonts', 'F', 'F')",
            "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS, LIGLIDZ) VALUES (10, 'SIA "
            "Alfa', 'T', 3, '31.12.2030')",
            "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
            "KONS_VEIDS, DATUMS, PLAN_DAT, STATUSS) VALUES (101, '              9', 10, 2, "
            "3, 3, '05.03.2024', '12.03.2024', 'Nav izpildīts')",
            "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
            "KONS_VEIDS, DATUMS) VALUES (102, '             10', 10, 2, 3, 3, '07.03.2024')",
            "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
            "DATUMS, DATU_VEIDS) VALUES (201, 101, 'SP', 3, 10, '06.03.2024', 3)",
        });
    }

    test::PrivateServer server;
};

TEST_F(ReconnectWindow, ARequestBeingEditedSurvivesAServerRestartAndSavesAgain) {
    const int listed = requests().rowCount();
    const int isn = requests().value("ISN").toInt();
    trigger("tbEdit");
    ASSERT_EQ(requests().state(), data::DatasetState::Edit);
    requests().setValue("PERSONA", QString::fromUtf8("Pēteris"));
    requests().setValue("ISNODALA", 2);
    requests().setValue("PLAN_ILGUMS", 1);
    requests().setValue("LAIKS", "10:00");
    requests().setValue("PLAN_LAIKS", "11:00");
    requests().setValue("PIEZIMES", "Nedarbojas kase");

    // Another user changes another request meanwhile: the list read again
    // shows it.
    {
        auto other = db::Database::attach(server.params());
        db::Statement(*other, "UPDATE O_SERVIS_PIET SET PERSONA = 'Cits' WHERE ISN <> :ISN")
            .set("ISN", isn)
            .execute();
        other->defaultTransaction().commit();
    }

    ASSERT_TRUE(server.stop() && server.start()) << qPrintable(server.missingReason());
    dialogs.messages.clear();
    trigger("tbSave");
    ASSERT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join(" | "));
    EXPECT_EQ(dialogs.messages[0].kind, widgets::MessageKind::Warning);
    EXPECT_TRUE(dialogs.lastText().contains("ir atjaunots")) << qPrintable(dialogs.lastText());
    EXPECT_EQ(requests().state(), data::DatasetState::Edit);
    EXPECT_EQ(requests().value("ISN").toInt(), isn);
    EXPECT_EQ(requests().value("PERSONA").toString(), QString::fromUtf8("Pēteris"));
    EXPECT_TRUE(child<QAction>("tbSave")->isEnabled());
    // The list is open again on the new connection.
    ASSERT_EQ(requests().rowCount(), listed);
    for (int row = 0; row < listed; ++row)
        if (row != requests().currentRow())
            EXPECT_EQ(requests().value(row, "PERSONA").toString(), "Cits") << row;

    trigger("tbSave");
    EXPECT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    EXPECT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.lastText());
    EXPECT_EQ(
        scalar(QString("SELECT PERSONA FROM O_SERVIS_PIET WHERE ISN = %1").arg(isn)).toString(),
        QString::fromUtf8("Pēteris"));
}

TEST_F(ReconnectWindow, WhileTheServerIsDownTheRequestWaitsInEditing) {
    trigger("tbEdit");
    requests().setValue("PERSONA", "Ilze");
    requests().setValue("ISNODALA", 2);
    requests().setValue("PLAN_ILGUMS", 1);
    requests().setValue("LAIKS", "10:00");
    requests().setValue("PLAN_LAIKS", "11:00");
    requests().setValue("PIEZIMES", "Nedarbojas kase");
    ASSERT_TRUE(server.stop());
    dialogs.messages.clear();
    trigger("tbSave");
    ASSERT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join(" | "));
    EXPECT_TRUE(dialogs.lastText().contains("neizdevās atjaunot"))
        << qPrintable(dialogs.lastText());
    EXPECT_EQ(requests().state(), data::DatasetState::Edit);
    EXPECT_EQ(requests().value("PERSONA").toString(), "Ilze");

    ASSERT_TRUE(server.start()) << qPrintable(server.missingReason());
    trigger("tbSave");  // restores the connection and says so
    EXPECT_TRUE(dialogs.lastText().contains("ir atjaunots")) << qPrintable(dialogs.lastText());
    trigger("tbSave");
    EXPECT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET WHERE PERSONA = 'Ilze'").toInt(), 1);
}

}  // namespace
