// The text side of mail: SMS addresses, template filling and prepared
// "mailto:" links.
#include <gtest/gtest.h>

#include "support/QStringPrinter.h"

#include <QUrlQuery>

#include "mail/Mailto.h"
#include "mail/Sms.h"
#include "settings/SettingsStore.h"
#include "support/TestDatabase.h"

using namespace dx::mail;

namespace {
// Two gateway domains; the operator prefix of a number picks which one its address uses.
const SmsGateways kGateways{"@a.sms.test", "@b.sms.test"};
}

TEST(SmsAddress, MapsSevenDigitNumbersByOperatorPrefix) {
    const struct {
        QString phone, address;
    } cases[] = {
        {"6212345", "3716212345@a.sms.test"},  // group 2
        {"6312345", "3716312345@a.sms.test"},  // group 0: same gateway as 62
        {"6412345", "3716412345@a.sms.test"}, {"6512345", "3716512345@a.sms.test"},
        {"9112345", "3719112345@a.sms.test"}, {"9212345", "3719212345@a.sms.test"},
        {"9312345", "3719312345@a.sms.test"}, {"9412345", "3719412345@a.sms.test"},
        {"5912345", "3715912345@b.sms.test"}, {"6012345", "3716012345@b.sms.test"},
        {"6712345", "3716712345@b.sms.test"}, {"6812345", "3716812345@b.sms.test"},
        {"9512345", "3719512345@b.sms.test"}, {"9612345", "3719612345@b.sms.test"},
        {"9712345", "3719712345@b.sms.test"}, {"9812345", "3719812345@b.sms.test"},
        {" 6212345 ", "3716212345@a.sms.test"},  // blanks around the number do not count
        {"6112345", "0"}, {"9912345", "0"}, {"0012345", "0"},  // unknown prefixes
        {"621234", "0"},  {"62123456", "0"}, {"", "0"},         // not seven characters
        {"62 1234", "0"}, {"62abcde", "0"},  {"+621234", "0"},  // not seven digits
    };
    for (const auto& c : cases) EXPECT_EQ(SmsAddress(c.phone, kGateways), c.address) << qPrintable(c.phone);
}

// A gateway gives an address only when set and starting with "@" followed by more; only the
// gateway the number's prefix needs must be set, so 62 still maps with the second one empty.
TEST(SmsAddress, AGatewayThatIsNotSetUpGivesNoAddress) {
    EXPECT_EQ(SmsAddress("6212345", SmsGateways{}), "0");
    EXPECT_EQ(SmsAddress("9712345", SmsGateways{"@a.sms.test", ""}), "0");
    EXPECT_EQ(SmsAddress("6212345", SmsGateways{"@a.sms.test", ""}), "3716212345@a.sms.test");
    EXPECT_EQ(SmsAddress("6212345", SmsGateways{"a.sms.test", ""}), "0");  // a domain begins with "@"
    EXPECT_EQ(SmsAddress("6212345", SmsGateways{"@", ""}), "0");
}

// A number is added only when it maps to an address, and the result says whether it was;
// "29123456" has eight digits and is refused.
TEST(SmsAddress, OnlyMappableNumbersBecomeRecipients) {
    QStringList to{"janis@firma.lv"};
    EXPECT_FALSE(AddSmsRecipient(to, "", kGateways));
    EXPECT_FALSE(AddSmsRecipient(to, "6112345", kGateways));
    EXPECT_FALSE(AddSmsRecipient(to, "29123456", kGateways));
    EXPECT_EQ(to, QStringList{"janis@firma.lv"});
    EXPECT_TRUE(AddSmsRecipient(to, "9712345", kGateways));
    EXPECT_EQ(to, (QStringList{"janis@firma.lv", "3719712345@b.sms.test"}));
}

// The five values fill ORGNOS, NUMURS, PLAN_ILGUMS, PIETEICEJA_EMAIL and PIEZIMES in that order;
// only the template is searched, so placeholder text inside a value, or formed by a value with the
// text around it, stays as it is. Names are matched case-sensitively.
TEST(FillMailTemplate, ReplacesEveryPlaceholderOfTheTemplateOnly) {
    const MailTemplateValues v{"SIA Ābele", "123", "02:30", "janis@firma.lv", "Printeris\r\nnedrukā"};
    const struct {
        const char* what;
        QString templateText;
        MailTemplateValues values;
        QString expected;
    } cases[] = {
        {"all five", "<ORGNOS> Nr.<NUMURS>, <PLAN_ILGUMS>, <PIETEICEJA_EMAIL>: <PIEZIMES>", v,
         "SIA Ābele Nr.123, 02:30, janis@firma.lv: Printeris\r\nnedrukā"},
        {"twice", "<NUMURS>/<NUMURS>", v, "123/123"},
        {"out of order", "<PIEZIMES><ORGNOS><PIEZIMES>", v, "Printeris\r\nnedrukāSIA ĀbelePrinteris\r\nnedrukā"},
        {"unknown placeholders stay", "<ORGNOS> <CITS> <numurs>", v, "SIA Ābele <CITS> <numurs>"},
        {"brackets around", "<<NUMURS>>", v, "<123>"},
        {"none", "Labdien!", v, "Labdien!"},
        {"empty", "", v, ""},
        {"a value holding its own placeholder", "<PIEZIMES>, <NUMURS>",
         {"", "7", "", "", "skat. <PIEZIMES> un <NUMURS>"}, "skat. <PIEZIMES> un <NUMURS>, 7"},
        {"a value holding another placeholder", "<ORGNOS>", {"<ORGNOS><ORGNOS>", "", "", "", ""},
         "<ORGNOS><ORGNOS>"},
        {"a value completing a placeholder", "<NUM<ORGNOS>", {"URS>", "9", "", "", ""}, "<NUMURS>"},
    };
    for (const auto& c : cases) EXPECT_EQ(FillMailTemplate(c.templateText, c.values), c.expected) << c.what;
}

