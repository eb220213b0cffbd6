/*
 * Supplies the Latvian texts of the demo generator: people's names, towns and addresses, firm and
 * institution names, phone numbers, and the phrases for problems, work done, sales contacts,
 * documents and projects. Every function that takes a DemoRandom draws from fixed lists, so each
 * call consumes the shared random stream. The same seed therefore gives the same texts only when
 * the calls come in the same order and number. Phrase templates carry the placeholders {d}
 * (device) and {p} (product), which fill() replaces. The lists returned by reference are
 * function-local statics, built once on first use.
 */
#include "tools/dorvinex-db/DemoTexts.h"

#include "tools/dorvinex-db/DemoRandom.h"

namespace dx::tools::demotext {
namespace {

// Picked by person() when the draw gives a man.
const QStringList kMaleFirst = {
    "Jānis", "Andris", "Pēteris", "Mārtiņš", "Edgars", "Kārlis", "Raimonds", "Aivars", "Guntis",
    "Normunds", "Valdis", "Artūrs", "Roberts", "Uldis", "Juris", "Ojārs", "Ivars", "Gatis",
    "Rihards", "Toms", "Egils", "Arnis", "Dainis", "Kristaps", "Māris", "Oskars", "Reinis"};
// Picked by person() when the draw gives a woman.
const QStringList kFemaleFirst = {
    "Ilze", "Inese", "Dace", "Līga", "Anita", "Kristīne", "Sandra", "Zane", "Baiba", "Laura",
    "Ieva", "Santa", "Agnese", "Elīna", "Vija", "Gunta", "Iveta", "Ruta", "Maija", "Evija"};
// Surnames as (man, woman).
const std::pair<const char*, const char*> kSurnames[] = {
    {"Bērziņš", "Bērziņa"}, {"Kalniņš", "Kalniņa"}, {"Ozoliņš", "Ozoliņa"}, {"Jansons", "Jansone"},
    {"Liepiņš", "Liepiņa"}, {"Krūmiņš", "Krūmiņa"}, {"Balodis", "Balode"}, {"Eglītis", "Eglīte"},
    {"Zariņš", "Zariņa"}, {"Pētersons", "Pētersone"}, {"Vītols", "Vītola"}, {"Kļaviņš", "Kļaviņa"},
    {"Lācis", "Lāce"}, {"Siliņš", "Siliņa"}, {"Grīnbergs", "Grīnberga"}, {"Kalējs", "Kalēja"},
    {"Ābols", "Ābola"}, {"Strazds", "Strazda"}, {"Priedītis", "Priedīte"}, {"Sproģis", "Sproģe"},
    {"Dzenis", "Dzene"}, {"Rozītis", "Rozīte"}, {"Vilks", "Vilka"}, {"Lūsis", "Lūse"},
    {"Mednis", "Medne"}, {"Zvejnieks", "Zvejniece"}, {"Kociņš", "Kociņa"}, {"Avotiņš", "Avotiņa"},
    {"Ziediņš", "Ziediņa"}, {"Podnieks", "Podniece"}};

// The order matters: town() takes indexes 0 to 5 as the Riga entries and index 6 onwards as the
// other towns. Riga appears six times, with different postcodes, so a Riga client still gets
// varied postcodes.
const Town kTowns[] = {
    {"Rīga", "LV-1010"}, {"Rīga", "LV-1050"}, {"Rīga", "LV-1011"}, {"Rīga", "LV-1039"},
    {"Rīga", "LV-1006"}, {"Rīga", "LV-1021"}, {"Jelgava", "LV-3001"}, {"Jūrmala", "LV-2015"},
    {"Daugavpils", "LV-5401"}, {"Liepāja", "LV-3401"}, {"Ventspils", "LV-3601"},
    {"Valmiera", "LV-4201"}, {"Cēsis", "LV-4101"}, {"Ogre", "LV-5001"}, {"Tukums", "LV-3101"},
    {"Sigulda", "LV-2150"}, {"Talsi", "LV-3201"}, {"Bauska", "LV-3901"}, {"Kuldīga", "LV-3301"},
    {"Rēzekne", "LV-4601"}};
const QStringList kStreets = {
    "Ozolu iela", "Liepu iela", "Bērzu iela", "Dārza iela", "Krasta iela", "Stacijas iela",
    "Kalna iela", "Upes iela", "Meža iela", "Kastaņu iela", "Vītolu iela", "Ābeļu iela",
    "Rūpniecības iela", "Jaunā iela", "Skolas iela", "Pļavu iela", "Ezera iela", "Smilšu iela",
    "Baznīcas iela", "Zvaigžņu iela", "Ganību iela", "Akmeņu iela", "Lauku iela", "Priežu iela"};

// firmStem() joins one start and one end with no space, e.g. "Ozol" + "kalns" gives "Ozolkalns".
const QStringList kStemStart = {"Ozol", "Kaln", "Liep", "Bērz", "Dzintar", "Saul", "Zelt", "Rīt",
                                "Vēj", "Mež", "Lauk", "Jūr", "Ezer", "Akmen", "Sil", "Priež",
                                "Gaiš", "Vītol", "Dzērv", "Rudz"};
const QStringList kStemEnd = {"kalns", "krasts", "ciems", "lejas", "muiža", "avoti", "zieds",
                              "stars", "vārti", "līči", "ozols", "kalni", "dārzs", "celms",
                              "pļavas", "grava", "upe", "sēta"};
// Three of the 19 entries are empty, so about one firm name in six (3/19) gets no trade word after
// the stem.
const QStringList kFirmWord = {"", "", "", "Tehnika", "Būve", "Serviss", "Agro", "Nami",
                               "Tirdzniecība", "Loģistika", "Maiznīca", "Auto", "Mēbeles",
                               "Drukas", "Farma", "Dizains", "Apgāde", "Energo", "Elektro"};
// institutionName() joins a place and an institution with a space, e.g. "Silavas bibliotēka".
const QStringList kPlaces = {"Ozolkalna", "Liepupes", "Rītciema", "Vējlejas", "Dzintarkrasta",
                             "Silavas", "Priežciema", "Akmeņgravas", "Ezermalas", "Saulkalnes"};
const QStringList kInstitutions = {"bibliotēka", "pamatskola", "sociālais dienests",
                                   "kultūras nams", "sporta centrs", "pagasta pārvalde",
                                   "mūzikas skola", "pirmsskolas izglītības iestāde"};

// Replaces every occurrence of each placeholder. An empty argument simply removes the placeholder,
// and a template without placeholders comes back unchanged. The text is taken by value, so the
// shared static template is never modified.
QString fill(QString text, const QString& device, const QString& product) {
    text.replace("{d}", device);
    text.replace("{p}", product);
    return text;
}

}  // namespace

// Makes three draws in a fixed order: sex, first name, surname. Each surname pair holds the man's
// and the woman's form, so the surname always agrees with the first name's sex.
Person person(DemoRandom& rnd) {
    Person p;
    p.female = rnd.chance(0.45);
    p.first = p.female ? rnd.pick(kFemaleFirst) : rnd.pick(kMaleFirst);
    // The surnames are stored as UTF-8 char pairs rather than QStrings, hence the index draw over
    // the array size and the fromUtf8 conversion below.
    const auto& s = kSurnames[rnd.uniform(0, int(std::size(kSurnames)) - 1)];
    p.surname = QString::fromUtf8(p.female ? s.second : s.first);
    return p;
}

// Maps each Latvian letter with a diacritic to its base letter and lower-cases every other
// character, so the result is all lower case. For example, "Bērziņš" gives "berzins": ē maps to e,
// ņ to n, š to s, and B becomes b.
QString ascii(const QString& text) {
    // The two strings must stay aligned, 22 characters each, with the 11 small letters first and
    // then the 11 capitals. Capitals map to the same small base letters.
    static const QString from = QString::fromUtf8("āčēģīķļņšūžĀČĒĢĪĶĻŅŠŪŽ");
    static const QString to = "acegiklnsuzacegiklnsuz";
    QString out;
    for (QChar c : text) {
        const qsizetype i = from.indexOf(c);
        out += i >= 0 ? to[i] : c.toLower();
    }
    return out;
}

// About 65% of draws give one of the six Riga entries, chosen uniformly. The rest give one of the
// 14 other towns, chosen uniformly.
Town town(DemoRandom& rnd) {
    // Most clients sit in Riga.
    if (rnd.chance(0.65)) return kTowns[rnd.uniform(0, 5)];
    return kTowns[rnd.uniform(6, int(std::size(kTowns)) - 1)];
}

// Builds a street, a house number from 1 to 140, and in 30% of cases a "-n" suffix from 1 to 40,
// then the town name. The postcode is not included, e.g. "Liepu iela 12-7, Jelgava".
QString address(DemoRandom& rnd, const Town& t) {
    QString a = rnd.pick(kStreets) + ' ' + QString::number(rnd.uniform(1, 140));
    if (rnd.chance(0.3)) a += '-' + QString::number(rnd.uniform(1, 40));
    return a + ", " + t.name;
}

QString firmStem(DemoRandom& rnd) { return rnd.pick(kStemStart) + rnd.pick(kStemEnd); }

QString firmName(DemoRandom& rnd, const QString& stem) {
    // "SIA" fills four of the seven slots, so it is chosen with probability 4/7.
    static const QStringList prefixes = {"SIA", "SIA", "SIA", "SIA", "AS", "IK", "ZS"};
    const QString word = rnd.pick(kFirmWord);
    return rnd.pick(prefixes) + ' ' + stem + (word.isEmpty() ? QString() : ' ' + word);
}

QString institutionName(DemoRandom& rnd) { return rnd.pick(kPlaces) + ' ' + rnd.pick(kInstitutions); }

// Both kinds give eight digits: 20000000 to 29999999 when mobile is true, else 67000000 to
// 67999999.
QString phone(DemoRandom& rnd, bool mobile) {
    if (mobile) return QString::number(rnd.uniform(20000000, 29999999));
    return QString::number(rnd.uniform(67000000, 67999999));
}

// A two-digit prefix from the ten listed plus five digits (10000 to 99999) always gives seven
// digits, e.g. "9312345".
QString agentPhone(DemoRandom& rnd) {
    static const int prefixes[] = {91, 92, 93, 94, 95, 96, 97, 98, 62, 64};
    return QString::number(prefixes[rnd.uniform(0, 9)]) + QString::number(rnd.uniform(10000, 99999));
}

// This and the other list getters return a const reference to a static list, so callers can hand
// it straight to DemoRandom::pick without copying.
const QStringList& positions() {
    static const QStringList list = {"Valdes priekšsēdētājs", "Valdes loceklis", "Direktors",
                                     "Galvenā grāmatvede", "Grāmatvede", "IT speciālists",
                                     "Veikala vadītāja", "Noliktavas pārzinis", "Iepirkumu vadītājs",
                                     "Biroja administratore", "Kasiere", "Saimniecības vadītājs"};
    return list;
}

const QStringList& hobbies() {
    static const QStringList list = {"Makšķerēšana", "Golfs", "Medības", "Teātris", "Dārzkopība",
                                     "Basketbols", "Ceļošana", "Slēpošana", "Mūzika", "Grāmatas",
                                     "Riteņbraukšana", "Volejbols"};
    return list;
}

const QStringList& unitNames() {
    static const QStringList list = {"Centrālais birojs", "Grāmatvedība", "Noliktava", "IT nodaļa",
                                     "Veikals Nr. 1", "Veikals Nr. 2", "Veikals Nr. 3", "Filiāle",
                                     "Ražotne", "Tirdzniecības zāle", "Kafejnīca", "Administrācija"};
    return list;
}

const QStringList& branches() {
    static const QStringList list = {"Mazumtirdzniecība", "Vairumtirdzniecība", "Ražošana",
                                     "Sabiedriskā ēdināšana", "Būvniecība", "Pārvadājumi",
                                     "Izglītība", "Valsts pārvalde", "Pakalpojumi", "Lauksaimniecība"};
    return list;
}

const QStringList& banks() {
    static const QStringList list = {"Vidzemes Krājbanka", "Kurzemes Komercbanka", "Daugavas Banka",
                                     "Zemgales Hipotēku banka"};
    return list;
}

const QStringList& vehicles() {
    static const QStringList list = {"Furgons HN-4821", "Furgons KT-1907", "Mikroautobuss GL-3350",
                                     "Vieglā automašīna JR-7712", "Vieglā automašīna FA-2046"};
    return list;
}

// DemoServiceRequest::product holds an index into this list. Reordering it changes which product
// existing request plans name.
const QStringList& products() {
    static const QStringList list = {"Grevo", "Talmor", "Vesko", "Brudin", "Dorvinex", "Kasvio"};
    return list;
}

// Chooses the phrase list by the kind of work and then makes exactly one draw from it. The chosen
// phrase gets the device and product names filled in.
QString problem(DemoRandom& rnd, WorkText kind, const QString& device, const QString& product) {
    static const QStringList visit = {
        "Klients ziņo, ka {d} nedarbojas. Jāapskata uz vietas.",
        "Nestrādā tīkla pieslēgums kasē, jāpārbauda kabeļi un maršrutētājs.",
        "Printeris grāmatvedībā drukā svītras, jāapskata.",
        "Datoram neieslēdzas ekrāns, klients lūdz atbraukt šodien.",
        "Jāpārvieto darba vieta uz citu telpu un jāpieslēdz tīklam."};
    static const QStringList phoneText = {
        "Jautājums par {p} atskaites izdrukāšanu.",
        "Nevar atvērt {p}: kļūdas paziņojums pie palaišanas.",
        "Kā ievadīt jaunu preci noliktavā?",
        "Klients aizmirsis paroli, jāpalīdz pieslēgties {p}.",
        "Jautājums par PVN likmes maiņu čekā."};
    static const QStringList remote = {
        "Jāpieslēdzas attālināti un jāpārbauda {p} datu bāzes kopija.",
        "Lēni strādā {p}, jāpārbauda serveris.",
        "Jāiestata e-pasta sūtīšana no {p}."};
    static const QStringList workshop = {
        "{d} nedrukā čekus, atvests uz darbnīcu.",
        "{d} neieslēdzas pēc strāvas pārrāvuma.",
        "Salauzts displejs iekārtai {d}.",
        "{d} rāda nepareizu svaru, jāpārbauda un jākalibrē."};
    static const QStringList install = {
        "Jāuzstāda jauns {d} un jāapmāca personāls.",
        "Jaunā veikala aprīkošana: {d}, pieslēgšana kasei.",
        "Jāuzstāda {d} otrajā kasē."};
    static const QStringList maintenance = {
        "Kārtējā profilaktiskā apkope pēc līguma: {d}.",
        "Plānotā apkope: tīrīšana, pārbaude, kalibrēšana ({d})."};
    static const QStringList software = {
        "Jāuzstāda {p} jaunā versija visās darba vietās.",
        "Jāpārnes {p} uz jaunu datoru.",
        "Klients vēlas papildu {p} darba vietu."};
    static const QStringList reg = {"Jāreģistrē {d} VID un jānoplombē.",
                                    "Kases aparāta {d} pārreģistrācija uz jaunu adresi."};
    static const QStringList training = {"Jaunu darbinieku apmācība darbam ar {p}.",
                                         "Apmācība: gada slēgšana {p}."};
    // Starting from the visit list keeps the pointer valid for a WorkText value the switch does
    // not name.
    const QStringList* list = &visit;
    switch (kind) {
        case WorkText::Visit: list = &visit; break;
        case WorkText::Phone: list = &phoneText; break;
        case WorkText::Remote: list = &remote; break;
        case WorkText::Workshop: list = &workshop; break;
        case WorkText::Install: list = &install; break;
        case WorkText::Maintenance: list = &maintenance; break;
        case WorkText::Software: list = &software; break;
        case WorkText::Register: list = &reg; break;
        case WorkText::Training: list = &training; break;
    }
    return fill(rnd.pick(*list), device, product);
}

// Fills in the result text of a sheet, drawn from lists parallel to those of problem(). The phone
// kind returns a fixed text without drawing, so a phone sheet consumes no random number while
// every other kind consumes one.
QString workDone(DemoRandom& rnd, WorkText kind, const QString& device, const QString& product) {
    static const QStringList visit = {
        "Pārbaudīts uz vietas, nomainīts tīkla kabelis, viss darbojas.",
        "Iztīrīts printeris, nomainīta tonera kasetne, izdrukāta testa lapa.",
        "Pārstartēts maršrutētājs, atjaunoti iestatījumi.",
        "Nomainīts barošanas bloks, pārbaudīta darbība ar klientu.",
        "Darba vieta pārvietota un pieslēgta tīklam."};
    static const QStringList remote = {
        "Pieslēdzos attālināti, izveidota datu bāzes rezerves kopija.",
        "Notīrīti pagaidu faili, {p} darbojas ātrāk.",
        "Iestatīta e-pasta sūtīšana, nosūtīts testa rēķins."};
    static const QStringList workshop = {
        "Nomainīta termogalva, pārbaudīta čeku drukāšana.",
        "Salodēts barošanas savienojums, iekārta darbojas.",
        "Nomainīts displejs, veikta pārbaude.",
        "Iekārta iztīrīta un nokalibrēta."};
    static const QStringList install = {
        "Uzstādīts {d}, pieslēgts kasei, apmācīti divi darbinieki.",
        "Iekārta uzstādīta, pārbaudīta kopā ar klientu."};
    static const QStringList maintenance = {
        "Veikta profilaktiskā apkope: iztīrīts, pārbaudīts, nokalibrēts.",
        "Apkope pēc līguma, bojājumi nav konstatēti."};
    static const QStringList software = {
        "Uzstādīta {p} jaunākā versija, pārbaudīta datu bāze.",
        "{p} pārnests uz jauno datoru, dati pārbaudīti.",
        "Pievienota darba vieta, licence aktivizēta."};
    static const QStringList reg = {"Iekārta reģistrēta VID, uzlikta plomba.",
                                    "Pārreģistrācija pabeigta, izsniegta žurnāla kopija."};
    static const QStringList training = {"Apmācīti darbinieki: preču ievade, atskaites.",
                                         "Apmācība par gada slēgšanu, atbildēti jautājumi."};
    switch (kind) {
        case WorkText::Phone: return "Konsultācija pa telefonu";
        case WorkText::Visit: return fill(rnd.pick(visit), device, product);
        case WorkText::Remote: return fill(rnd.pick(remote), device, product);
        case WorkText::Workshop: return fill(rnd.pick(workshop), device, product);
        case WorkText::Install: return fill(rnd.pick(install), device, product);
        case WorkText::Maintenance: return fill(rnd.pick(maintenance), device, product);
        case WorkText::Software: return fill(rnd.pick(software), device, product);
        case WorkText::Register: return fill(rnd.pick(reg), device, product);
        case WorkText::Training: return fill(rnd.pick(training), device, product);
    }
    // Reached only for a WorkText value outside the listed cases; the sheet then gets an empty
    // text.
    return {};
}

// Gives the found cause of a fault, independent of the work kind and the device, with one draw.
QString realProblem(DemoRandom& rnd) {
    static const QStringList list = {"Bojāts barošanas bloks.", "Nodilusi termogalva.",
                                     "Vīruss datorā.", "Lietotājs izdzēsis saīsni.",
                                     "Pārplēsts tīkla kabelis.", "Pilns cietais disks.",
                                     "Nepareizi iestatīts printera draiveris."};
    return rnd.pick(list);
}

const QStringList& workItems() {
    static const QStringList list = {"Diagnostika", "Iekārtas uzstādīšana", "Programmas iestatīšana",
                                     "Personāla apmācība", "Tīkla pārbaude", "Datu pārnešana",
                                     "Apkope un tīrīšana", "Kalibrēšana"};
    return list;
}

// Fixed plan times as "hh:mm" strings, from morning to mid-afternoon.
const QStringList& planTimes() {
    static const QStringList list = {"08:30", "09:00", "10:00", "11:00", "13:00", "14:00", "15:30"};
    return list;
}

// The goods name fills {d}. The product is passed empty, so any {p} would simply vanish.
QString salesNote(DemoRandom& rnd, const QString& goods) {
    static const QStringList list = {
        "Interesējas par {d} iegādi.", "Vēlas piedāvājumu kases sistēmai jaunam veikalam.",
        "Jautā cenu: {d}, vajadzīgi vairāki gabali.", "Vēlas nomainīt veco aprīkojumu pret {d}.",
        "Pieprasījums no mājas lapas: {d}.", "Klients vēlas demonstrāciju birojā."};
    return fill(rnd.pick(list), goods, QString());
}

QString clientInterests(DemoRandom& rnd) {
    static const QStringList list = {"Kases sistēmas, svari", "Noliktavas uzskaite",
                                     "Datortehnika birojam", "Grāmatvedības programma",
                                     "Svītrkodu skeneri un uzlīmju printeri", "Apkopes līgums"};
    return rnd.pick(list);
}

// Appends the status in lower case after a fixed opening, e.g. status "Piedāvājums" gives "Runāts
// ar klientu, statuss: piedāvājums."
QString contactNote(DemoRandom& rnd, const QString& status) {
    static const QStringList list = {"Runāts ar klientu, ", "Sazvanīts klients, ",
                                     "Tikšanās klienta birojā, ", "Atbildēts uz e-pastu, "};
    return rnd.pick(list) + "statuss: " + status.toLower() + '.';
}

// documentContent() matches on these exact strings, so renaming an entry here sends it to the
// fallback letter text.
const QStringList& documentTypes() {
    static const QStringList list = {"Rēķins", "Līgums", "Vēstule", "Pretenzija", "Akts",
                                     "Pavadzīme", "Iesniegums", "Rīkojums", "Piedāvājums"};
    return list;
}

const QStringList& sendWays() {
    static const QStringList list = {"Pa pastu", "E-pastā", "Ar kurjeru", "Personīgi", "Faksā"};
    return list;
}

// Only "Līgums" makes a draw; every other type consumes no random number. "Vēstule" and any type
// not named below fall through to the price-change letter. The month is lower-cased, e.g. a March
// date gives "marts".
QString documentContent(DemoRandom& rnd, const QString& type, const QDate& date) {
    const QString month = monthName(date.month()).toLower();
    if (type == "Rēķins") return "Rēķins par pakalpojumiem (" + month + ").";
    if (type == "Līgums") return rnd.chance(0.5) ? "Līgums par kases aparātu apkalpošanu."
                                                 : "Līgums par programmatūras uzturēšanu.";
    if (type == "Pretenzija") return "Pretenzija par piegādes kavējumu.";
    if (type == "Akts") return "Pieņemšanas-nodošanas akts par paveiktajiem darbiem.";
    if (type == "Pavadzīme") return "Preču pavadzīme, preces saņemtas pilnā apjomā.";
    if (type == "Iesniegums") return "Iesniegums par līguma pārslēgšanu.";
    if (type == "Rīkojums") return "Rīkojums par darba laiku svētku dienās.";
    if (type == "Piedāvājums") return "Cenu piedāvājums aprīkojumam.";
    return "Vēstule par cenu izmaiņām (" + month + ").";
}

// Appends the client's stem in parentheses, e.g. "Veikala aprīkošana (Ozolkalns)".
QString projectName(DemoRandom& rnd, const QString& stem) {
    static const QStringList list = {"Kases sistēmas ieviešana", "Noliktavas uzskaites ieviešana",
                                     "Veikala aprīkošana", "Datortīkla izbūve",
                                     "Pāreja uz Grevo", "Biroja datoru nomaiņa",
                                     "Svaru sistēmas modernizācija"};
    return rnd.pick(list) + " (" + stem + ')';
}

QString projectNote(DemoRandom& rnd) {
    static const QStringList list = {"Projekta gaitā jāsaskaņo grafiks ar klienta vadību.",
                                     "Aprīkojums pasūtīts, uzstādīšana pa posmiem.",
                                     "Klients vēlas nedēļas atskaiti par paveikto.",
                                     "Darbi jāveic ārpus veikala darba laika."};
    return rnd.pick(list);
}

// Takes 1 for January through 12 for December. QStringList::value returns an empty string outside
// that range, so 0 or 13 gives "".
QString monthName(int month) {
    static const QStringList list = {"Janvāris", "Februāris", "Marts", "Aprīlis", "Maijs", "Jūnijs",
                                     "Jūlijs", "Augusts", "Septembris", "Oktobris", "Novembris",
                                     "Decembris"};
    return list.value(month - 1);
}

}  // namespace dx::tools::demotext
