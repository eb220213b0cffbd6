// The demo firm's customers and goods: clients with their structural units
// and contact persons, the goods catalogue with prices and stock, special
// prices, and the serial items with their receipts, sales invoices and
// service contracts.

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/dorvinex-db/DemoModel.h"

namespace dx::tools {

using namespace demotext;

// ---------------------------------------------------------------------------
// Clients with their structural units and contact persons

void DemoData::Impl::writeClients() {
    // Agent indices are split by role once, so each client can later draw its service, sales or
    // programmer agent from the matching list.
    std::vector<int> serviceAgents, salesAgents, programmers;
    for (int a = 0; a < int(m_agents.size()); ++a) {
        if (m_agents[a].role == Role::Service) serviceAgents.push_back(a);
        if (m_agents[a].role == Role::Sales) salesAgents.push_back(a);
        if (m_agents[a].role == Role::Programmer) programmers.push_back(a);
    }
    // The trailing true on this writer and on the units, goods, receipt and invoice writers goes
    // with the callers using the value of insert() as the row's key; the stock, price and line
    // writers are built without it and their insert() results are not kept.
    RowWriter w(m_loader, "N_KLIENT",
                {"GNOS",         "IDKODS",        "ISKLGRUPA",     "ISAGENTS",      "ISAGENTS2",
                 "ISBANKA",      "BANKNR",        "ADRESE",        "ADRESE2",       "PASTINDEKS",
                 "VALSTS",       "REGNR",         "PVNKODS",       "MAKSATAJS",     "KONTS",
                 "TELEFONS",     "MOBTELEFONS",   "FAKSS",         "E_MAIL",        "KATEGORIJA",
                 "SANEMPERSONA", "PIRCEJS",       "PIEGADAT",      "LIGNR",         "LIGNO",
                 "LIGLIDZ",      "APKLIGNO",      "APKLIGLIDZ",    "UZTURLIGNO",    "UZTURLIGLIDZ",
                 "LIG_APK_DAT",  "LIG_APK_KASES", "LIG_APK_PROG",  "LIG_UZT_DAT",   "LIG_UZT_KASES",
                 "LIG_UZT_PROG", "LIG_SPEC",      "ATLAUTIEAGENTI", "KLKOMENT",     "KLKOMENTFREE",
                 "ATLAIDE",      "ATLGRUPA",      "APMAKSVEID",    "KONSIGN",       "MAXKAVETDIENAS",
                 "PILNPASUT",    "NELAUT_IZRAKSTIT", "SODPROC",    "MAXPARADS"},
                true);
    // The unit table carries three year slots of turnover and profit and five slots of contact
    // person columns, so a unit can hold at most five persons.
    QStringList unitColumns = {"ISKLIENT", "ISPARENT", "GNOS", "ADRESE", "NOZARE", "ISSERVISS",
                               "DARBINIEKUSKAITS"};
    for (int i = 1; i <= 3; ++i)
        unitColumns << QString("APGROZDAT%1").arg(i) << QString("APGROZIJUMS%1").arg(i)
                    << QString("PELNADAT%1").arg(i) << QString("PELNA%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        for (const char* c : {"ATBILDPERSONA", "TELEFONS", "FAX", "IENEM_AMATS", "PIEZIMES",
                              "DZIMS_DIENA", "E_MAIL", "LEMTSPEJA", "HOBIJS"})
            unitColumns << QString::fromLatin1(c) + QString::number(i);
    RowWriter units(m_loader, "N_KL_STRV", unitColumns, true);

