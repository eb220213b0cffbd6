// The e-mail notices of saved requests and execution sheets: which ones a
// save asks for, their texts and recipients, their refusals, what they read
// from the database, and sending with an empty or unreachable SMTP host.
#include <gtest/gtest.h>

#include "ServiceDb.h"
#include "util/Clock.h"
#include "util/Text.h"
#include "service/logic/Notices.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::service;

namespace {

const mail::SmsGateways kGateways{"@a.sms.test", "@b.sms.test"};

NewRequestNoticeValues newRequest() {
    NewRequestNoticeValues v;
    v.executor = {"Jānis Bērziņš", " janis@firma.lv ", "6212345"};
    v.requester = {"Anna Kalniņa", "anna@firma.lv", ""};
    v.clientName = "SIA Klients";
    v.address = "Rīga, Brīvības 1";
    v.phone = "67000000";
    v.person = "Pēteris";
    v.kindName = "Apkope";
    v.planDate = QDate(2024, 3, 6);
    v.planTime = "09:00";
    v.planDuration = 1.75;
    v.number = util::PadLeft15("42");
    v.description = "Nestrādā kase\r\nLūdzu zvanīt";
    return v;
}

}  // namespace

TEST(NoticePlans, WhichNoticesARequestSaveSends) {
    const RequestSnapshot base{"Rīga", "6700", "Pēteris", 3, 2, "Apraksts", "Nav izpildīts"};
    auto changed = [&](std::function<void(RequestSnapshot&)> f) {
        RequestSnapshot s = base;
        f(s);
        return s;
    };
    const KindMailFlags both{true, true, false, false};
    const KindMailFlags executorOnly{false, true, false, false};
    const KindMailFlags clientOnly{true, false, false, false};
    const struct {
        const char* name;
        bool inserting;
        KindMailFlags flags;
        RequestSnapshot before, now;
        RequestNotices expected;
    } cases[] = {
        {"new: both", true, both, base, base, {true, true}},
        {"new: client needs a person",
         true,
         both,
         base,
         changed([](RequestSnapshot& s) { s.person.clear(); }),
         {true, false}},
        {"new: kind asks only for the client", true, clientOnly, base, base, {false, true}},
        {"new: no executor, nothing",
         true,
         both,
         base,
         changed([](RequestSnapshot& s) { s.executor.reset(); }),
         {false, false}},
        {"new: empty status counts as not done",
         true,
         both,
         base,
         changed([](RequestSnapshot& s) { s.status.clear(); }),
         {true, true}},
        {"new: already done, nothing",
         true,
         both,
         base,
         changed([](RequestSnapshot& s) { s.status = "Ir izpildīts."; }),
         {false, false}},
        {"edited: nothing changed", false, both, base, base, {false, false}},
        {"edited: address",
         false,
         executorOnly,
         base,
         changed([](RequestSnapshot& s) { s.address = "Cēsis"; }),
         {true, false}},
        {"edited: executor",
         false,
         executorOnly,
         base,
         changed([](RequestSnapshot& s) { s.executor = 5; }),
         {true, false}},
        {"edited: description",
         false,
         executorOnly,
         base,
         changed([](RequestSnapshot& s) { s.description += "!"; }),
         {true, false}},
        {"edited: kind",
         false,
         executorOnly,
         base,
         changed([](RequestSnapshot& s) { s.kind = 4; }),
         {true, false}},
        {"edited: status back to not done",
         false,
         executorOnly,
         changed([](RequestSnapshot& s) { s.status = "Gaida apmaksu vai apstiprinājumu."; }),
         base,
         {true, false}},
        {"edited: the kind does not ask",
         false,
         clientOnly,
         base,
         changed([](RequestSnapshot& s) { s.phone = "2900"; }),
         {false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanRequestNotices(c.inserting, c.flags, c.before, c.now), c.expected) << c.name;
}

TEST(NoticePlans, WhichNoticesASheetSaveSends) {
    EXPECT_EQ(PlanSheetNotices({true, true, true, true}, "Pēteris"),
              (SheetNotices{true, true, true}));
    EXPECT_EQ(PlanSheetNotices({true, false, false, false}, "  "),
              (SheetNotices{false, false, false}));
    EXPECT_EQ(PlanSheetNotices({false, true, true, false}, "Pēteris"),
              (SheetNotices{false, true, false}));
    EXPECT_EQ(PlanSheetNotices({false, false, false, true}, ""),
              (SheetNotices{false, false, true}));
}

TEST(NoticeTexts, NewRequestToTheExecutor) {
    const util::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
    const NoticeResult r = NewRequestNotice(newRequest(), kGateways);
    ASSERT_TRUE(r.message);
    const mail::MailMessage& m = *r.message;
    EXPECT_EQ(m.senderName, "Dorvinex");
    EXPECT_EQ(m.senderAddress, "anna@firma.lv");
    EXPECT_EQ(m.recipients, QStringList({"janis@firma.lv", "3716212345@a.sms.test"}));
    EXPECT_EQ(m.subject, "Jauns pieteikums");
    EXPECT_EQ(m.date.date(), QDate(2024, 3, 5));
    const QStringList body{"Klients: SIA Klients",
                           "Adrese: Rīga, Brīvības 1",
                           "Tel., persona: 67000000, Pēteris",
                           "Kons. veids: Apkope",
                           "Iekārtas: ",
                           "Plān.izpildes datums, laiks: 06.03.2024, 09:00",
                           "Plān. darba ilgums: 01:45",
                           "Pieteikuma numurs:              42",
                           "Pieteicējs: Anna Kalniņa",
                           "Piezīmes: ",
                           "Nestrādā kase",
                           "Lūdzu zvanīt"};
    EXPECT_EQ(m.body, body);
}

TEST(NoticeTexts, NewRequestRecipientsAndRefusals) {
    // A telephone that gives no SMS address adds nothing, never "0".
    for (const QString phone : {"12345", "6112345", "  ", ""}) {
        NewRequestNoticeValues v = newRequest();
        v.executor.phone = phone;
        const NoticeResult r = NewRequestNotice(v, kGateways);
        ASSERT_TRUE(r.message) << qPrintable(phone);
        EXPECT_EQ(r.message->recipients, QStringList{"janis@firma.lv"}) << qPrintable(phone);
    }
    NewRequestNoticeValues v = newRequest();
    v.requester.mail.clear();
    v.executor.mail = "  ";
    NoticeResult r = NewRequestNotice(v, kGateways);  // the executor is asked first
    EXPECT_FALSE(r.message);
    EXPECT_EQ(r.refusal,
              "Vēstule netika nosūtīta - izpildītajam 'Jānis Bērziņš' nav norādīts e-mails!");
    v.executor.mail = "janis@firma.lv";
    r = NewRequestNotice(v, kGateways);
    EXPECT_FALSE(r.message);
    EXPECT_EQ(r.refusal,
              "Vēstule netika nosūtīta - pieteicējam 'Anna Kalniņa' nav norādīts e-mail!");
}

TEST(NoticeTexts, RegistrationToTheClient) {
    RegistrationNoticeValues v;
    v.requester = {"Anna Kalniņa", "anna@firma.lv", ""};
    v.orgName = "Pelnaks SIA";
    v.contactEmail = "peteris@klients.lv";
    v.person = "Pēteris";
    v.number = util::PadLeft15("42");
    v.description = "Nestrādā kase";
    v.date = QDate(2024, 3, 5);
    v.status = "Nav izpildīts";
    NoticeResult r = RegistrationNotice(v);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->senderName, "Pelnaks SIA");
    EXPECT_EQ(r.message->senderAddress, "anna@firma.lv");
    EXPECT_EQ(r.message->recipients, QStringList{"peteris@klients.lv"});
    EXPECT_EQ(r.message->subject, "Pieteikums ieregistrets");
    EXPECT_EQ(r.message->body,
              QStringList({"Jūsu pieteikums Nr.              42 :", "Nestrādā kase", "",
                           "Ir iereģistrēts mūsu datu bāzē.", "Datums: 05.03.2024",
                           "Statuss: Nav izpildīts", "", "Ar cieņu,", "Pelnaks SIA"}));

    v.contactEmail.clear();
    r = RegistrationNotice(v);
    EXPECT_EQ(r.refusal,
              "Vēstule netika nosūtīta - klientam nav e-mails kontaktpersonai 'Pēteris'!");
    v.requester.mail.clear();
    r = RegistrationNotice(v);  // the requester's address is looked up first
    EXPECT_EQ(r.refusal,
              "Vēstule netika nosūtīta - pieteicējam 'Anna Kalniņa' nav norādīts e-mail!");
}

TEST(NoticeTexts, ChangedSystemsSubject) {
    const struct {
        SystemFlags flags;
        bool withDorvinex;
        QString subject;
    } cases[] = {
        {{}, true, "izmainas programma."},
        {{true, false, false, false, false, false}, true, "izmainas programma Grevo."},
        {{true, true, true, true, true, true},
         true,
         "izmainas programma Grevo,Talmor,Vesko,Brudin,Dorvinex."},
        {{true, true, true, true, true, true},
         false,
         "izmainas programma Grevo,Talmor,Vesko,Brudin."},
        {{false, false, false, false, true, true}, false, "izmainas programma."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangedSystemsSubject(c.flags, c.withDorvinex), c.subject);
}

TEST(NoticeTexts, CompletionToTheClient) {
    CompletionNoticeValues v;
    v.contactEmail = "peteris@klients.lv";
    v.person = "Pēteris";
    v.agent = {"Jānis Bērziņš", "janis@firma.lv", ""};
    v.requestFound = true;
    v.number = util::PadLeft15("42");
    v.requesterName = "Anna Kalniņa";
    v.executorName = "Jānis Bērziņš";
    v.orgName = "Firma SIA";
    v.notes = "Nomainīts toneris";
    v.date = QDate(2024, 3, 7);
    NoticeResult r = CompletionNotice(v);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->senderName, "Firma SIA");
    EXPECT_EQ(r.message->senderAddress, "janis@firma.lv");
    EXPECT_EQ(r.message->recipients, QStringList{"peteris@klients.lv"});
    EXPECT_EQ(r.message->subject, "Pieteikums izpildits");
    EXPECT_EQ(r.message->body,
              QStringList({"Pēc Jūsu pieteikuma tika izdarīts:", "", "Nomainīts toneris", "",
                           "Pieteikuma numurs:              42", "Datums: 07.03.2024",
                           "Pieteicejs: Anna Kalniņa", "Izpilditājs: Jānis Bērziņš", "",
                           "Ar cieņu,", "Firma SIA"}));

    v.pelnaksOrg = true;
    v.changed.talmor = v.changed.dorvinex = true;
    r = CompletionNotice(v);
    EXPECT_EQ(r.message->subject, "izmainas programma Talmor,Dorvinex.");
    EXPECT_EQ(r.message->body.first(), "Pēc Jūsu pieteikuma tika izdarītas izmaiņas programmā:");

    const QString executorMessage =
        "Vēstule netika nosūtīta - izpildītajam 'Jānis Bērziņš' nav norādīts e-mails!";
    v.requestFound = false;
    EXPECT_EQ(CompletionNotice(v).refusal, executorMessage);
    v.requestFound = true;
    v.agent.mail.clear();
    EXPECT_EQ(CompletionNotice(v).refusal, executorMessage);
    v.contactEmail.clear();
    EXPECT_EQ(CompletionNotice(v).refusal,
              "Vēstule netika nosūtīta - klientam nav e-mails kontaktpersonai 'Pēteris'!");
}

TEST(NoticeTexts, ChangeToAllAgents) {
    ChangeNoticeValues v;
    v.agent = {"Jānis Bērziņš", "janis@firma.lv", ""};
    v.otherMails = {"anna@firma.lv", "  ", "zane@firma.lv "};
    v.date = QDate(2024, 3, 7);
    v.orderNumber = util::PadLeft15("42");
    v.clientName = "SIA Klients";
    v.requesterName = "Anna Kalniņa";
    v.notes = "Atjaunota versija\nPārbaudīts";
    NoticeResult r = ChangeNotice(v);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->senderName, "Dorvinex");
    EXPECT_EQ(r.message->senderAddress, "janis@firma.lv");
    EXPECT_EQ(r.message->recipients, QStringList({"anna@firma.lv", "zane@firma.lv"}));
    EXPECT_EQ(r.message->subject, "");
    EXPECT_EQ(r.message->body,
              QStringList({"Datums: 07.03.2024", "Pieteikuma numurs:              42",
                           "Pasūtīja (klients): SIA Klients", "Pieteicējs: Anna Kalniņa",
                           "Izpildītājs: Jānis Bērziņš", "", "Atjaunota versija", "Pārbaudīts"}));

    v.pelnaksOrg = true;
    v.changed.grevo = v.changed.dorvinex = true;  // this notice never lists Dorvinex
    EXPECT_EQ(ChangeNotice(v).message->subject, "izmainas programma Grevo.");

    v.otherMails = {"", " "};
    EXPECT_EQ(ChangeNotice(v).refusal, "Vēstule netik nosūtīta - aģentiem nav e-maili!");
    v.agent.mail.clear();
    EXPECT_EQ(ChangeNotice(v).refusal, "Vēstule netika nosūtīta - darbiniekam nav e-mails!");
}

