#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace dx::tools {

class DemoRandom;

/// Word lists and small text builders of the demo firm: invented Latvian
/// people, firms, streets and goods. Nothing here touches the database.
namespace demotext {

/// A person: first name and surname in the right gender, e.g. "Ilze Kalniņa".
struct Person {
    QString first;
    QString surname;
    bool female = false;
    QString full() const { return first + ' ' + surname; }
};

Person person(DemoRandom& rnd);

/// Latvian letters replaced by their plain Latin base letters, lower case
/// ("Kļaviņš" gives "klavins"), for e-mail addresses and user names.
QString ascii(const QString& text);

/// A town with its postal code.
struct Town {
    QString name;
    QString postCode;
};
Town town(DemoRandom& rnd);
/// A street address in the town: "Ozolu iela 12-4, Jelgava".
QString address(DemoRandom& rnd, const Town& t);

/// An invented firm name stem ("Ozolkalns") and a full client name
/// ("SIA Ozolkalns Būve"); institutions get names like "Liepupes bibliotēka".
QString firmStem(DemoRandom& rnd);
QString firmName(DemoRandom& rnd, const QString& stem);
QString institutionName(DemoRandom& rnd);

/// A landline "67xxxxxx" or mobile "2xxxxxxx" number of today's eight digits.
QString phone(DemoRandom& rnd, bool mobile);
/// A seven-digit mobile number of the old plan ("9xxxxxx", "6xxxxxx"), the
/// form the SMS gateways of the program understand.
QString agentPhone(DemoRandom& rnd);

const QStringList& positions();
const QStringList& hobbies();
const QStringList& unitNames();
const QStringList& branches();
const QStringList& banks();
const QStringList& vehicles();

/// The firm's own software products, in the order of the request columns
/// GREVO, TALMOR, VESKO, BRUDIN, DORVINEX, KASVIO.
const QStringList& products();

/// Texts of service work, per kind of work.
enum class WorkText { Visit, Phone, Remote, Workshop, Install, Maintenance, Software, Register, Training };
QString problem(DemoRandom& rnd, WorkText kind, const QString& device, const QString& product);
QString workDone(DemoRandom& rnd, WorkText kind, const QString& device, const QString& product);
QString realProblem(DemoRandom& rnd);
const QStringList& workItems();
/// Planned start times offered for requests and next actions.
const QStringList& planTimes();

/// Sales texts.
QString salesNote(DemoRandom& rnd, const QString& goods);
QString clientInterests(DemoRandom& rnd);
QString contactNote(DemoRandom& rnd, const QString& status);

/// Documents and projects.
const QStringList& documentTypes();
const QStringList& sendWays();
QString documentContent(DemoRandom& rnd, const QString& type, const QDate& date);
QString projectName(DemoRandom& rnd, const QString& stem);
QString projectNote(DemoRandom& rnd);

/// The month's name ("Janvāris" for 1).
QString monthName(int month);

}  // namespace demotext
}  // namespace dx::tools