    static const QStringList comments = {"Zvanīt pirms braukšanas.", "Rēķinus sūtīt e-pastā.",
                                         "Iebraukšana no sētas puses.", "Maksā ar nokavēšanos.",
                                         "Atslēgas pie apsardzes."};
    static const QStringList countries = {"Lietuva", "Igaunija", "Vācija", "Polija"};
    std::set<QString> names;
    // For 240 clients this gives 20 suppliers and 20 institutions: indices 0 to 19 are suppliers
    // and 20 to 39 institutions. The supplier count never falls below 3, and institutions stay
    // between 2 and 60.
    const int suppliers = std::max(3, m_clientCount / 12);
    const int institutions = std::clamp(m_clientCount / 12, 2, 60);
    for (int i = 0; i < m_clientCount; ++i) {
        DemoClient c;
        const bool supplier = i < suppliers;
        const bool institution = !supplier && i < suppliers + institutions;
        // Draws are repeated until the name is unused. From the fiftieth try on, a suffix is
        // appended, " 2" at try 50 and " 3" at try 51, so a repeat soon becomes unique.
        for (int tries = 0;; ++tries) {
            c.stem = firmStem(m_rnd);
            c.name = institution ? institutionName(m_rnd) : firmName(m_rnd, c.stem);
            // Names run out in a large firm: number the rare repeat.
            if (tries >= 50) c.name += QString(" %1").arg(tries - 48);
            if (!names.count(c.name)) break;
        }
        names.insert(c.name);
        // Roles overlap: a regular client may also supply (2%), and a supplier may also buy (20%).
        c.supplier = supplier || m_rnd.chance(0.02);
        c.buyer = !supplier || m_rnd.chance(0.2);
        // About 30% of suppliers get the fixed foreign town. Any town whose post code starts with
        // LT gets its country drawn from the list; all others get Latvija.
        const Town t = supplier && m_rnd.chance(0.3) ? Town{"Kaunas", "LT-44280"} : town(m_rnd);
        const QString country = t.postCode.startsWith("LT") ? m_rnd.pick(countries) : "Latvija";
        const QString mainAddress = address(m_rnd, t);
        c.addresses << mainAddress;
        QString second;
        // The second address is added to the client's address list only when one is drawn, and
        // ADRESE2 stays null otherwise.
        if (m_rnd.chance(0.3)) second = address(m_rnd, t), c.addresses << second;
        c.phone = phone(m_rnd, false);
        // Clients in Rīga get 3 to 20 km and all others 20 to 120 km.
        c.distanceKm = t.name == "Rīga" ? m_rnd.uniform(3, 20) : m_rnd.uniform(20, 120);
        c.konsign = m_rnd.pick(std::vector<int>{7, 10, 14, 14, 30});
        c.paymentKind = m_rnd.chance(0.8) ? 1 : 0;
        // The weight lies between 1 and about 16.7. A random 0 gives 1/0.06 ≈ 16.7 and a random
        // near 1 gives about 1, so most clients are light and a few are heavy. It later sets unit
        // counts, item counts and the buyer draw.
        c.weight = 1.0 / (0.06 + m_rnd.real() * 0.94);
        // Only buyers are given an agent. A client without one keeps a negative c.agent, which the
        // later c.agent >= 0 checks treat as none (ISAGENTS then gets 1).
        const bool software = !programmers.empty() && m_rnd.chance(0.15);
        if (c.buyer) c.agent = software ? m_rnd.pick(programmers) : m_rnd.pick(serviceAgents);
        const int agent2 = m_rnd.pick(salesAgents);

        // Contracts: a general one, and service or maintenance ones.
        QVariant ligNo, ligLidz, apkNo, apkLidz, uztNo, uztLidz;
        QString ligNr;
        int apkDat = 0, apkKases = 0, apkProg = 0, uztDat = 0, uztKases = 0, uztProg = 0;
        c.contractKind = "-";
        // 60% of buyers get a general contract that started 30 to 1500 days ago and runs 1 to 3
        // years. Half of the contracts that have already ended are extended to 30 to 700 days
        // after today, so both live and expired contracts appear.
        if (c.buyer && m_rnd.chance(0.6)) {
            QDate from = m_today.addDays(-m_rnd.uniform(30, 1500));
            QDate to = from.addYears(m_rnd.uniform(1, 3));
            if (to < m_today && m_rnd.chance(0.5)) to = m_today.addDays(m_rnd.uniform(30, 700));
            ligNo = from, ligLidz = to, c.contractEnd = to;
            // The contract number uses the start year and the zero-padded client position, e.g.
            // client index 6 gives "L-<year>/007".
            ligNr = QString("L-%1/%2").arg(from.year()).arg(i + 1, 3, 10, QChar('0'));
            // Half of the contracts also become APK. Of the rest, 40% become UZT, so about 20% of
            // all contracts. The matching from/to dates are copied, and the three flags become 0
            // or 1.
            if (m_rnd.chance(0.5)) {
                apkNo = from, apkLidz = to, c.contractKind = "APK";
                apkDat = m_rnd.chance(0.5), apkKases = m_rnd.chance(0.6), apkProg = m_rnd.chance(0.4);
            } else if (m_rnd.chance(0.4)) {
                uztNo = from, uztLidz = to, c.contractKind = "UZT";
                uztDat = m_rnd.chance(0.5), uztKases = m_rnd.chance(0.5), uztProg = m_rnd.chance(0.6);
            }
        }

        // Contact persons, spread over the structural units.
        struct Unit {
            QString name, address;
            std::vector<Person> persons;
        };
        std::vector<Unit> clientUnits;
        // Non-buyers get 0 or 1 unit. Heavy buyers (weight above 4, i.e. random draw below about
        // 0.2) get 2 to 5. Other buyers get the index drawn by the weights 0.3, 0.5 and 0.2, which
        // is 0, 1 or 2 units.
        const int unitCount = !c.buyer ? m_rnd.uniform(0, 1)
                              : c.weight > 4 ? m_rnd.uniform(2, 5)
                                             : m_rnd.weighted({0.3, 0.5, 0.2});
        std::set<QString> personNames;
        QStringList unitNamesUsed;
        // Unit names are distinct within one client, and person names are distinct across all of
        // that client's units.
        for (int u = 0; u < unitCount; ++u) {
            Unit unit;
            do unit.name = m_rnd.pick(unitNames());
            while (unitNamesUsed.contains(unit.name));
            unitNamesUsed << unit.name;
            // The first unit sits at the main address. The others get a new address, in the same
            // town 70% of the time, and are appended to the client's addresses.
            unit.address = u == 0 ? mainAddress : address(m_rnd, m_rnd.chance(0.7) ? t : town(m_rnd));
            if (u > 0) c.addresses << unit.address;
            // Each unit has 1 to 5 persons, which fits the five person column slots of the unit
            // table.
            const int persons = 1 + m_rnd.weighted({0.3, 0.3, 0.2, 0.12, 0.08});
            for (int k = 0; k < persons; ++k) {
                Person p;
                do p = person(m_rnd);
                while (personNames.count(p.full()));
                personNames.insert(p.full());
                unit.persons.push_back(p);
            }
            clientUnits.push_back(unit);
        }
        // A client without units still needs one contact, so that SANEMPERSONA and the contacts
        // list are never empty.
        if (clientUnits.empty()) {
            // The person the firm talks to, typed into requests by hand.
            c.contacts.push_back({person(m_rnd).full(), c.phone});
        }

        // Institutions get a "9000" prefix and firms "4000", each followed by seven digits.
        // PVNKODS then prefixes this number with LV or LT according to the country.
        const QString regNr = (institution ? "9000" : "4000") + QString::number(m_rnd.uniform(1000000, 9999999));
        const QString mail = "info@" + ascii(c.stem) + ".example";
        // The allowed-agents text is a comma-terminated list of agent keys, e.g. "12,7," for a
        // buyer with an agent, or just the sales agent's key, e.g. "7,", for a client without one.
        QString allowed;
        if (c.agent >= 0) allowed += QString::number(m_agents[c.agent].isn) + ',';
        allowed += QString::number(m_agents[agent2].isn) + ',';
        // The receiver is the first person of the first unit, or else the hand-typed contact.
        const QString receiver = clientUnits.empty() ? c.contacts[0].person : clientUnits[0].persons[0].full();
        // Suppliers and institutions get fixed group slots 8 and 7, and all others a random slot
        // from 0 to 6. IDKODS numbers clients from "K00001".
        w.set("GNOS", c.name)
            .set("IDKODS", QString("K%1").arg(i + 1, 5, 10, QChar('0')))
            .set("ISKLGRUPA", supplier ? m_clientGroups[8]
                              : institution ? m_clientGroups[7]
                                            : m_clientGroups[std::size_t(m_rnd.uniform(0, 6))])
            .set("ISAGENTS", c.agent >= 0 ? m_agents[c.agent].isn : 1)
            .set("ISAGENTS2", m_agents[agent2].isn)
            .set("ISBANKA", m_rnd.uniform(1, int(banks().size())))
            .set("BANKNR", 1)
            .set("ADRESE", mainAddress)
            .set("ADRESE2", second.isEmpty() ? QVariant() : second)
            .set("PASTINDEKS", t.postCode)
            .set("VALSTS", country)
            .set("REGNR", regNr)
            .set("PVNKODS", (country == "Latvija" ? "LV" : "LT") + regNr)
            .set("MAKSATAJS", c.name)
            .set("KONTS", QString("LV%1VIKB%2%3")
                              .arg(m_rnd.uniform(10, 99))
                              .arg(m_rnd.uniform(100000, 999999))
                              .arg(m_rnd.uniform(1000000, 9999999)))
            .set("TELEFONS", c.phone)
            .set("MOBTELEFONS", phone(m_rnd, true))
            .set("FAKSS", m_rnd.chance(0.3) ? phone(m_rnd, false) : QVariant())
            .set("E_MAIL", mail)
            .set("KATEGORIJA", QString(QChar('A' + m_rnd.uniform(0, 2))))
            .set("SANEMPERSONA", receiver)
            .set("PIRCEJS", c.buyer ? "T" : "F")
            .set("PIEGADAT", c.supplier ? "T" : "F")
            .set("LIGNR", ligNr.isEmpty() ? QVariant() : ligNr)
            .set("LIGNO", ligNo)
            .set("LIGLIDZ", ligLidz)
            .set("APKLIGNO", apkNo)
            .set("APKLIGLIDZ", apkLidz)
            .set("UZTURLIGNO", uztNo)
            .set("UZTURLIGLIDZ", uztLidz)
            .set("LIG_APK_DAT", apkDat)
            .set("LIG_APK_KASES", apkKases)
            .set("LIG_APK_PROG", apkProg)
            .set("LIG_UZT_DAT", uztDat)
            .set("LIG_UZT_KASES", uztKases)
            .set("LIG_UZT_PROG", uztProg)
            .set("LIG_SPEC", int(m_rnd.chance(0.05)))
            .set("ATLAUTIEAGENTI", allowed)
            .set("KLKOMENT", m_rnd.chance(0.2) ? m_rnd.pick(comments) : QVariant())
            .set("KLKOMENTFREE", m_rnd.chance(0.1) ? "Klients kopš " + QString::number(m_start.year() - m_rnd.uniform(1, 8)) + ". gada." : QVariant())
            .set("ATLAIDE", double(m_rnd.pick(std::vector<int>{0, 0, 0, 3, 5, 10})))
            .set("ATLGRUPA", m_rnd.uniform(1, 8))
            .set("APMAKSVEID", c.paymentKind)
            .set("KONSIGN", c.konsign)
            .set("MAXKAVETDIENAS", m_rnd.pick(std::vector<int>{0, 10, 30}))
            .set("PILNPASUT", "F")
            .set("NELAUT_IZRAKSTIT", "F")
            .set("SODPROC", 0.1)
            .set("MAXPARADS", double(m_rnd.uniform(1, 20) * 500));
        // The client's key must exist before its units are written, because each unit row refers
        // to it through ISKLIENT.
        c.isn = w.insert();

        // Structural units: the first stands at the top, the others below it
        // or beside it.
        int firstUnit = 0;
        // The first unit has no parent (0). Each later unit is either top-level too (40%) or
        // placed under the first unit, whose key is remembered after its insert.
        for (std::size_t u = 0; u < clientUnits.size(); ++u) {
            const Unit& unit = clientUnits[u];
            units.set("ISKLIENT", c.isn)
                .set("ISPARENT", u == 0 || m_rnd.chance(0.4) ? 0 : firstUnit)
                .set("GNOS", unit.name)
                .set("ADRESE", unit.address)
                .set("NOZARE", m_rnd.pick(branches()))
                .set("ISSERVISS", c.agent >= 0 ? m_agents[c.agent].isn : QVariant())
                .set("DARBINIEKUSKAITS", m_rnd.uniform(2, 120));
            // Turnover and profit are filed for the year-ends of the three previous years. Profit
            // is -5% to +15% of turnover, so a turnover of 1,000,000 gives a profit between
            // -50,000 and 150,000.
            for (int k = 1; k <= 3; ++k) {
                const QDate yearEnd(m_today.year() - k, 12, 31);
                const double turnover = m_rnd.uniform(50, 5000) * 1000.0;
                units.set(QString("APGROZDAT%1").arg(k), yearEnd)
                    .set(QString("APGROZIJUMS%1").arg(k), turnover)
                    .set(QString("PELNADAT%1").arg(k), yearEnd)
                    .set(QString("PELNA%1").arg(k), turnover * m_rnd.real(-0.05, 0.15));
            }
            for (std::size_t k = 0; k < unit.persons.size(); ++k) {
                const Person& p = unit.persons[k];
                // The person's position in the unit, starting at 1, picks the column slot, e.g.
                // the third person fills ATBILDPERSONA3, TELEFONS3 and so on.
                const QString n = QString::number(k + 1);
                const QString personPhone = phone(m_rnd, m_rnd.chance(0.6));
                const int bornYear = m_rnd.uniform(1955, 1998);
                const int bornMonth = m_rnd.uniform(1, 12);
                // The day is capped at 28, so the date is valid in every month.
                const QDate born(bornYear, bornMonth, m_rnd.uniform(1, 28));
                units.set("ATBILDPERSONA" + n, p.full())
                    .set("TELEFONS" + n, personPhone)
                    .set("FAX" + n, m_rnd.chance(0.15) ? phone(m_rnd, false) : QVariant())
                    .set("IENEM_AMATS" + n, m_rnd.pick(positions()))
                    .set("PIEZIMES" + n, m_rnd.chance(0.2) ? "Zvanīt darba dienās līdz 16:00." : QVariant())
                    .set("DZIMS_DIENA" + n, born)
                    .set("E_MAIL" + n, ascii(p.first) + '.' + ascii(p.surname) + '@' + ascii(c.stem) + ".example")
                    .set("LEMTSPEJA" + n, m_rnd.pick(QStringList{"Ir", "Nav", "Daļēja"}))
                    .set("HOBIJS" + n, m_rnd.chance(0.6) ? m_rnd.pick(hobbies()) : QVariant());
                // Each unit person is also kept as a client contact with the same phone that was
                // written to the row.
                c.contacts.push_back({p.full(), personPhone});
            }
            // The unit key is read only for the first unit, as the parent for later ones.
            const int isn = units.insert();
            if (u == 0) firstUnit = isn;
        }
        m_clients.push_back(std::move(c));
    }
    // Buyer and supplier index lists are built after all clients exist. m_buyerWeights holds
    // running sums, e.g. buyers of weight 2, 5 and 1 give 2, 7 and 8.
    for (int i = 0; i < int(m_clients.size()); ++i) {
        if (m_clients[i].buyer) {
            m_buyers.push_back(i);
            m_buyerWeights.push_back((m_buyerWeights.empty() ? 0.0 : m_buyerWeights.back()) + m_clients[i].weight);
        }
        if (m_clients[i].supplier) m_suppliers.push_back(i);
    }
    // Every client starts with no active project (-1) and a last request value of 0.
    m_activeProject.assign(m_clients.size(), -1);
    m_lastRequest.assign(m_clients.size(), 0);
}

