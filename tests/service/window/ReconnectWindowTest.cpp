// The service request window on a server that is restarted while a request
// is being edited: the user is told once, the request stays in editing as
// typed, the lists are open again, and saving again writes the request. A
// window left idle while the server restarts: the first row change costs one
// message at most and shows the record.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "WindowFixture.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/PrivateServer.h"
#include "support/QStringPrinter.h"
#include "widgets/DbGrid.h"
#include "widgets/DbMemo.h"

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
            "KONS_VEIDS, DATUMS, PIEZIMES) VALUES (102, '             10', 10, 2, 3, 3, "
            "'07.03.2024', 'Printeris nedrukā')",
            "UPDATE O_SERVIS_PIET SET PIEZIMES = 'Nedarbojas kase' WHERE ISN = 101",
            "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
            "DATUMS, DATU_VEIDS) VALUES (201, 101, 'SP', 3, 10, '06.03.2024', 3)",
        });
    }

    // A click on the list's row `row`, as the user moves to another request.
    void clickRow(int row) {
        auto* grid = child<widgets::DbGrid>("dbgPiet");
        const QRect place = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, place.center());
        // What the click set off runs from the event loop (the windows paint,
        // deferred reports are made).
        QTest::qWait(300);
    }
    // The row of the list that is not current (the list holds two).
    int otherRow() { return requests().currentRow() == 0 ? 1 : 0; }
    QString notesShown() { return child<widgets::DbMemo>(service::controls::Piezimes)->toPlainText(); }
    QString notesStored(int isn) {
        return scalar(QString("SELECT PIEZIMES FROM O_SERVIS_PIET WHERE ISN = %1").arg(isn))
            .toString();
    }
    // Edits the current request, as a save needs it, and saves it.
    void editAndSave(const QString& person) {
        trigger("tbEdit");
        requests().setValue("PERSONA", person);
        requests().setValue("ISNODALA", 2);
        requests().setValue("PLAN_ILGUMS", 1);
        requests().setValue("LAIKS", "10:00");
        requests().setValue("PLAN_LAIKS", "11:00");
        trigger("tbSave");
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

TEST_F(ReconnectWindow, AnIdleWindowsFirstRowChangeAfterARestartCostsOneMessageAndShowsTheRecord) {
    const int other = otherRow();
    const int isn = requests().value(other, "ISN").toInt();
    QTest::qWait(100);  // idle
    ASSERT_TRUE(server.stop() && server.start()) << qPrintable(server.missingReason());
    dialogs.messages.clear();

    clickRow(other);
    ASSERT_LE(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join(" | "));
    for (const widgets::MessageRecord& m : dialogs.messages) {
        EXPECT_EQ(m.kind, widgets::MessageKind::Warning) << qPrintable(m.text);
        EXPECT_TRUE(m.text.contains("ir atjaunots")) << qPrintable(m.text);
    }
    // The record clicked is current and shown, read on the new attachment,
    // and its devices' list follows it again.
    EXPECT_EQ(requests().value("ISN").toInt(), isn);
    EXPECT_EQ(notesShown(), notesStored(isn));
    EXPECT_FALSE(notesShown().isEmpty());
    EXPECT_TRUE(data->O_DETALAS.isOpen());

    const size_t said = dialogs.messages.size();
    editAndSave(QString::fromUtf8("Pēteris"));
    EXPECT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    EXPECT_EQ(dialogs.messages.size(), said) << qPrintable(dialogs.lastText());
    EXPECT_EQ(
        scalar(QString("SELECT PERSONA FROM O_SERVIS_PIET WHERE ISN = %1").arg(isn)).toString(),
        QString::fromUtf8("Pēteris"));
}

TEST_F(ReconnectWindow, WhileTheServerIsDownARowChangeSaysSoOnceAndTheFirstOneAfterShowsTheRecord) {
    const int first = requests().currentRow();
    const int isn = requests().value("ISN").toInt();
    ASSERT_TRUE(server.stop()) << qPrintable(server.missingReason());
    dialogs.messages.clear();

    clickRow(otherRow());
    // The window painting again and again meets the lost connection: said once.
    for (int i = 0; i < 3; ++i) {
        window->repaint();
        QTest::qWait(50);
    }
    ASSERT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join(" | "));
    EXPECT_TRUE(dialogs.lastText().contains("neizdevās atjaunot")) << qPrintable(dialogs.lastText());

    ASSERT_TRUE(server.start()) << qPrintable(server.missingReason());
    clickRow(first);
    ASSERT_EQ(dialogs.messages.size(), 2u) << qPrintable(dialogs.texts().join(" | "));
    EXPECT_TRUE(dialogs.lastText().contains("ir atjaunots")) << qPrintable(dialogs.lastText());
    EXPECT_EQ(requests().value("ISN").toInt(), isn);
    EXPECT_EQ(notesShown(), notesStored(isn));
    EXPECT_TRUE(data->O_DETALAS.isOpen());

    editAndSave("Ilze");
    EXPECT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    EXPECT_EQ(dialogs.messages.size(), 2u) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET WHERE PERSONA = 'Ilze'").toInt(), 1);
}

}  // namespace
