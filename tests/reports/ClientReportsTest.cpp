// The client, request and contract reports on a small fixture: which rows
// each statement gives, in which order, and what the pages print.
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "report/Layout.h"
#include "reports/logic/ClientReports.h"
#include "reports/logic/ContractsReport.h"
#include "reports/logic/RequestsReport.h"
#include "reports/logic/SelectionPages.h"
#include "settings/SettingsStore.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

using namespace dx;
using namespace dx::reports;
using dx::reports::test::ClientFixture;

namespace {

// Gathers one field from every row as strings, in row order, so comparing with a QStringList
// checks both which rows came and their order; empty Rows give an empty list, which is what the {}
// cases expect.
QStringList Column(const report::Rows& rows, const QString& field) {
    QStringList values;
    for (int i = 0; i < rows.count(); ++i) values << rows.value(i, field).toString();
    return values;
}

// Lays the rows at a fixed moment, 13.03.2024 10:00, so the laid document never depends on the
// clock of the test run.
report::Document Laid(const report::Definition& d, const report::Rows& rows) {
    return report::Lay(d, rows, QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
}

// Joins the texts of every page with newlines, so a check can find a text wherever the layout put
// it, on any page.
QString Texts(const report::Definition& d, const report::Rows& rows) {
    const report::Document doc = Laid(d, rows);
    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p) all << report::PageTexts(doc, p);
    return all.join("\n");
}

// Each expected text only has to occur somewhere as a substring; neither order nor count is
// checked, and a failure prints the missing text followed by everything the pages hold.
void ExpectTexts(const QString& texts, std::initializer_list<const char*> expected) {
    for (const char* e : expected)
        EXPECT_TRUE(texts.contains(QString::fromUtf8(e))) << e << "\n" << qPrintable(texts);
}

// --- Persons by birthday -------------------------------------------------------

using Persons = ClientFixture;

// Persons born 15.03 (1980 and 2000), 25.12 and 05.01 are placed against windows of month and day;
// the year of from and to only matters when the window crosses the year's end.
TEST_F(Persons, BirthdayWindowsIncludingOneOverTheYearsEnd) {
    struct Case {
        const char* name;
        QDate from, to;
        int sort;
        QStringList persons;
    };
    const std::vector<Case> cases{
        // Any year; the two equal rows of SIA Ābols's units appear once.
        {"10.03-20.03", {2024, 3, 10}, {2024, 3, 20}, SortByBirthday, {"Aivars Jauns", "Ilze Liepa"}},
        {"15.03 only", {2030, 3, 15}, {2030, 3, 15}, SortByName, {"Aivars Jauns", "Ilze Liepa"}},
        {"16.03-24.12", {2024, 3, 16}, {2024, 12, 24}, SortByBirthday, {}},
        // Over the year's end: both ends, December first.
        {"20.12-10.01", {2024, 12, 20}, {2025, 1, 10}, SortByBirthday,
         {"Pēteris Ozols", "Anna O'Neil"}},
        {"20.12-10.01 by name", {2024, 12, 20}, {2025, 1, 10}, SortByName,
         {"Anna O'Neil", "Pēteris Ozols"}},
        // By month and day, not by year: 1980, 2000 and 1990 mixed.
        {"whole year by birthday", {2024, 1, 1}, {2024, 12, 31}, SortByBirthday,
         {"Anna O'Neil", "Aivars Jauns", "Ilze Liepa", "Pēteris Ozols"}},
        {"whole year by firm", {2024, 1, 1}, {2024, 12, 31}, SortByFirm,
         {"Anna O'Neil", "Aivars Jauns", "Ilze Liepa", "Pēteris Ozols"}},
        {"whole year by hobby", {2024, 1, 1}, {2024, 12, 31}, SortByHobby,
         {"Ilze Liepa", "Anna O'Neil", "Aivars Jauns", "Pēteris Ozols"}},
    };
    // SCOPED_TRACE labels every failure inside the loop with the case name, since the cases share
    // one EXPECT line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PersonsInput in;
        in.from = c.from;
        in.to = c.to;
        in.sort = c.sort;
        // Only VARDS is compared, so each case checks both the filter and the order its sort
        // gives, e.g. by hobby Makšķerēšana, then O'Brien klubs, then Šahs.
        EXPECT_EQ(Column(ReadPersons(*db, in), "VARDS"), c.persons);
    }
}