// ---------------------------------------------------------------------------
// Goods, stock and special prices

void DemoData::Impl::writeGoods() {
    // Maker names fill the {m} placeholder of the templates.
    static const QStringList makers = {"Kalvex", "Ritma", "Nordeks", "Zelgo", "Auster", "Velto", "Sarmo", "Brivo"};
    struct Template {
        GoodsKind kind;
        const char* name;  // {m} maker, {n} model number
        const char* code;
        double minPrice, maxPrice;
    };
    // Each template gives a kind, a name pattern, a two-letter article prefix and a price range. A
    // drawn price is rounded to cents in addGoods.
    static const Template templates[] = {
        {GoodsKind::Device, "Kases aparāts {m} KA-{n}", "KA", 180, 650},
        {GoodsKind::Device, "Fiskālais printeris {m} FP-{n}", "FP", 220, 700},
        {GoodsKind::Device, "Elektroniskie svari {m} S-{n}", "SV", 150, 900},
        {GoodsKind::Device, "Svītrkodu skeneris {m} SK-{n}", "SK", 60, 320},
        {GoodsKind::Device, "Čeku printeris {m} CP-{n}", "CP", 120, 380},
        {GoodsKind::Device, "Kases termināls {m} KT-{n}", "KT", 600, 1800},
        {GoodsKind::Copier, "Lāzerprinteris {m} LP-{n}", "LP", 150, 900},
        {GoodsKind::Copier, "Kopētājs {m} K-{n}", "KO", 700, 3500},
        {GoodsKind::Copier, "Daudzfunkciju iekārta {m} MF-{n}", "MF", 300, 1900},
        {GoodsKind::Computer, "Dators {m} Biroja {n}", "DA", 450, 1200},
        {GoodsKind::Computer, "Portatīvais dators {m} P{n}", "PD", 550, 1600},
        {GoodsKind::Computer, "Monitors {m} M{n}", "MO", 120, 450},
        {GoodsKind::Computer, "Serveris {m} SRV-{n}", "SR", 1500, 5000},
        {GoodsKind::Part, "Termogalva {m} KA-{n}", "TG", 40, 140},
        {GoodsKind::Part, "Barošanas bloks {m} {n}", "BB", 15, 80},
        {GoodsKind::Part, "Klaviatūra kasei {m} {n}", "KL", 20, 90},
        {GoodsKind::Part, "Klienta displejs {m} D-{n}", "KD", 40, 160},
        {GoodsKind::Part, "SSD disks {m} {n} GB", "SD", 35, 180},
        {GoodsKind::Part, "Operatīvā atmiņa {m} {n}", "OA", 25, 120},
        {GoodsKind::Part, "Tonera kasetne {m} LP-{n}", "TK", 30, 150},
        {GoodsKind::Part, "Fotocilindrs {m} K-{n}", "FC", 60, 250},
        {GoodsKind::Part, "Padeves rullītis {m} {n}", "PR", 5, 30},
        {GoodsKind::Consumable, "Kases lente {m} {n} mm", "LE", 0.4, 2},
        {GoodsKind::Consumable, "Termopapīrs {m} {n} mm", "TP", 0.5, 3},
        {GoodsKind::Consumable, "Uzlīmes {m} {n} (1000 gab.)", "UZ", 4, 15},
        {GoodsKind::Consumable, "Tīrīšanas komplekts {m} {n}", "TI", 6, 25},
        {GoodsKind::Consumable, "Printera papīrs A4 {m} {n}", "PA", 3, 7},
    };
    // Services are written first with fixed prices and share the "PK" article prefix.
    static const std::pair<const char*, double> services[] = {
        {"Darba stunda", 35}, {"Izbraukums pa Rīgu", 20}, {"Izbraukums ārpus Rīgas (km)", 0.45},
        {"Kases aparāta reģistrācija VID", 45}, {"Apmācība (stunda)", 40},
        {"Programmas uzstādīšana", 60}};
    // Each of the 13 sale price columns is the base price times its factor, e.g. a base of 200
    // gives PARDCENA1 200.00 and PARDCENA4 130.00.
    static const double priceFactors[13] = {1.0, 0.95, 0.85, 0.65, 0.9, 0.92, 0.88,
                                            0.93, 0.9, 0.8, 0.87, 0.97, 0.75};

    std::set<QString> names;
    std::map<QString, int> codes;
    // addGoods reads m_suppliers, so writeClients must run first. Prices are rounded to cents:
    // 123.456 → 12345.6 → 12346 → 123.46.
    auto addGoods = [&](GoodsKind kind, const QString& name, const QString& code, double price) {
        DemoGoods g;
        g.kind = kind;
        g.name = name;
        g.price = std::round(price * 100) / 100;
        // Only devices, copiers and computers are serial goods. Only these get a warranty of 12,
        // 24 or 36 months, and the others get 0.
        g.serial = kind == GoodsKind::Device || kind == GoodsKind::Copier || kind == GoodsKind::Computer;
        g.warrantyMonths = g.serial ? m_rnd.pick(std::vector<int>{12, 24, 24, 36}) : 0;
        g.supplier = m_rnd.pick(m_suppliers);
        // Article numbers count separately per prefix, so the first "KA" goods is "KA-00001" and
        // the second "KA-00002".
        g.article = QString("%1-%2").arg(code).arg(++codes[code], 5, 10, QChar('0'));
        names.insert(name);
        m_goods.push_back(g);
    };
    for (const auto& [name, price] : services) addGoods(GoodsKind::Service, QString::fromUtf8(name), "PK", price);
    // Each product gets three software goods, a licence, an extra workplace and a yearly upkeep,
    // each with its own price range.
    for (const QString& product : products()) {
        addGoods(GoodsKind::Software, product + " licence", "PL", m_rnd.uniform(200, 900));
        addGoods(GoodsKind::Software, product + " papildu darba vieta", "PL", m_rnd.uniform(60, 250));
        addGoods(GoodsKind::Software, product + " gada uzturēšana", "PL", m_rnd.uniform(90, 400));
    }
    // Random templates are drawn until m_goodsCount is reached. Names already used are skipped,
    // and the 100000-try cap ends the loop if unique names run short.
    for (int tries = 0; int(m_goods.size()) < m_goodsCount && tries < 100000; ++tries) {
        const Template& t = templates[m_rnd.uniform(0, int(std::size(templates)) - 1)];
        QString name = QString::fromUtf8(t.name);
        name.replace("{m}", m_rnd.pick(makers));
        // Model numbers run from 10 to 600 in steps of 10.
        name.replace("{n}", QString::number(m_rnd.uniform(1, 60) * 10));
        if (names.count(name)) continue;
        addGoods(t.kind, name, t.code, m_rnd.real(t.minPrice, t.maxPrice));
    }

    QStringList columns = {"GNOS", "ISPRGRUPA", "ARTIKULS", "ARTIKULS2", "GARANTTALONS", "ISPRKLIENT",
                           "ISPAPILDGRUP1", "ISPAPILDGRUP2", "ISPAPILDGRUP3"};
    for (int i = 1; i <= 13; ++i) columns << QString("PARDCENA%1").arg(i);
    RowWriter w(m_loader, "N_KLPREC", columns, true);
    for (int i = 0; i < int(m_goods.size()); ++i) {
        DemoGoods& g = m_goods[i];
        w.set("GNOS", g.name)
            .set("ISPRGRUPA", m_goodsGroups[std::size_t(g.kind)])
            .set("ARTIKULS", g.article)
            .set("ARTIKULS2", m_rnd.chance(0.3) ? QString::number(m_rnd.uniform(100000, 999999)) : QVariant())
            .set("GARANTTALONS", g.serial ? "T" : "F")
            .set("ISPRKLIENT", m_clients[g.supplier].isn)
            .set("ISPAPILDGRUP1", m_rnd.uniform(1, 3))
            .set("ISPAPILDGRUP2", m_rnd.uniform(1, 3))
            .set("ISPAPILDGRUP3", m_rnd.uniform(1, 3));
        for (int p = 0; p < 13; ++p)
            w.set(QString("PARDCENA%1").arg(p + 1), std::round(g.price * priceFactors[p] * 100) / 100);
        // The goods key is stored for the stock, price and item rows written later.
        g.isn = w.insert();
        // Parts and consumables fall through, so they land in both m_partGoods and m_saleGoods.
        // Software is only for sale. Serial kinds are for sale and also serve as the pool for
        // items. Services go in no list.
        switch (g.kind) {
            case GoodsKind::Part:
            case GoodsKind::Consumable: m_partGoods.push_back(i); [[fallthrough]];
            case GoodsKind::Software: m_saleGoods.push_back(i); break;
            case GoodsKind::Device:
            case GoodsKind::Copier:
            case GoodsKind::Computer:
                m_saleGoods.push_back(i);
                m_deviceGoods.push_back(i);
                break;
            case GoodsKind::Service: break;
        }
    }
}