TEST(NoticeTexts, SheetToTheRequester) {
    SheetNoticeValues v;
    v.requestFound = true;
    v.number = util::PadLeft15("42");
    v.requester = {"Anna Kalniņa", "anna@firma.lv", ""};
    v.executor = {"Jānis Bērziņš", "janis@firma.lv", ""};
    v.clientName = "SIA Klients";
    v.date = QDate(2024, 3, 7);
    v.requestDescription = "Nestrādā kase";
    v.notes = "Nomainīts barošanas bloks";
    NoticeResult r = SheetNotice(v);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->senderAddress, "janis@firma.lv");
    EXPECT_EQ(r.message->recipients, QStringList{"anna@firma.lv"});
    EXPECT_EQ(r.message->subject, "Servisa izpildes lapa:");
    EXPECT_EQ(
        r.message->body,
        QStringList(
            {"Servisa pieteikuma numurs:              42", "Pieteicejs: Anna Kalniņa",
             "Izpilditājs: Jānis Bērziņš", "Klients: SIA Klients", "Datums: 07.03.2024", "",
             "Servisa pieteikuma problēmas apraksts: ", "Nestrādā kase", "",
             "Servisa izpildes lapas reālas problēmas apraksts:", "Nomainīts barošanas bloks"}));

    v.executor.mail.clear();
    EXPECT_EQ(SheetNotice(v).refusal,
              "Vēstule netika nosūtīta - izpildītajam 'Jānis Bērziņš' nav norādīts e-mails!");
    v.requester.mail.clear();
    EXPECT_EQ(SheetNotice(v).refusal,
              "Vēstule netika nosūtīta - pieteicējam 'Anna Kalniņa' nav norādīts e-mails!");
    v.requestFound = false;  // a sheet without a request: silently nothing
    r = SheetNotice(v);
    EXPECT_FALSE(r.message);
    EXPECT_TRUE(r.refusal.isEmpty());
}

