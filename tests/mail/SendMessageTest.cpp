// Sending through a real SMTP server on loopback; each received message is
// read back as a mail program would decode it.
#include <gtest/gtest.h>

#include "support/QStringPrinter.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <chrono>
#include <optional>
#include <thread>

#include "SmtpServer.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "mail/MailServer.h"
#include "mail/Sms.h"
#include "mail/Smtp.h"
#include "settings/SettingsStore.h"
#include "support/TestDatabase.h"
#include "util/Progress.h"

using namespace dx::mail;
using namespace std::chrono_literals;

namespace {

// Turns a JSON array of the server's report into strings; a value that is not an array gives an
// empty list.
QStringList strings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& item : v.toArray()) out << item.toString();
    return out;
}

}  // namespace

// One SMTP server serves the whole suite; each test counts the messages already received before it
// sends, and reads only the new ones.
class SendMessageTest : public ::testing::Test {
protected:
    // A failed start is kept as text rather than failing here, so every test reports it in SetUp.
    static void SetUpTestSuite() {
        s_server = new dx::test::SmtpServer;
        s_startError = s_server->start();
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_startError.isEmpty()) << qPrintable(s_startError); }

    // Loopback with an empty user and the port the test server listens on.
    static MailServer server() { return MailServer{"127.0.0.1", "", s_server->port()}; }
    // A minimal message with one sender, one recipient, a subject and one body line.
    static MailMessage notice() {
        MailMessage m;
        m.senderAddress = "pieteicejs@firma.lv";
        m.recipients = {"izpilditajs@firma.lv"};
        m.subject = "Jauns pieteikums";
        m.body = {"Klients: SIA Ābele"};
        return m;
    }
    // The messages received since `before`.
    static QList<QJsonObject> receivedSince(qsizetype before) { return s_server->messages().mid(before); }

    static dx::test::SmtpServer* s_server;
    static QString s_startError;
};

dx::test::SmtpServer* SendMessageTest::s_server = nullptr;
QString SendMessageTest::s_startError;

TEST_F(SendMessageTest, LatvianNoticeArrivesReadable) {
    const SmsGateways gateways{"@a.sms.test", "@b.sms.test"};
    MailMessage m;
    m.senderAddress = "pieteicejs@firma.lv";
    m.recipients = {"izpilditajs@firma.lv"};
    // The SMS address becomes a second recipient, in the envelope and in the To header alike.
    ASSERT_TRUE(AddSmsRecipient(m.recipients, "9712345", gateways));
    m.subject = "Jauns pieteikums – Ģirts Ķēniņš, šodien ļoti steidzami, žēl čūskas (ŪDEŅU Ā)";
    m.body = {
        "Klients: SIA Ābele",
        "Tel., persona: 6712345, Ģirts Ķēniņš",
        ".",  // a lone dot must not end the message
        ".Piezīmes sākas ar punktu",
        "Garā rinda: " + QString("ā=ē ").repeated(40),
        "Beigās atstarpe ",
        "Divas rindas\r\nvienā",
        "",
        "Pieteikuma numurs:             123",
    };
    m.date = QDateTime(QDate(2024, 3, 5), QTime(14, 3));

    const auto before = s_server->messages().size();
    ASSERT_TRUE(SendMessage(server(), m));
    const auto received = receivedSince(before);
    ASSERT_EQ(received.size(), 1);
    const QJsonObject r = received[0];

    EXPECT_EQ(r["mail_from"].toString(), "pieteicejs@firma.lv");
    EXPECT_EQ(strings(r["rcpt_tos"]), (QStringList{"izpilditajs@firma.lv", "3719712345@b.sms.test"}));
    EXPECT_EQ(strings(r["to"]), (QStringList{"izpilditajs@firma.lv", "3719712345@b.sms.test"}));
    // A fixed sender name is used when the message gives none.
    EXPECT_EQ(r["from_name"].toString(), "Dorvinex");
    EXPECT_EQ(r["from_addr"].toString(), "pieteicejs@firma.lv");
    EXPECT_EQ(r["subject"].toString(), m.subject);
    EXPECT_EQ(r["content_type"].toString(), "text/plain");
    EXPECT_EQ(r["charset"].toString(), "utf-8");
    EXPECT_EQ(r["headers"].toObject()["mime-version"].toString(), "1.0");
    EXPECT_TRUE(r["date_ok"].toBool());

    // Lines arrive joined with LF and ending with one, and a CR LF inside a line becomes a break
    // of its own.
    QString expectedBody = m.body.join("\n") + "\n";
    expectedBody.replace("\r\n", "\n");
    EXPECT_EQ(r["body"].toString(), expectedBody);

    // On the wire: 7-bit, short lines, nothing the parser had to repair.
    EXPECT_FALSE(r["raw_non_ascii"].toBool());
    // 78 characters is the mail format's line limit; the 160-character line and the long subject
    // must be wrapped or encoded to fit.
    EXPECT_LE(r["max_line"].toInt(), 78) << qPrintable(r["raw"].toString());
    EXPECT_TRUE(r["defects"].toArray().isEmpty()) << qPrintable(strings(r["defects"]).join("; "));
}