// The stock and price rows use the goods and client keys, so this must run after writeGoods and
// writeClients.
void DemoData::Impl::writeStockAndPrices() {
    RowWriter stock(m_loader, "O_TEKATLIK", {"ISPRECE", "ISNODALA", "NELEGALIZ", "ATLIKUMS"});
    for (const DemoGoods& g : m_goods) {
        // Services and software have no stock.
        if (g.kind == GoodsKind::Service || g.kind == GoodsKind::Software) continue;
        const bool small = g.kind == GoodsKind::Part || g.kind == GoodsKind::Consumable;
        // Each call writes one stock row with a quantity from 0 to the given maximum. Small goods
        // are kept in larger numbers and are also stocked in the service department.
        auto add = [&](int dept, int most) {
            stock.set("ISPRECE", g.isn).set("ISNODALA", dept).set("NELEGALIZ", "F")
                .set("ATLIKUMS", double(m_rnd.uniform(0, most)));
            stock.insert();
        };
        add(m_deptStore, small ? 300 : 25);
        if (m_rnd.chance(0.5)) add(m_deptSales, small ? 60 : 8);
        if (small) add(m_deptService, 30);
    }

    RowWriter prices(m_loader, "O_SPECCENAS",
                     {"ISKLIENT", "ISPRECE", "FLAG", "CENA_1", "ATLAIDE", "DAT_NO", "DAT_LIDZ"});
    // About 15% of buyers get special prices, on 1 to 6 draws from the sale goods. A repeated draw
    // is skipped, so the number of rows can be below n.
    for (int c : m_buyers) {
        if (!m_rnd.chance(0.15)) continue;
        const int n = m_rnd.uniform(1, 6);
        std::set<int> chosen;
        for (int k = 0; k < n; ++k) {
            const int gi = m_rnd.pick(m_saleGoods);
            if (!chosen.insert(gi).second) continue;
            const DemoGoods& g = m_goods[gi];
            // A flag of 2 means a percentage discount (5, 10 or 15) with no price. Flags 1 and 3
            // set CENA_1 to 90% of the base price, e.g. 12.34 → 1110.6 → 1111 → 11.11.
            const int flag = m_rnd.uniform(1, 3);
            const QDate from = m_today.addDays(-m_rnd.uniform(30, 900));
            prices.set("ISKLIENT", m_clients[c].isn)
                .set("ISPRECE", g.isn)
                .set("FLAG", flag)
                .set("CENA_1", flag == 2 ? QVariant() : QVariant(std::round(g.price * 90) / 100))
                .set("ATLAIDE", flag == 2 ? QVariant(double(m_rnd.pick(std::vector<int>{5, 10, 15}))) : QVariant())
                .set("DAT_NO", from)
                .set("DAT_LIDZ", m_rnd.chance(0.5) ? QVariant(from.addYears(1)) : QVariant());
            prices.insert();
        }
    }
}