TEST(NoticeTexts, EmptyHostMessages) {
    const QString netika = "Vēstule netika nosūtīta - smtp host parametrs ir tukšs!";
    EXPECT_EQ(SmtpHostMissingText(Notice::NewRequest), netika);
    EXPECT_EQ(SmtpHostMissingText(Notice::Registration), netika);
    EXPECT_EQ(SmtpHostMissingText(Notice::Change), netika);
    EXPECT_EQ(SmtpHostMissingText(Notice::Sheet), netika);
    EXPECT_EQ(SmtpHostMissingText(Notice::Completion),
              "Vēstule netik nosūtīta - smtp host parametrs ir tukšs!");
}

class NoticeData : public dx::service::test::ServiceDb {
protected:
    static void SetUpTestSuite() {
        ServiceDb::SetUpTestSuite();
        addAgent(2, "Jānis Bērziņš", "janis@firma.lv", "6212345");
        addAgent(3, "Anna Kalniņa", "anna@firma.lv");
        addAgent(4, "Zane", QString());
        addClient(5, "SIA Klients");
        addKind(3, "Apkope", "TFTF");
        insert("N_KL_STRV", {{"ISN", 10},
                             {"ISKLIENT", 5},
                             {"ATBILDPERSONA1", "Pēteris"},
                             {"E_MAIL1", "p1@klients.lv"},
                             {"ATBILDPERSONA2", "Ilze"},
                             {"E_MAIL2", "ilze@klients.lv"},
                             {"ATBILDPERSONA4", "Pēteris"},
                             {"E_MAIL4", "p4@klients.lv"}});
        addRequest({{"ISN", 701},
                    {"NUMURS", util::PadLeft15("42")},
                    {"ISKLIENT", 5},
                    {"ISPIETEICEJS", 3},
                    {"ISIZPILDITAJS", 2},
                    {"PIEZIMES", "Nestrādā kase"}});
        insert("O_SERVIS_IZP", {{"ISN", 801},
                                {"ISPARENT", 701},
                                {"ISPARENT_FLAG", "SP"},
                                {"ISKLIENT", 5},
                                {"ISAGENTS", 2},
                                {"DATU_VEIDS", 3},
                                {"DATUMS", QDate(2024, 3, 7)},
                                {"PIEZIMES", "Nomainīts bloks"}});
        insert("O_SERVIS_IZP", {{"ISN", 802}, {"ISKLIENT", 5}, {"ISAGENTS", 2}, {"DATU_VEIDS", 3}});
        // Linked to a project whose key happens to be a request's key.
        insert("O_SERVIS_IZP", {{"ISN", 803},
                                {"ISPARENT", 701},
                                {"ISPARENT_FLAG", "PR"},
                                {"ISKLIENT", 5},
                                {"ISAGENTS", 2},
                                {"DATU_VEIDS", 3}});
        database().defaultTransaction().commitRetaining();
    }
};