// A sender name with non-ASCII letters, quotes, a comma or great length must decode back exactly,
// with the address kept apart.
TEST_F(SendMessageTest, SenderNameMayBeTheOrganisation) {
    MailMessage m = notice();
    m.senderName = "SIA \"Ābele\" – serviss";
    const auto before = s_server->messages().size();
    ASSERT_TRUE(SendMessage(server(), m));
    const auto received = receivedSince(before);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0]["from_name"].toString(), m.senderName);

    m.senderName = "Firma \"Kvadrats\", SIA";  // ASCII with quotes and a comma
    ASSERT_TRUE(SendMessage(server(), m));
    EXPECT_EQ(receivedSince(before).last()["from_name"].toString(), m.senderName);
    EXPECT_EQ(receivedSince(before).last()["from_addr"].toString(), "pieteicejs@firma.lv");

    m.senderName = "Sabiedrība ar ierobežotu atbildību „Ģeodēzisko iekārtu serviss un tirdzniecība”";
    m.senderAddress = "gramatvediba.un.serviss@firma.lv";
    ASSERT_TRUE(SendMessage(server(), m));
    const QJsonObject r = receivedSince(before).last();
    EXPECT_EQ(r["from_name"].toString(), m.senderName);
    EXPECT_EQ(r["from_addr"].toString(), m.senderAddress);
    EXPECT_LE(r["max_line"].toInt(), 78);
    EXPECT_TRUE(r["defects"].toArray().isEmpty()) << qPrintable(strings(r["defects"]).join("; "));
}

TEST_F(SendMessageTest, UnmappableSmsNumberIsSkippedAndTheMailStillGoes) {
    const SmsGateways gateways{"@a.sms.test", "@b.sms.test"};
    const auto before = s_server->messages().size();

    // As a caller that adds SmsAddress's result without looking would do.
    MailMessage m = notice();
    // SmsAddress's "0" for an unmappable number is added as a recipient.
    m.recipients << SmsAddress("6112345", gateways);
    ASSERT_EQ(m.recipients.last(), "0");
    ASSERT_TRUE(SendMessage(server(), m));

    auto received = receivedSince(before);
    ASSERT_EQ(received.size(), 1);
    // "0" is left out of both the envelope and the To header.
    EXPECT_EQ(strings(received[0]["rcpt_tos"]), QStringList{"izpilditajs@firma.lv"});
    EXPECT_EQ(strings(received[0]["to"]), QStringList{"izpilditajs@firma.lv"});

    // Nothing left to send: nothing is sent, and that is no failure.
    m.recipients = {"0", "", " "};
    // With only "0" and blank entries nothing is sent, and false is returned rather than an error
    // thrown.
    EXPECT_FALSE(SendMessage(server(), m));
    EXPECT_EQ(receivedSince(before).size(), 1);
}

TEST_F(SendMessageTest, SeveralAddressesInOneEntry) {
    MailMessage m = notice();
    // One entry may hold several addresses separated by ";" or ","; blanks are trimmed and the
    // order is kept.
    m.recipients = {" a@firma.lv; b@firma.lv ,c@firma.lv", "d@firma.lv"};
    const auto before = s_server->messages().size();
    ASSERT_TRUE(SendMessage(server(), m));
    const auto received = receivedSince(before);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(strings(received[0]["rcpt_tos"]), (QStringList{"a@firma.lv", "b@firma.lv", "c@firma.lv", "d@firma.lv"}));
}

