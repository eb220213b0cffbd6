// The notices a new sheet sends, received by a real SMTP server on loopback
// (the mail host setting names the server's port).
#include <QJsonArray>

#include "SheetFixture.h"
#include "tests/mail/SmtpServer.h"

namespace dx::service::test {
namespace {

// Answers the questions yes, and at each question looks from a second
// connection whether the sheet is already committed.
class CommitWatcher : public widgets::DialogRecorder {
public:
    // Keeps a reference to the test database, not a copy, so that each question can open its own
    // connection to it; the database must outlive the watcher.
    explicit CommitWatcher(dx::test::TestDatabase& file) : m_file(file) {}
    // At a question it counts the sheets from a separate connection before any reply is given, so
    // the recorded flag shows what other users could already see at that moment; the reply itself
    // and its record are left to the base recorder.
    bool answer(const widgets::MessageRecord& message) override {
        if (message.kind == widgets::MessageKind::Question) {
            auto other = m_file.connect();
            db::Statement count(*other, "SELECT COUNT(*) FROM O_SERVIS_IZP");
            count.execute();
            // No row, or any count other than exactly one, records false; a true entry therefore
            // means the one new sheet was committed before the question was asked.
            committedAtQuestion.push_back(count.next() && count.value(0).toInt() == 1);
        }
        return DialogRecorder::answer(message);
    }
    // One entry per question, in the order the questions were asked; other message kinds add
    // nothing.
    std::vector<bool> committedAtQuestion;

private:
    dx::test::TestDatabase& m_file;
};

class SheetNotices : public SheetFixture {
protected:
    // The order matters: the base fixture comes first, then the server, whose port is only known
    // once it has started, and only then is the mail host pointed at it.
    void SetUp() override {
        SheetFixture::SetUp();
        const QString error = smtp.start();
        // Skipping rather than failing keeps a machine without a free loopback port from reporting
        // a broken save.
        if (!error.isEmpty()) GTEST_SKIP() << "no SMTP server: " << qPrintable(error);
        run(QString("UPDATE N_ISI SET ISIHOST_MY = '127.0.0.1:%1'").arg(smtp.port()));
        // Commits the host setting while keeping the default transaction open for the rest of the
        // fixture.
        db().defaultTransaction().commitRetaining();
    }
    dx::test::SmtpServer smtp;
};

// A route sheet made from the request, of a kind that notifies, asks two questions and then
// produces three mails in a fixed order: the client's, the agents' and the requester's.
TEST_F(SheetNotices, ANewSheetOfANotifyingKindMailsClientAgentsAndRequester) {
    CommitWatcher watcher(file);
    ASSERT_TRUE(data->O_SERVIS_PIET.locate("ISN", kRequest));
    page->MakeRouteSheet();
    choose("dblcbIzpVeids", Apkope);
    typeNotes("Nomainīts toneris");
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(watcher.lastText());

    EXPECT_EQ(watcher.texts(), (QStringList{"Vai izsūtīt ziņu klientam?",
                                            "Vai izsūtīt ziņu aģentiem?"}));
    // Both questions come after the commit, so the sheet is already stored however the user
    // answers them.
    EXPECT_EQ(watcher.committedAtQuestion, (std::vector<bool>{true, true}));
    const QList<QJsonObject> mails = smtp.messages();
    // Two mails come from the questions and the third, to the requester, is sent without one.
    ASSERT_EQ(mails.size(), 3);

    EXPECT_EQ(mails[0]["subject"].toString(), "Pieteikums izpildits");
    EXPECT_EQ(mails[0]["rcpt_tos"].toArray().first().toString(), "peteris@alfa.lv");
    EXPECT_EQ(mails[0]["from_addr"].toString(), "janis@firma.lv");
    EXPECT_TRUE(mails[0]["body"].toString().contains("Nomainīts toneris"));
    EXPECT_TRUE(mails[0]["body"].toString().contains("Pieteicejs: Anna"));

    // Every other agent with a mail: Anna (Zane has none).
    EXPECT_EQ(mails[1]["rcpt_tos"].toArray().size(), 1);
    EXPECT_EQ(mails[1]["rcpt_tos"].toArray().first().toString(), "anna@firma.lv");
    EXPECT_TRUE(mails[1]["body"].toString().contains("Pasūtīja (klients): Alfa SIA"));

    // The requester's mail carries the request's own description, which the route sheet copied,
    // rather than the notes typed on the sheet.
    EXPECT_EQ(mails[2]["subject"].toString(), "Servisa izpildes lapa:");
    EXPECT_EQ(mails[2]["rcpt_tos"].toArray().first().toString(), "anna@firma.lv");
    EXPECT_TRUE(mails[2]["body"].toString().contains("Servisa pieteikuma numurs:"));
    EXPECT_TRUE(mails[2]["body"].toString().contains("Neiet printeris"));
}

TEST_F(SheetNotices, AnsweringNoAndEditingSendOnlyWhatIsAskedFor) {
    widgets::DialogRecorder recorder;
    // Both questions are declined, in the order they are asked.
    recorder.answers = {false, false};
    ASSERT_TRUE(data->O_SERVIS_PIET.locate("ISN", kRequest));
    page->MakeRouteSheet();
    choose("dblcbIzpVeids", Apkope);
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(recorder.lastText());
    // The requester is told without a question.
    ASSERT_EQ(smtp.messages().size(), 1);
    EXPECT_EQ(smtp.messages()[0]["subject"].toString(), "Servisa izpildes lapa:");

    // Saving an edited sheet sends nothing.
    page->EditSheet();
    // Editing and saving a sheet that already exists must not trigger any notice, so the count
    // stays at one.
    typeNotes("Labots");
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(recorder.lastText());
    EXPECT_EQ(smtp.messages().size(), 1);
}

// With agent 2's address removed, the notice cannot go out; this is only reported in a message,
// while the save still succeeds, the sheet is committed and the request's status moves on.
TEST_F(SheetNotices, AMissingAddressIsShownAndTheSheetStaysSaved) {
    run("UPDATE N_AGENTS SET MAIL = NULL WHERE ISN = 2");
    // Committed so that the page's reads see the missing address.
    db().defaultTransaction().commitRetaining();
    ASSERT_TRUE(data->O_SERVIS_PIET.locate("ISN", kRequest));
    page->MakeRouteSheet();
    choose("dblcbIzpVeids", Apkope);
    ASSERT_TRUE(page->SaveSheet());
    EXPECT_TRUE(dialogs.texts().contains(
        "Vēstule netika nosūtīta - izpildītajam 'Jānis' nav norādīts e-mails!"))
        << qPrintable(dialogs.texts().join("\n"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_IZP").toInt(), 1);
    EXPECT_EQ(scalar("SELECT STATUSS FROM O_SERVIS_PIET WHERE ISN = 101").toString(),
              "Ir izpildīts.");
}

}  // namespace
}  // namespace dx::service::test