TEST_F(NoticeData, ReadsWhatTheNoticesNeed) {
    EXPECT_EQ(ReadKindMailFlags(database(), 3), (KindMailFlags{true, false, true, false}));
    EXPECT_EQ(ReadKindMailFlags(database(), 99), KindMailFlags{});

    const AgentContact agent = ReadAgentContact(database(), 2);
    EXPECT_EQ(agent.name, "Jānis Bērziņš");
    EXPECT_EQ(agent.mail, "janis@firma.lv");
    EXPECT_EQ(agent.phone, "6212345");
    EXPECT_EQ(ReadAgentContact(database(), 99).name, "");

    EXPECT_EQ(ClientContactEmail(database(), 5, "Ilze"), "ilze@klients.lv");
    EXPECT_EQ(ClientContactEmail(database(), 5, "Pēteris"), "p4@klients.lv");  // a later match wins
    EXPECT_EQ(ClientContactEmail(database(), 5, "pēteris"), "");               // compared exactly
    EXPECT_EQ(ClientContactEmail(database(), 5, ""), "");  // the empty pairs match no one
    EXPECT_EQ(ClientContactEmail(database(), 6, "Ilze"), "");

    QStringList others = OtherAgentMails(database(), 2);
    others.sort();
    EXPECT_EQ(others, QStringList{"anna@firma.lv"});

    const std::optional<SheetRequest> r = ReadSheetRequest(database(), 801);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->number, util::PadLeft15("42"));
    EXPECT_EQ(r->requester, 3);
    EXPECT_EQ(r->executor, 2);
    EXPECT_EQ(r->requestDescription, "Nestrādā kase");
    EXPECT_EQ(r->sheetNotes, "Nomainīts bloks");
    EXPECT_EQ(r->sheetClient, 5);
    EXPECT_EQ(r->sheetDate, QDate(2024, 3, 7));
    EXPECT_FALSE(ReadSheetRequest(database(), 802));  // a sheet of no request
    EXPECT_FALSE(ReadSheetRequest(database(), 803));  // a sheet of a project, not of request 701
}