// The two Ilze Liepa rows of client 10 still yield one name, and -1 clears the client filter again
// before the hobby is tried.
TEST_F(Persons, ClientAndHobbyNarrowAndAQuoteInTheHobbyIsAValue) {
    PersonsInput in{{2024, 1, 1}, {2024, 12, 31}};
    in.client = 10;
    EXPECT_EQ(Column(ReadPersons(*db, in), "VARDS"), (QStringList{"Ilze Liepa", "Pēteris Ozols"}));
    in.client = -1;
    in.hobby = "O'Brien klubs";
    EXPECT_EQ(Column(ReadPersons(*db, in), "VARDS"), QStringList{"Anna O'Neil"});
    in.hobby = "Šahs";
    EXPECT_EQ(Column(ReadPersons(*db, in), "VARDS"), (QStringList{"Aivars Jauns", "Pēteris Ozols"}));
    // Šahs belongs to two persons but is listed once, and the list comes sorted.
    EXPECT_EQ(ReadHobbies(*db), (QStringList{"Makšķerēšana", "O'Brien klubs", "Šahs"}));
}

// The March window holds Ilze Liepa and Aivars Jauns; the checked texts are the column headings
// and Ilze's full row.
TEST_F(Persons, PageShowsTheColumnsAndEachPerson) {
    PersonsInput in{{2024, 3, 1}, {2024, 3, 31}};
    const report::Rows rows = ReadPersons(*db, in);
    ExpectTexts(Texts(PersonsReport(), rows),
                {"Firmas nosaukums", "Vārds, Uzvārds", "Dz. datums", "Hobijs", "Telefons",
                 "SIA Ābols", "Ilze Liepa", "15.03.1980", "Makšķerēšana", "29110000"});
}

// --- Passive clients -------------------------------------------------------------

using Passive = ClientFixture;

// Window is 30 days back from 11.03, i.e. from 10.02. SIA Ābols has an entry on 01.03 and drops
// out; Bērziņa skola's only entry is rejected; Cits klients' entry of 01.01 is too old.
TEST_F(Passive, WithAndWithoutAnAgent) {
    struct Case {
        const char* name;
        int agent;
        QStringList clients;
    };
    const std::vector<Case> cases{
        // Any sales entry in the window makes a client active; a rejected one does not.
        {"no agent", -1, {"-", "Bērziņa skola", "Cits klients"}},
        // Attached to agent 3 and no entry of agent 3: "13," is not agent 3.
        {"agent 3", 3, {"Bērziņa skola", "SIA Ābols"}},
        {"agent 2", 2, {}},
    };
    // With agent 3, SIA Ābols ("2,3,") and Bērziņa skola ("3,") are attached; SIA Ābols' entry in
    // the window is by executor 2, so for agent 3 it still counts as passive. With agent 2 only
    // SIA Ābols is attached, and its entry by 2 makes it active.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The braces give the end date, the number of days back and the agent, -1 meaning any.
        const report::Rows rows = ReadPassive(*db, {{2024, 3, 11}, 30, c.agent});
        EXPECT_EQ(Column(rows, "GNOS"), c.clients);
    }
    // 30 days back from 11.03 is 10.02: the entry of 01.01 is outside, that of
    // 01.03 inside; a window of 70 days takes Cits klients's entry in.
    EXPECT_EQ(Column(ReadPassive(*db, {{2024, 3, 11}, 70, -1}), "GNOS"),
              (QStringList{"-", "Bērziņa skola"}));
}