// ---------------------------------------------------------------------------
// Serial items with their receipts and sales invoices


void DemoData::Impl::writeItems() {
    // A nonzero months value marks a fixed periodic contract, which later produces maintenance
    // visits. The copier flag marks types meant for copiers.
    struct ContractType {
        const char* name;
        int months;
        bool copier;
    };
    static const ContractType contractTypes[] = {
        {"fiksētais reizi mēnesī", 1, false},
        {"fiksētais reizi 2 mēnešos", 2, false},
        {"fiksētais reizi 3 mēnešos", 3, false},
        {"skaitītājs tikai rez. daļas", 0, true},
        {"skaitītājs rez.daļas un toners", 0, true},
        {"skaitītājs rez.daļas, toners un papīrs", 0, true},
        {"nomas fiksētais", 0, true},
        {"nomas skaitītājs", 0, true},
        {"nomas fiksētais un skaitītājs", 0, true},
        {"cits", 0, false},
    };
    // Serial numbers must be unique across all items, sold or in stock.
    std::set<QString> serials;
    for (int c : m_buyers) {
        // The Poisson mean is m_itemsPerBuyer × min(2, 0.5 + weight/8). A weight of 1 gives 0.625
        // times the base, and from weight 12 on the factor is capped at 2.
        const int n = m_rnd.poisson(m_itemsPerBuyer * std::min(2.0, 0.5 + m_clients[c].weight / 8));
        for (int k = 0; k < n; ++k) {
            DemoItem it;
            it.goods = m_rnd.pick(m_deviceGoods);
            it.buyer = c;
            // Sale days are drawn from 1000 days before the simulated period's start up to its
            // second-to-last day.
            it.sold = dateOf(m_rnd.uniform(-1000, m_days - 2));
            m_items.push_back(it);
        }
    }
    // Unsold stock is 1 item per 20 sold ones, but at least 3. Its arrivals fall within the last
    // 90 days.
    const int inStock = std::max(3, int(m_items.size()) / 20);
    for (int k = 0; k < inStock; ++k) {
        DemoItem it;
        it.goods = m_rnd.pick(m_deviceGoods);
        it.arrival = m_today.addDays(-m_rnd.uniform(1, 90));
        m_items.push_back(it);
    }
    for (DemoItem& it : m_items) {
        const DemoGoods& g = m_goods[it.goods];
        it.supplier = g.supplier;
        // Sold items arrive 3 to 60 days before their sale. Unsold items keep the arrival set
        // above.
        if (it.buyer >= 0) it.arrival = it.sold.addDays(-m_rnd.uniform(3, 60));
        do {
            // The serial is the first two article characters, the two-digit arrival year and six
            // random digits. It is redrawn on a clash.
            it.serialNo = g.article.left(2) + QString::number(it.arrival.year() % 100) +
                          QString::number(m_rnd.uniform(100000, 999999));
        } while (serials.count(it.serialNo));
        serials.insert(it.serialNo);
        // Items in stock skip the address, engineer and contract steps.
        if (it.buyer < 0) continue;
        const DemoClient& client = m_clients[it.buyer];
        it.address = client.addresses.first();
        // The client's own agent is kept as engineer only when that agent is a service agent.
        // Otherwise one is drawn by role.
        it.engineer = client.agent >= 0 && m_agents[client.agent].role == Role::Service
                          ? client.agent
                          : pickAgent({Role::Service}, 0);
        if (m_rnd.chance(0.35)) {
            const bool copier = g.kind == GoodsKind::Copier;
            std::vector<double> weights;
            // Matching kinds give periodic types weight 2 and the others weight 1. For a mismatch,
            // periodic types weigh 0.6 and the others 0. A non-copier thus gets the three periodic
            // types at 2 each and "cits" at 1. A copier gets the six counter or lease types at 1
            // each and the periodic ones at 0.6.
            for (const ContractType& t : contractTypes)
                weights.push_back(t.copier == copier ? (t.months ? 2.0 : 1.0) : (t.months ? 0.6 : 0.0));
            const ContractType& t = contractTypes[m_rnd.weighted(weights)];
            it.contract = true;
            it.contractType = QString::fromUtf8(t.name);
            it.periodMonths = t.months;
            // The contract runs 1 to 3 years from the sale. 40% of the expired ones are extended
            // to 2 to 18 months after today.
            it.contractEnd = addMonthsKeepingDay(it.sold, 12 * m_rnd.uniform(1, 3));
            if (it.contractEnd < m_today && m_rnd.chance(0.4))
                it.contractEnd = addMonthsKeepingDay(m_today, m_rnd.uniform(2, 18));
            it.contractSum = m_rnd.uniform(12, 150) * 10.0;
            it.contractNo = QString("SL-%1/%2").arg(it.sold.year()).arg(m_rnd.uniform(1, 999), 3, 10, QChar('0'));
        }
    }
    // Item indices are sorted by arrival. The stable sort keeps creation order among equal
    // arrivals, and this order is used for all rows below.
    std::vector<int> order(m_items.size());
    for (int i = 0; i < int(order.size()); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return m_items[a].arrival < m_items[b].arrival; });

    // Receipts: one invoice per supplier and day, a line per goods.
    RowWriter receipt(m_loader, "O_PAVADZ", {"NR_PAVADZ", "DAT_SANEM", "ISKLIENT", "ISNODALA"}, true);
    RowWriter receiptLine(m_loader, "O_PRECE", {"ISPAVADZ", "ISPRECE", "DAUDZUMS"});
    // The map keys on (arrival, supplier), so the receipt headers come out by date and then by
    // supplier.
    std::map<std::pair<QDate, int>, std::vector<int>> receipts;
    for (int i : order) receipts[{m_items[i].arrival, m_items[i].supplier}].push_back(i);
    for (const auto& [key, list] : receipts) {
        const int isn = receipt.set("NR_PAVADZ", QString("%1%2 %3")
                                                     .arg(QChar('A' + m_rnd.uniform(0, 25)))
                                                     .arg(QChar('A' + m_rnd.uniform(0, 25)))
                                                     .arg(m_rnd.uniform(100000, 999999)))
                            .set("DAT_SANEM", key.first)
                            .set("ISKLIENT", m_clients[key.second].isn)
                            .set("ISNODALA", m_deptStore)
                            .insert();
        // A receipt gets one line per distinct goods, with the count of its items as quantity.
        // Each item remembers its receipt key for the O_SN row.
        std::map<int, int> perGoods;
        for (int i : list) {
            m_items[i].receipt = isn;
            ++perGoods[m_items[i].goods];
        }
        for (const auto& [goods, count] : perGoods)
            receiptLine.set("ISPAVADZ", isn).set("ISPRECE", m_goods[goods].isn).set("DAUDZUMS", double(count)).insert();
    }

    // Sales invoices of the warehouse: one per buyer and day.
    RowWriter invoice(m_loader, "O_PAVOUT",
                      {"NR_PAVADZ", "DATUMS", "ISKLIENT", "ISNODALA", "ISAGENTS", "ISMASINA", "APMAKSVEID",
                       "APM_LIDZ", "APMAKS_SUM", "KOPSUMMA", "PIECENOJ", "ADRESEFREE", "DAT_ATKR",
                       "IEVKODS", "IEVDAT", "IEVLAIKS"},
                      true);
    RowWriter invoiceLine(m_loader, "O_PRCOUT",
                          {"ISPAVOUT", "ISPRECE", "ISPRECAGENTS", "DAUDZUMS", "CENA", "NODOKLIS", "PIECENOJ"});
    // Only sold items are grouped, one invoice per sale day and buyer.
    std::map<std::pair<QDate, int>, std::vector<int>> sales;
    for (int i : order)
        if (m_items[i].buyer >= 0) sales[{m_items[i].sold, m_items[i].buyer}].push_back(i);
    for (const auto& [key, list] : sales) {
        const DemoClient& client = m_clients[key.second];
        const int agent = pickAgent({Role::Sales}, dayOf(key.first));
        double total = 0;
        for (int i : list) total += m_goods[m_items[i].goods].price;
        // An invoice counts as paid once more days have passed since it than the client's term,
        // e.g. a term of 14 and a sale 20 days ago gives a paid sum equal to the total. Otherwise
        // the paid sum is 0.
        const bool paid = key.first.daysTo(m_today) > client.konsign;
        // Stock invoice numbers come from a running counter shared across the run, e.g. the fifth
        // is "GR000005".
        const int isn =
            invoice.set("NR_PAVADZ", QString("GR%1").arg(++m_stockInvoiceNumber, 6, 10, QChar('0')))
                .set("DATUMS", key.first)
                .set("ISKLIENT", client.isn)
                .set("ISNODALA", m_deptSales)
                .set("ISAGENTS", m_agents[agent].isn)
                .set("ISMASINA", m_rnd.chance(0.3) ? m_rnd.pick(m_vehicles) : 1)
                .set("APMAKSVEID", client.paymentKind)
                .set("APM_LIDZ", key.first.addDays(client.konsign))
                .set("APMAKS_SUM", paid ? total : 0.0)
                .set("KOPSUMMA", total)
                .set("PIECENOJ", 0.0)
                .set("ADRESEFREE", client.addresses.first())
                .set("DAT_ATKR", key.first)
                .set("IEVKODS", m_agents[agent].login)
                .set("IEVDAT", key.first)
                .set("IEVLAIKS", clock(9 * 60 + m_rnd.uniform(0, 480)) + ":00")
                .insert();
        // Each item is its own line with quantity 1 and keeps the invoice key for its O_SN row.
        for (int i : list) {
            m_items[i].invoice = isn;
            invoiceLine.set("ISPAVOUT", isn)
                .set("ISPRECE", m_goods[m_items[i].goods].isn)
                .set("ISPRECAGENTS", m_agents[agent].isn)
                .set("DAUDZUMS", 1.0)
                .set("CENA", m_goods[m_items[i].goods].price / 1.18)
                .set("NODOKLIS", 18.0)
                .set("PIECENOJ", 0.0)
                .insert();
        }
    }

    RowWriter w(m_loader, "O_SN",
                {"ISPRECE", "IEN_SN", "IEN_DAT", "ISKLIENT", "ISPIRCEJS", "ISNODALA", "ISAGENTS", "ADRESE",
                 "ISPAVADZ", "ISPAVOUT", "GAR_SAK", "GAR_TERM", "LIGUMS", "LIG_TIPS", "LIG_PERIODS",
                 "LIG_TERM", "LIG_SUM", "LIG_NUMURS", "SKAITITAJS", "IR_REMONTA"},
                true);
    // Sold items go to the service department with buyer, address, invoice and warranty start.
    // Stock items use 1 as buyer and null for those fields.
    for (int i : order) {
        DemoItem& it = m_items[i];
        const DemoGoods& g = m_goods[it.goods];
        const bool sold = it.buyer >= 0;
        w.set("ISPRECE", g.isn)
            .set("IEN_SN", it.serialNo)
            .set("IEN_DAT", it.arrival)
            .set("ISKLIENT", m_clients[it.supplier].isn)
            .set("ISPIRCEJS", sold ? m_clients[it.buyer].isn : 1)
            .set("ISNODALA", sold ? m_deptService : m_deptStore)
            .set("ISAGENTS", it.engineer >= 0 ? m_agents[it.engineer].isn : 1)
            .set("ADRESE", sold ? QVariant(it.address) : QVariant())
            .set("ISPAVADZ", it.receipt)
            .set("ISPAVOUT", sold ? QVariant(it.invoice) : QVariant())
            .set("GAR_SAK", sold ? QVariant(it.sold) : QVariant())
            .set("GAR_TERM", g.warrantyMonths)
            .set("LIGUMS", it.contract ? 1 : 0)
            .set("IR_REMONTA", 0);
        // Contract columns are set only for items with a contract. A period of 0 is written as 12.
        if (it.contract) {
            w.set("LIG_TIPS", it.contractType)
                .set("LIG_PERIODS", it.periodMonths ? it.periodMonths : 12)
                .set("LIG_TERM", it.contractEnd)
                .set("LIG_SUM", it.contractSum)
                .set("LIG_NUMURS", it.contractNo);
        }
        // Only sold copiers get a counter, namely days since sale times 20 to 60, e.g. 100 days ×
        // 40 = 4000.
        if (g.kind == GoodsKind::Copier && sold)
            w.set("SKAITITAJS", int(it.sold.daysTo(m_today)) * m_rnd.uniform(20, 60));
        // Items are appended to their buyer's list in arrival order.
        it.isn = w.insert();
        if (sold) m_clients[it.buyer].items.push_back(i);
    }

    // Periodic service contracts bring a maintenance visit every period.
    m_maintenanceOn.assign(std::size_t(m_days + m_horizon), {});
    // A periodic contract yields a visit every periodMonths months after the sale, e.g. every 2
    // months from the day of sale, until the contract end or today. Visits before the simulated
    // period have a negative day and are skipped.
    for (int i : order) {
        const DemoItem& it = m_items[i];
        if (!it.contract || it.periodMonths == 0) continue;
        for (int k = 1;; ++k) {
            const QDate d = addMonthsKeepingDay(it.sold, k * it.periodMonths);
            if (d > it.contractEnd || d > m_today) break;
            int day = dayOf(d);
            if (day < 0) continue;
            while (day < m_days - 1 && !isWorkDay(day)) ++day;
            m_maintenanceOn[std::size_t(day)].push_back(i);
        }
    }
}

}  // namespace dx::tools