TEST_F(NoticeData, SendingReadsTheHostFirst) {
    bool composed = false;
    auto compose = [&] {
        composed = true;
        return NewRequestNotice(newRequest(), kGateways);
    };
    // A new database has no SMTP host.
    NoticeOutcome outcome = SendNotice(database(), Notice::Completion, compose);
    EXPECT_EQ(outcome.text, SmtpHostMissingText(Notice::Completion));
    EXPECT_FALSE(outcome.failed);
    EXPECT_FALSE(composed);

    run("UPDATE N_ISI SET ISIHOST_MY = '127.0.0.1'");
    outcome = SendNotice(database(), Notice::Registration, [] {
        return NoticeResult{std::nullopt,
                            "Vēstule netika nosūtīta - klientam nav e-mails kontaktpersonai 'X'!"};
    });
    EXPECT_EQ(outcome.text, "Vēstule netika nosūtīta - klientam nav e-mails kontaktpersonai 'X'!");
    EXPECT_FALSE(outcome.failed);
    outcome = SendNotice(database(), Notice::Sheet, [] { return NoticeResult{}; });
    EXPECT_EQ(outcome.text, "");
    EXPECT_FALSE(outcome.failed);

    // Nothing listens for mail here: the failure is reported, not thrown.
    outcome = SendNotice(database(), Notice::NewRequest, compose);
    EXPECT_TRUE(composed);
    EXPECT_TRUE(outcome.text.startsWith("Sistēmas kļūda: ")) << qPrintable(outcome.text);
    EXPECT_TRUE(outcome.failed);
}