// Keys are whole, comma-ended items: "13," holds neither 3 nor 1 as a key, and "15," does not hold
// 5.
TEST(AgentAttached, WholeKeysOfTheList) {
    EXPECT_TRUE(AgentAttached("3,5,", 5));
    EXPECT_TRUE(AgentAttached("3,5,", 3));
    EXPECT_FALSE(AgentAttached("13,", 3));
    EXPECT_FALSE(AgentAttached("15,", 5));
    EXPECT_FALSE(AgentAttached("", 5));
    EXPECT_TRUE(AgentAttached("", 0));
}

// The heading shows the computed start, 10.02.2024; with three passive clients the numbering
// reaches 3.
TEST_F(Passive, PageShowsTheWindowAndNumberedClients) {
    const PassiveInput in{{2024, 3, 11}, 30, -1};
    ExpectTexts(Texts(PassiveReport(in), ReadPassive(*db, in)),
                {"Atskaite par pasīviem klientiem", "No: 10.02.2024 līdz: 11.03.2024", "Nr.",
                 "Klients", "Bērziņa skola", "3"});
}

// --- Activities with one client ----------------------------------------------

using Activities = ClientFixture;

// The braces give client, client name, agent (-1 for any), from, to and the organisation printed
// on the page. Client 10 has the service request padded as 12 with two sheets and the sales
// request 5 with one sheet.
TEST_F(Activities, ServiceAndSalesSheetsOfTheClientWithoutRejected) {
    ActivitiesInput in{10, "SIA Ābols", -1, {2024, 1, 1}, {2024, 1, 31}, "SIA Testa firma"};
    report::Rows rows = ReadActivities(*db, in);
    // The rejected sheet of 20.01 is left out; execution date order.
    EXPECT_EQ(Column(rows, "NUMURS"), (QStringList{"12", "5", "12"}));
    EXPECT_EQ(Column(rows, "DEP"), (QStringList{"S", "R", "S"}));
    // Row 1 is the sales sheet; LAIKI joins its LAIKS_NO and LAIKS_LIDZ with a dash.
    EXPECT_EQ(rows.value(1, "LAIKI").toString(), "13:00-14:00");
    EXPECT_EQ(rows.value(1, "PIEZIMES").toString(), "Piedāvājums");
    ExpectTexts(Texts(ActivitiesReport(in), rows),
                {"Darbības ar klientu SIA Ābols no 01.01.2024 līdz 31.01.2024", "SIA Testa firma",
                 "Pieteikums", "Numurs", "Nod", "Izp. datums", "Izp. laiks", "Darbinieks",
                 "Piezīmes", "Jānis Ērglis", "Piedāvājums", "16.01.2024"});
    // Agent 3 keeps only the sheets executed by Jānis Ērglis.
    in.agent = 3;
    rows = ReadActivities(*db, in);
    EXPECT_EQ(Column(rows, "IZPVARDS"), QStringList{"Jānis Ērglis"});
    in = {11, "Bērziņa skola", -1, {2024, 1, 1}, {2024, 1, 31}, {}};
    EXPECT_TRUE(ReadActivities(*db, in).isEmpty());
    // The requests' dates decide: February has none of SIA Ābols.
    in = {10, "SIA Ābols", -1, {2024, 2, 1}, {2024, 2, 29}, {}};
    EXPECT_TRUE(ReadActivities(*db, in).isEmpty());
}

// --- Clients with their agents ------------------------------------------------

using ClientAgents = ClientFixture;

// Nothing ticked gives an empty string; each ticked kind adds its column test, and the tests are
// joined by "or" inside parentheses.
TEST(ContractConditions, TickedKindsJoinedByOr) {
    ContractKinds k;
    EXPECT_EQ(ContractCondition(k), "");
    EXPECT_EQ(BuyerSupplierCondition(k), "");
    k.apkDat = k.special = true;
    EXPECT_EQ(ContractCondition(k), "(n_klient.lig_apk_dat=1 or n_klient.lig_spec=1)");
    k.buyer = k.supplier = true;
    EXPECT_EQ(BuyerSupplierCondition(k), "(n_klient.pircejs='T' or n_klient.piegadat='T')");
}