TEST_F(SendMessageTest, ARefusedRecipientIsAFailure) {
    MailMessage m = notice();
    // The test server refuses this address.
    m.recipients << "refuse@firma.lv";
    const auto before = s_server->messages().size();
    try {
        SendMessage(server(), m);
        FAIL() << "a refused recipient was reported as sent";
    } catch (const MailError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    // The refusal fails the whole message: even the accepted first recipient receives nothing.
    EXPECT_EQ(receivedSince(before).size(), 0);

    // The next sending works normally.
    ASSERT_TRUE(SendMessage(server(), notice()));
    EXPECT_EQ(receivedSince(before).size(), 1);
}

// Each case must fail with MailError, among them addresses that would add a header, hosts with a
// path or user, an out-of-range port and zero timeouts.
TEST_F(SendMessageTest, BadSettingsAndAddressesAreRefusedBeforeConnecting) {
    const struct {
        const char* what;
        MailServer server;
        QString from;
        QStringList to;
    } cases[] = {
        {"empty host", {"", "", 25}, "a@firma.lv", {"b@firma.lv"}},
        {"blank host", {"   ", "", 25}, "a@firma.lv", {"b@firma.lv"}},
        {"host with a path", {"127.0.0.1/x", "", 25}, "a@firma.lv", {"b@firma.lv"}},
        {"host with a user", {"x@127.0.0.1", "", 25}, "a@firma.lv", {"b@firma.lv"}},
        {"port out of range", {"127.0.0.1", "", 70000}, "a@firma.lv", {"b@firma.lv"}},
        {"recipient adding a header", {"127.0.0.1", "", 25}, "a@firma.lv", {"b@firma.lv\r\nBcc: x@y.lv"}},
        {"recipient with a name", {"127.0.0.1", "", 25}, "a@firma.lv", {"Jānis <b@firma.lv>"}},
        {"recipient without domain", {"127.0.0.1", "", 25}, "a@firma.lv", {"janis"}},
        {"empty sender", {"127.0.0.1", "", 25}, "", {"b@firma.lv"}},
        {"sender with a line break", {"127.0.0.1", "", 25}, "a@firma.lv\nX-A: 1", {"b@firma.lv"}},
        // libcurl would read zero as "wait for ever".
        {"no connect timeout", {"127.0.0.1", "", 25, 0ms}, "a@firma.lv", {"b@firma.lv"}},
        {"no response timeout", {"127.0.0.1", "", 25, 20s, 0ms}, "a@firma.lv", {"b@firma.lv"}},
    };
    for (const auto& c : cases) {
        MailMessage m = notice();
        m.senderAddress = c.from;
        m.recipients = c.to;
        EXPECT_THROW(SendMessage(c.server, m), MailError) << c.what;
    }
}

TEST_F(SendMessageTest, ARefusedConnectionIsAFailure) {
    // A port with nothing listening; 0 means none was found.
    const int closedPort = dx::test::SmtpServer::freePort();
    ASSERT_NE(closedPort, 0);
    try {
        SendMessage(MailServer{"127.0.0.1", "", closedPort}, notice());
        FAIL() << "sending to a closed port was reported as sent";
    } catch (const MailError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(SendMessageTest, ACancelledProgressStopsTheSendingBeforeAnythingArrives) {
    const auto before = s_server->messages().size();
    dx::util::Progress progress;
    // A progress that is not cancelled lets the mail go.
    ASSERT_TRUE(SendMessage(server(), notice(), &progress));
    EXPECT_EQ(receivedSince(before).size(), 1);

    progress.cancel();
    // Once cancelled, the progress stops the next sending with MailCancelled, and nothing more
    // arrives.
    EXPECT_THROW(SendMessage(server(), notice(), &progress), MailCancelled);
    EXPECT_EQ(receivedSince(before).size(), 1);
}

// A server that takes the connection and never answers: the sending ends by
// its timeout or by a cancel, and does not wait out the program's two minutes.
TEST(SilentMailServer, TheSendingEndsByTimeoutOrCancel) {
    dx::test::SilentServer silent;
    const QString started = silent.start();
    ASSERT_TRUE(started.isEmpty()) << qPrintable(started);
    const struct {
        const char* what;
        std::chrono::milliseconds connectTimeout, responseTimeout;
        std::optional<std::chrono::milliseconds> cancelAfter;
        bool cancelled;  // expected: MailCancelled rather than a plain MailError
    } cases[] = {
        {"short response timeout", 60s, 1s, std::nullopt, false},
        {"short connect timeout: the greeting is part of connecting", 1s, 60s, std::nullopt, false},
        {"cancel while waiting for the greeting", MailServer{}.connectTimeout,
         MailServer{}.responseTimeout, 300ms, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailServer server{"127.0.0.1", "", silent.port()};
        server.connectTimeout = c.connectTimeout;
        server.responseTimeout = c.responseTimeout;
        MailMessage m;
        m.senderAddress = "pieteicejs@firma.lv";
        m.recipients = {"izpilditajs@firma.lv"};
        dx::util::Progress progress;
        // A jthread joins when destroyed at the end of the iteration, so the canceller never
        // outlives the progress it cancels.
        std::jthread canceller;
        if (c.cancelAfter)
            canceller = std::jthread([&progress, after = *c.cancelAfter] {
                std::this_thread::sleep_for(after);
                progress.cancel();
            });

        QElapsedTimer clock;
        clock.start();
        bool cancelled = false;
        try {
            SendMessage(server, m, &progress);
            ADD_FAILURE() << "a server that never answered took the mail";
        } catch (const MailCancelled&) {
            cancelled = true;
        } catch (const MailError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        // The short timeouts end with a plain MailError; only the cancel ends with MailCancelled.
        EXPECT_EQ(cancelled, c.cancelled);
        // Thirty seconds is far below the 120-second default response timeout.
        EXPECT_LT(clock.elapsed(), 30000) << "the sending hung";
    }
}

TEST(GetMailServer, ReadsHostAndUserFromTheOrganisationSettings) {
    dx::test::TestDatabase file;
    auto db = file.connect();
    // Host and user come from N_ISI; the port stays 25 whether or not the row is set.
    MailServer s = GetMailServer(*db);
    EXPECT_EQ(s.host, "");  // a new database has no mail host yet
    EXPECT_EQ(s.user, "");
    EXPECT_EQ(s.port, 25);

    dx::db::Statement update(*db, "UPDATE N_ISI SET ISIHOST_MY = :H, ISIUSER_MAIL = :U");
    update.set("H", "mail.firma.lv").set("U", "dorvinex").execute();
    s = GetMailServer(*db);
    EXPECT_EQ(s.host, "mail.firma.lv");
    EXPECT_EQ(s.user, "dorvinex");
    EXPECT_EQ(s.port, 25);

    // With the settings row gone the host is empty again.
    dx::db::Statement(*db, "DELETE FROM N_ISI").execute();
    s = GetMailServer(*db);
    EXPECT_EQ(s.host, "");
    // Rolls back the update and the delete made in this connection's transaction.
    db->defaultTransaction().rollback();
}

// Timeouts are read in seconds from the "Mail" section; only values above zero replace the
// defaults of 20 s to connect and 120 s for responses, and an unset key leaves its timeout as it
// was.
TEST(ApplyConfiguredTimeouts, SetValuesInSecondsReplaceTheDefaults) {
    dx::test::ScopedSettings store;
    MailServer s;
    ApplyConfiguredTimeouts(s);
    EXPECT_EQ(s.connectTimeout, 20s);  // nothing set: the program's own
    EXPECT_EQ(s.responseTimeout, 120s);

    dx::settings::WriteSettingInt(3, "ResponseTimeout", "Mail");
    dx::settings::WriteSettingInt(0, "ConnectTimeout", "Mail");  // not above zero: ignored
    ApplyConfiguredTimeouts(s);
    EXPECT_EQ(s.connectTimeout, 20s);
    EXPECT_EQ(s.responseTimeout, 3s);
}