// Every kind of line break becomes CR LF, %0D%0A; letters, digits and "-_.~" stay, and every other
// character is percent-encoded from its UTF-8 bytes, "%" and "+" included.
TEST(Mailto, BodyIsPercentEncodedWithLineBreaksAsCrLf) {
    const struct {
        QString text, encoded;
    } cases[] = {
        {"a\r\nb", "a%0D%0Ab"},
        {"a\nb\rc", "a%0D%0Ab%0D%0Ac"},
        {"A & B?x=1#2 100%", "A%20%26%20B%3Fx%3D1%232%20100%25"},
        {"%0A", "%250A"},  // text that merely looks encoded stays text
        {"Ābele, ģ", "%C4%80bele%2C%20%C4%A3"},
        {"1+1", "1%2B1"},
        {"az-AZ_09.~", "az-AZ_09.~"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MailtoBody(c.text), c.encoded) << qPrintable(c.text);
}

// The body carries "&body=" and "&cc=" text and a "#", all of which must stay inside the body
// value.
TEST(Mailto, LinkCarriesSubjectAndBodyIntact) {
    const QString subject = "Pasutijuma saskanosana";
    const QString body = "Labdien!\r\nCena: 10 & 20 EUR? #3, 50% atlaide\r\n&body=uzbrukums&cc=x@y.lv\r\nAr cieņu";
    const QUrl url = MailtoUrl("klients@firma.lv", subject, body);
    ASSERT_TRUE(url.isValid()) << qPrintable(url.errorString());
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "klients@firma.lv");
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded)
                    .startsWith("mailto:klients@firma.lv?subject=Pasutijuma%20saskanosana&body=Labdien%21%0D%0ACena%3A%2010%20%26"))
        << qPrintable(url.toString(QUrl::FullyEncoded));

    // Read back the way a mail program splits a mailto query.
    const QUrlQuery query(url);
    // Exactly two query items, subject and body, and no fragment: nothing in the body broke out of
    // its value.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), subject);
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), body);
    EXPECT_FALSE(query.hasQueryItem("cc"));
    EXPECT_TRUE(url.fragment().isEmpty());
}

TEST(Mailto, OpenGoesThroughTheReplaceableOpener) {
    QList<QUrl> opened;
    bool result = true;
    // The replacement opener records each URL and returns the result set below, which OpenMailto
    // passes back.
    SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return result;
    });
    EXPECT_TRUE(OpenMailto("a@firma.lv, b@firma.lv", "Tēma", "Teksts"));
    result = false;
    EXPECT_FALSE(OpenMailto("a@firma.lv", "", ""));
    // An empty opener puts back the normal one, so later tests open nothing through this lambda.
    SetUrlOpener({});

    ASSERT_EQ(opened.size(), 2);
    // The recipients are joined with commas and the blank after a comma is dropped.
    EXPECT_EQ(opened[0].path(), "a@firma.lv,b@firma.lv");
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue("subject", QUrl::FullyDecoded), "Tēma");
}

// With nothing set no gateway is configured and no number maps; the values come from GatewayA and
// GatewayB in the "Sms" section, trimmed of blanks.
TEST(SmsGatewaySettings, GatewaysComeFromTheSettingsStoreAndAreOffUntilSet) {
    dx::test::ScopedSettings store;
    EXPECT_EQ(SmsAddress("6212345", ConfiguredSmsGateways()), kNoSmsAddress);
    dx::settings::WriteSettingString(" @sms.a.example ", "GatewayA", "Sms");
    dx::settings::WriteSettingString("@sms.b.example", "GatewayB", "Sms");
    const SmsGateways gateways = ConfiguredSmsGateways();
    EXPECT_EQ(SmsAddress("6212345", gateways), "3716212345@sms.a.example");
    EXPECT_EQ(SmsAddress("9712345", gateways), "3719712345@sms.b.example");
}