// The cases show how the two conditions combine: apk alone picks Bērziņa skola (LIG_APK_DAT=1),
// buyer alone picks Cits klients (PIRCEJS='T'), and ticking both gives no client, since no client
// meets both groups.
TEST_F(ClientAgents, SelectionAndTheOwnOrganisationsContractBoxes) {
    struct Case {
        const char* name;
        bool own;
        ContractKinds kinds;
        QStringList clients;
    };
    ContractKinds apk;
    apk.apkDat = true;
    ContractKinds buyer;
    buyer.buyer = true;
    ContractKinds both = apk;
    both.buyer = true;
    const QStringList all{"-", "Bērziņa skola", "Cits klients", "SIA Ābols"};
    const std::vector<Case> cases{
        {"nothing ticked", true, {}, all},
        {"other organisation: boxes count nothing", false, both, all},
        {"computers' maintenance", true, apk, {"Bērziņa skola"}},
        {"buyers", true, buyer, {"Cits klients"}},
        {"both conditions", true, both, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientAgentsInput in;
        in.ownOrganisation = c.own;
        in.kinds = c.kinds;
        EXPECT_EQ(Column(ReadClientAgents(*db, in), "KLIENTS"), c.clients);
    }
    ClientAgentsInput in;
    // With entry {0} chosen from the agents, only Bērziņa skola is read: it has agent 3 as
    // ISAGENTS, while SIA Ābols, whose ISAGENTS2 is 3, is not taken.
    in.selection.set(SelectionPage::Agents,
                     CollectSelection({{"3", "Jānis"}, {"2", "Anna"}, {"1", "-"}}, {0}, false));
    const report::Rows rows = ReadClientAgents(*db, in);
    EXPECT_EQ(Column(rows, "KLIENTS"), QStringList{"Bērziņa skola"});
    // Clearing the selection brings back all clients for the page check.
    in.selection = {};
    const report::Rows every = ReadClientAgents(*db, in);
    ExpectTexts(Texts(ClientAgentsReport(), every),
                {"Klientu saraksts ar to aģentiem", "Nr", "Klients", "Prim. aģents", "Sek. aģents",
                 "SIA Ābols", "Anna Kalniņa", "Jānis Ērglis"});
}

// --- Requests -----------------------------------------------------------------

class Requests : public ClientFixture {
protected:
    // The filter's period is the month of the given day: 10.01.2024 gives 01.01.2024 - 31.01.2024,
    // as the heading test below shows.
    static service::RequestFilter January(
        service::RequestFilterMode mode = service::RequestFilterMode::Service) {
        service::RequestFilter f = service::DefaultRequestFilter({2024, 1, 10}, mode);
        return f;
    }
    // The filter is first turned into its condition, then read in the filter's mode, service or
    // sales.
    report::Rows Read(const service::RequestFilter& f) {
        return ReadRequests(*db, f.mode, service::BuildRequestFilter(f));
    }
};

// Request 13 is rejected and 14 has no executor; the stored "1" of request 15 is shown as "Nav
// izpildīts", while "Ir izpildīts." is printed as stored.
TEST_F(Requests, NumbersWithoutPaddingStoredStatusesAndTheStatusChoice) {
    service::RequestFilter f = January();
    report::Rows rows = Read(f);
    // Only requests with an executor; the rejected one is left out.
    EXPECT_EQ(Column(rows, "NUMURS"), (QStringList{"12", "15"}));
    EXPECT_EQ(Column(rows, "ShStatuss"), (QStringList{"Ir izpildīts.", "Nav izpildīts"}));
    f.status = service::StatusRejected;
    rows = Read(f);
    EXPECT_EQ(Column(rows, "NUMURS"), QStringList{"13"});
    // With plan dates unused and no client chosen, those heading parts stay empty.
    const RequestsHeading h = ReadRequestsHeading(*db, f);
    EXPECT_EQ(h.status, "Noraidīts");
    EXPECT_EQ(h.title, "ATSKAITE PAR PIETEIKUMIEM (Serviss)");
    EXPECT_EQ(h.period, "01.01.2024 - 31.01.2024");
    EXPECT_EQ(h.planPeriod, "");
    EXPECT_EQ(h.client, "");
}

// Sales requests 5 and 6 lose their padding the same way, and the stored "1" maps to the same text
// as for service.
TEST_F(Requests, SalesRequestsPrintTheirStatusTexts) {
    const report::Rows rows = Read(January(service::RequestFilterMode::Sales));
    EXPECT_EQ(Column(rows, "NUMURS"), (QStringList{"5", "6"}));
    EXPECT_EQ(Column(rows, "ShStatuss"), (QStringList{"Ir izpildīts.", "Nav izpildīts"}));
    EXPECT_EQ(ReadRequestsHeading(*db, January(service::RequestFilterMode::Sales)).title,
              "ATSKAITE PAR PIETEIKUMIEM (Realizācija)");
}

// Indexes 0 to 6 name the status choices; anything outside, such as -1 or 7, gives an empty text.
// ShownStatus maps "1" and "2" and passes other stored texts through unchanged.
TEST(StatusTexts, ChoiceAndStoredStatus) {
    const QStringList choices{"Visi", "Bez izpildītāja", "Nav izpildīts", "Bija pildīts",
                              "Ir izpildīts", "Nav izpildīts vai bija pildīts", "Noraidīts"};
    for (int i = 0; i < choices.size(); ++i) EXPECT_EQ(StatusChoiceText(i), choices[i]);
    EXPECT_EQ(StatusChoiceText(-1), "");
    EXPECT_EQ(StatusChoiceText(7), "");
    EXPECT_EQ(ShownStatus("1"), "Nav izpildīts");
    EXPECT_EQ(ShownStatus("2"), "Ir izpildīts");
    EXPECT_EQ(ShownStatus("Bija pildīts."), "Bija pildīts.");
}

// Client 10, executor 2, kind 5 and plan dates narrow January to request 12 alone; usePlanDates
// makes the heading print a plan period.
TEST_F(Requests, HeadingNamesTheChoicesAndEveryLineButTheLastHasItsBottomLine) {
    service::RequestFilter f = January();
    f.client = 10;
    f.executor = 2;
    f.kind = 5;
    f.usePlanDates = true;
    const report::Rows rows = Read(f);
    ASSERT_EQ(Column(rows, "NUMURS"), QStringList{"12"});
    const RequestsHeading h = ReadRequestsHeading(*db, f);
    EXPECT_EQ(h.client, "SIA Ābols");
    EXPECT_EQ(h.executor, "Anna Kalniņa");
    EXPECT_EQ(h.kind, "Remonts");
    EXPECT_EQ(h.planPeriod, "01.01.2024 - 31.01.2024");
    EXPECT_EQ(h.organisation, "SIA Testa firma");
    ExpectTexts(Texts(RequestsReport(h, rows.count()), rows),
                {"ATSKAITE PAR PIETEIKUMIEM (Serviss)", "Periods:", "Statuss:", "Klients:",
                 "Pieteicējs:", "Lapas veids:", "Izpildītājs:", "Plān. izpildes datums:",
                 "Remonts", "Npk", "Pieteikums", "Plān.izpildes", "Kase nedarbojas",
                 "20.01.2024", "09:15", "SIA Testa firma", "Lappuse: 1"});
    // Two reports in a row: each has the lines of its rows but the last.
    const service::RequestFilter all = January();
    // The row count handed to RequestsReport is what lets the detail band omit the last row's
    // line; two rows must give exactly one line, and the second run must lay out the same as the
    // first.
    for (int run = 0; run < 2; ++run) {
        const report::Rows two = Read(all);
        const report::Document doc = Laid(RequestsReport(h, two.count()), two);
        int lines = 0;
        for (const report::PlacedItem& item : doc.pages[0].items)
            if (item.kind == report::ItemKind::Line && item.band == "detail") ++lines;
        EXPECT_EQ(lines, two.count() - 1);
    }
}

// --- Contracts ------------------------------------------------------------------

class Contracts : public ClientFixture {
protected:
    // The first restore below must see no stored choices, so each test relies on this member for
    // its settings during its run.
    dx::test::ScopedSettings store;
};

// 14.02.2024 gives February as the period, ending 29.02 in the leap year; -1 leaves client, goods,
// group and sort unchosen.
TEST_F(Contracts, FirstUseDefaultsAndStoredChoices) {
    const ContractChoices first = RestoreContractChoices({2024, 2, 14});
    EXPECT_EQ(first.from, QDate(2024, 2, 1));
    EXPECT_EQ(first.to, QDate(2024, 2, 29));
    EXPECT_EQ(first.client, -1);
    EXPECT_EQ(first.goods, -1);
    EXPECT_EQ(first.goodsGroup, -1);
    EXPECT_EQ(first.sort, -1);
    const ContractChoices chosen{{2023, 5, 1}, {2023, 6, 30}, 10, 50, 7, ContractsByTerm};
    StoreContractChoices(chosen);
    EXPECT_EQ(RestoreContractChoices({2024, 2, 14}), chosen);
    // The start date is stored as dd.MM.yyyy text under LigAtskFiltrs, and the goods under
    // isdetala in that section's database-specific name.
    EXPECT_EQ(settings::ReadSettingString("lig_no", "LigAtskFiltrs"), "01.05.2023");
    EXPECT_EQ(settings::ReadSettingInt("isdetala", settings::DatabaseSection("LigAtskFiltrs")), 50);
}

// February keeps K-1 (01.02), K-2 (10.02) and S-1 (29.02 15:00): a term later on the last day
// still counts, while K-4 (31.01 23:00) and K-3 (01.03) fall outside. K-5 does not appear in any
// case.
TEST_F(Contracts, TermsEndingOnThePeriodsFirstAndLastDayAndTheOrders) {
    ContractChoices c{{2024, 2, 1}, {2024, 2, 29}};
    struct Case {
        const char* name;
        int sort, client, goods, group;
        QStringList serials;
    };
    // By client the names order as Bērziņa skola, Cits klients, SIA Ābols; by goods Autosvari
    // comes before Kases aparāts.
    const std::vector<Case> cases{
        {"by term", ContractsByTerm, -1, -1, -1, {"K-1", "K-2", "S-1"}},
        {"by client", ContractsByClient, -1, -1, -1, {"S-1", "K-2", "K-1"}},
        {"by goods", ContractsByGoods, -1, -1, -1, {"S-1", "K-1", "K-2"}},
        {"one client", ContractsByTerm, 10, -1, -1, {"K-1"}},
        {"one item of goods", ContractsByTerm, -1, 50, -1, {"K-1", "K-2"}},
        {"one goods group", ContractsByTerm, -1, -1, 8, {"S-1"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.sort = k.sort;
        c.client = k.client;
        c.goods = k.goods;
        c.goodsGroup = k.group;
        EXPECT_EQ(Column(ReadContracts(*db, c), "IEN_SN"), k.serials);
    }
    // The heading gets the title, the organisation and the client name, with the other two parts
    // left empty.
    c = {{2024, 2, 1}, {2024, 2, 29}, 11, -1, -1, ContractsByClient};
    const report::Rows rows = ReadContracts(*db, c);
    ExpectTexts(Texts(ContractsReport({ContractsTitle(c.from, c.to), "SIA Testa firma", "",
                                       "Bērziņa skola", ""}),
                      rows),
                {"Atskaite par līgumiem 01.02.2024-29.02.2024", "SIA Testa firma", "Iekārta :",
                 "Klients :", "Preču grupa :", "Klienta nosaukums", "Lig. term.", "Lig. Nr.",
                 "Autosvari", "S-1", "29.02.2024", "L-2"});
}

}  // namespace
