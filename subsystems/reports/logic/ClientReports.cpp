/*
 * Builds the SQL, reads the rows and defines the printed layout for four client reports: contact
 * persons by birthday, passive clients, activities with one client, and clients with their agents.
 * Most reports follow one chain. A query builder returns SQL text plus named parameters, a Read
 * function binds those parameters, runs them in a read transaction and shapes the rows into
 * report::Rows, and a Definition builder lays out the columns whose field names those rows use.
 * The clients-with-agents report puts every value into its SQL text and binds nothing.
 */
#include "reports/logic/ClientReports.h"

#include <algorithm>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "report/Columns.h"
#include "reports/logic/ReportParts.h"
#include "util/SqlText.h"

namespace dx::reports {

using namespace parts;
using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;

namespace {

// Copies each named parameter of the fragment onto the statement, so a query builder and its
// reader never have to list the names twice.
void Bind(db::Statement& st, const data::SqlFragment& query) {
    for (auto it = query.params.cbegin(); it != query.params.cend(); ++it)
        st.set(it.key(), it.value());
}

// The date format shared by the date columns of these reports.
const Format kDate{FormatKind::Date};

}  // namespace

// --- Contact persons by birthday ---------------------------------------------

int BirthdayKey(const QDate& date) { return date.month() * 100 + date.day(); }

// Five blocks are built, one per numbered person column 1..5 of N_KL_STRV, and joined with UNION.
// For example, 20.12 to 10.01 gives keys 1220 and 110; because 1220 > 110 the OR window is used,
// so 1225 and 105 pass and 615 does not.
data::SqlFragment PersonsQuery(const PersonsInput& input) {
    data::SqlFragment q;
    const int from = BirthdayKey(input.from), to = BirthdayKey(input.to);
    q.params["KEY_NO"] = from;
    q.params["KEY_LIDZ"] = to;
    // HOBIJS is bound only when a hobby is set, matching the only case in which the blocks refer
    // to it.
    if (!input.hobby.isEmpty()) q.params["HOBIJS"] = input.hobby;
    QStringList blocks;
    for (int i = 1; i <= 5; ++i) {
        const QString key = QStringLiteral(
                                "EXTRACT(MONTH FROM S.DZIMS_DIENA%1)*100+EXTRACT(DAY FROM "
                                "S.DZIMS_DIENA%1)")
                                .arg(i);
        // A window over the year's end (20.12-10.01) holds both of its ends.
        const QString window = from <= to
                                   ? QStringLiteral(" AND %1>=:KEY_NO AND %1<=:KEY_LIDZ").arg(key)
                                   : QStringLiteral(" AND (%1>=:KEY_NO OR %1<=:KEY_LIDZ)").arg(key);
        QString block = QStringLiteral(
                            "SELECT K.GNOS, S.ATBILDPERSONA%1 VARDS, %2 DZ_D, S.HOBIJS%1 HOB,"
                            " S.DZIMS_DIENA%1 DZ_DAT, S.TELEFONS%1 TEL"
                            " FROM N_KLIENT K JOIN N_KL_STRV S ON S.ISKLIENT=K.ISN"
                            " WHERE S.ATBILDPERSONA%1 IS NOT NULL")
                            .arg(i)
                            .arg(key) +
                        window;
        // The client's key goes into the text as a number, not as a parameter; -1 adds no test.
        if (input.client != -1) block += " AND K.ISN=" + QString::number(input.client);
        if (!input.hobby.isEmpty()) block += QStringLiteral(" AND S.HOBIJS%1=:HOBIJS").arg(i);
        blocks << block;
    }
    // The sort is clamped to 0..3 so that order[] is never indexed out of range: 7 falls back to
    // by hobby, and -1 to by firm.
    const int sort = std::clamp(input.sort, int(SortByFirm), int(SortByHobby));
    // Ties by the other columns, so equal names print in one order; names in
    // the Latvian order (a union sorts by its columns only from outside).
    const QString firm = db::LatvianOrder("GNOS"), person = db::LatvianOrder("VARDS");
    const QString order[] = {firm + ", " + person, person + ", " + firm,
                             "DZ_D, " + firm + ", " + person,
                             db::LatvianOrder("HOB") + ", " + firm + ", " + person};
    // Wrapping the union in the derived table P lets ORDER BY use expressions over its column
    // aliases.
    q.text = "SELECT * FROM (" + blocks.join(" UNION ") + ") P ORDER BY " + order[sort];
    return q;
}

report::Rows ReadPersons(db::Database& db, const PersonsInput& input) {
    const data::SqlFragment q = PersonsQuery(input);
    db::Statement st(db, db.readTransaction(), q.text);
    Bind(st, q);
    st.execute();
    report::Rows all = report::Rows::fromStatement(st);
    const int from = BirthdayKey(input.from);
    // Rows are reordered only for a birthday sort over a window that crosses the year's end;
    // otherwise the SQL order stands.
    if (input.sort != SortByBirthday || from <= BirthdayKey(input.to)) return all;
    // Over the year's end December's birthdays come before January's.
    report::Rows rows(all.fields());
    // With a 1220..110 window the SQL gives 105, 1225; the late pass (keys of at least 1220) takes
    // 1225 first, then the early pass takes 105.
    for (bool late : {true, false})
        for (int i = 0; i < all.count(); ++i)
            if ((all.value(i, "DZ_D").toInt() >= from) == late) rows.append(all.row(i));
    return rows;
}

QStringList ReadHobbies(db::Database& db) {
    QStringList blocks;
    for (int i = 1; i <= 5; ++i)
        blocks << QStringLiteral(
                      "SELECT HOBIJS%1 HOB FROM N_KL_STRV WHERE HOBIJS%1 IS NOT NULL AND "
                      "HOBIJS%1<>''")
                      .arg(i);
    // The UNION drops a hobby that appears in several columns or rows, and empty or NULL hobbies
    // never appear.
    db::Statement st(
        db, db.readTransaction(),
        "SELECT HOB FROM (" + blocks.join(" UNION ") + ") H ORDER BY " + db::LatvianOrder("HOB"));
    st.execute();
    QStringList hobbies;
    while (st.next()) hobbies << st.value(0).toString();
    return hobbies;
}

report::Definition PersonsReport() {
    report::Definition d;
    d.name = QStringLiteral("Klientu personu atskaite");
    // Column widths are in the page's units; DZ_DAT prints the full birth date through the date
    // format.
    report::SetColumns(d, {{"Firmas nosaukums", "GNOS", 50},
                           {"Vārds, Uzvārds", "VARDS", 42},
                           {"Dz. datums", "DZ_DAT", 22, kDate},
                           {"Hobijs", "HOB", 36},
                           {"Telefons", "TEL", 33}});
    return d;
}

// --- Passive clients -----------------------------------------------------------

data::SqlFragment PassiveQuery(const PassiveInput& input) {
    data::SqlFragment q;
    // The window ends at `to` minus `days`. With to = 31.01 and 30 days, DAT_NO is 01.01 00:00 and
    // DAT_PEC is 01.02 00:00 (exclusive), so the whole of the last day counts.
    const QDate from = input.to.addDays(-input.days);
    q.params["DAT_NO"] = QDateTime(from, QTime(0, 0));
    q.params["DAT_PEC"] = QDateTime(input.to.addDays(1), QTime(0, 0));
    // Entries whose NOR_STATUS is 'T' do not count as activity; a NULL status does count.
    QString entries = QStringLiteral(
        "SELECT 1 FROM O_REALIZ_IZP WHERE O_REALIZ_IZP.ISKLIENT=N_KLIENT.ISN"
        " AND O_REALIZ_IZP.DATUMS>=:DAT_NO AND O_REALIZ_IZP.DATUMS<:DAT_PEC"
        " AND (O_REALIZ_IZP.NOR_STATUS IS NULL OR O_REALIZ_IZP.NOR_STATUS<>'T')");
    if (input.agent != -1) {
        entries += " AND O_REALIZ_IZP.ISIZPILDITAJS=:AGENTS";
        q.params["AGENTS"] = input.agent;
    }
    // With an agent, SQL already drops clients that have no attached agents; ReadPassive then
    // tests the list itself.
    q.text = "SELECT N_KLIENT.GNOS, N_KLIENT.ATLAUTIEAGENTI FROM N_KLIENT WHERE" +
             QString(input.agent != -1 ? " N_KLIENT.ATLAUTIEAGENTI IS NOT NULL AND" : "") +
             " NOT EXISTS (" + entries + ") ORDER BY " + db::LatvianOrder("N_KLIENT.GNOS");
    return q;
}

// The text is split on commas and each part is trimmed. With "3,5," agent 5 matches; 35 does not,
// and neither does 3 against "13". Agent 0 always matches, even against empty text.
bool AgentAttached(const QString& attachedAgents, int agent) {
    if (agent == 0) return true;
    for (const QString& item : attachedAgents.split(','))
        if (item.trimmed() == QString::number(agent)) return true;
    return false;
}

report::Rows ReadPassive(db::Database& db, const PassiveInput& input) {
    const data::SqlFragment q = PassiveQuery(input);
    db::Statement st(db, db.readTransaction(), q.text);
    Bind(st, q);
    st.execute();
    report::Rows rows({"Nr", "GNOS"});
    while (st.next()) {
        // Nr counts only the kept rows, so the numbering has no gaps after filtering.
        if (input.agent != -1 && !AgentAttached(st.value(1).toString(), input.agent)) continue;
        rows.append({rows.count() + 1, st.value(0).toString()});
    }
    return rows;
}

report::Definition PassiveReport(const PassiveInput& input) {
    report::Definition d;
    d.name = QStringLiteral("Atskaite par pasīviem klientiem");
    const double w = d.page.contentWidth();
    // The subtitle repeats the same window that PassiveQuery computes from `to` and `days`.
    d.title = Band(BandKind::Title, 16,
                   {Item::Label({0, 0, w, 7}, d.name, FontSpec{12, true}, Qt::AlignHCenter),
                    Item::Label({0, 8, w, 5},
                                "No: " + ShortDate(input.to.addDays(-input.days)) +
                                    " līdz: " + ShortDate(input.to),
                                FontSpec{9}, Qt::AlignHCenter)});
    report::SetColumns(d, {{"Nr.", "Nr", 12, kWhole}, {"Klients", "GNOS", 120}});
    d.pageFooter =
        Band(BandKind::PageFooter, 5,
             {Item::Label({0, 0, w, 4}, "Lappuse : {page}", FontSpec{7}, Qt::AlignRight)});
    return d;
}

// --- Activities with one client ----------------------------------------------

QString ActivitiesTitle(const ActivitiesInput& input) {
    return "Darbības ar klientu " + input.clientName + " no " + ShortDate(input.from) + " līdz " +
           ShortDate(input.to);
}

// One template is filled twice, once for the service tables with DEP 'S' and once for the sales
// tables with DEP 'R'. Placeholders %2/%3 select the start and end columns, %4/%5 the sheet and
// request tables, %6 the parent flag, %7 the agent column, and %8 the optional agent test.
data::SqlFragment ActivitiesQuery(const ActivitiesInput& input) {
    data::SqlFragment q;
    q.params["ISKLIENT"] = input.client;
    q.params["DAT_NO"] = QDateTime(input.from, QTime(0, 0));
    q.params["DAT_PEC"] = QDateTime(input.to.addDays(1), QTime(0, 0));
    // The rows of V_SERVREALIZ read from the tables themselves: rejected
    // sheets and requests are no activity, and the firm's view has no keys
    // to tell them by.
    const QString part = QStringLiteral(
        "SELECT P.NUMURS, P.DATUMS, P.LAIKS, CAST('%1' AS VARCHAR(1)) DEP, I.DATUMS IZPDAT,"
        " I.%2 SAK, I.%3 BEIG, A.GNOS IZPVARDS, I.PIEZIMES"
        " FROM %4 I JOIN %5 P ON (P.ISN = I.ISPARENT AND I.ISPARENT_FLAG = '%6')"
        " LEFT JOIN N_AGENTS A ON (A.ISN = I.%7)"
        " WHERE I.ISKLIENT=:ISKLIENT AND P.DATUMS>=:DAT_NO AND P.DATUMS<:DAT_PEC"
        " AND COALESCE(I.NOR_STATUS, 'F') <> 'T' AND COALESCE(P.NOR_STATUS, 'F') <> 'T'%8");
    // Any agent key of 0 or more filters both halves; -1 filters neither.
    const bool byAgent = input.agent > -1;
    if (byAgent) q.params["IZPILDITAJS"] = input.agent;
    const auto agentTest = [&](const QString& column) {
        return byAgent ? " AND I." + column + "=:IZPILDITAJS" : QString();
    };
    q.text = part.arg("S", "TIME_START", "TIME_END", "O_SERVIS_IZP", "O_SERVIS_PIET", "SP",
                      "ISAGENTS", agentTest("ISAGENTS")) +
             " UNION ALL " +
             part.arg("R", "LAIKS_NO", "LAIKS_LIDZ", "O_REALIZ_IZP", "O_REALIZ_PIET", "RP",
                      "ISIZPILDITAJS", agentTest("ISIZPILDITAJS")) +
             " ORDER BY 5, 6";
    return q;
}

report::Rows ReadActivities(db::Database& db, const ActivitiesInput& input) {
    const data::SqlFragment q = ActivitiesQuery(input);
    db::Statement st(db, db.readTransaction(), q.text);
    Bind(st, q);
    st.execute();
    report::Rows rows(
        {"Nr", "NUMURS", "DATUMS", "LAIKS", "DEP", "IZPDAT", "LAIKI", "IZPVARDS", "PIEZIMES"});
    while (st.next()) {
        // LAIKI joins the start and end texts with a dash; an empty end still leaves the dash, as
        // in "start-".
        rows.append({rows.count() + 1, st.value(0).toString().trimmed(), st.value(1),
                     st.value(2).toString(), st.value(3).toString(), st.value(4),
                     st.value(5).toString() + "-" + st.value(6).toString(), st.value(7).toString(),
                     st.value(8).toString()});
    }
    return rows;
}

report::Definition ActivitiesReport(const ActivitiesInput& input) {
    report::Definition d;
    d.name = QStringLiteral("Klienta atskaite");
    d.page.orientation = report::Orientation::Landscape;
    const double w = d.page.contentWidth();
    Band title(
        BandKind::Title, 16,
        {Item::Label({0, 0, w, 7}, ActivitiesTitle(input), FontSpec{11, true}, Qt::AlignHCenter),
         Item::Label({0, 8, w, 5}, input.organisation, FontSpec{9}, Qt::AlignHCenter)});
    title.items[0].wrap();
    d.title = title;
    // Two header rows: "Pieteikums" over its three columns.
    report::SetColumns(d,
                       {{"Nr", "Nr", 10, kWhole},
                        {"Numurs", "NUMURS", 22},
                        {"Datums", "DATUMS", 22, kDate},
                        {"Laiks", "LAIKS", 14},
                        {"Nod", "DEP", 10},
                        {"Izp. datums", "IZPDAT", 22, kDate},
                        {"Izp. laiks", "LAIKI", 24},
                        {"Darbinieks", "IZPVARDS", 40},
                        {"Piezīmes", "PIEZIMES", 106}},
                       {.captionTop = 5});
    // The caption starts at 10, just past Nr, and spans 58 = 22 + 22 + 14, the widths of Numurs,
    // Datums and Laiks; captionTop 5 moves the column captions below it.
    d.columnHeader->items.push_back(
        Item::Label({10, 0, 58, 5}, "Pieteikums", FontSpec{8, true}, Qt::AlignHCenter));
    // The rule at 4.8 lies just above the column captions that captionTop places at 5.
    d.columnHeader->items.push_back(Item::HLine(10, 4.8, 58));
    d.pageFooter = Band(BandKind::PageFooter, 5,
                        {Item::Label({0, 0, w / 2, 4}, "Lappuse : {page}", FontSpec{7}),
                         Item::Label({w / 2, 0, w / 2, 4}, "Drukāts : {date} {time}", FontSpec{7},
                                     Qt::AlignRight)});
    return d;
}

// --- Clients with their agents ------------------------------------------------

QString ContractCondition(const ContractKinds& k) {
    QStringList terms;
    const std::pair<bool, const char*> kinds[] = {
        {k.apkDat, "n_klient.lig_apk_dat=1"},     {k.apkKases, "n_klient.lig_apk_kases=1"},
        {k.apkProg, "n_klient.lig_apk_prog=1"},   {k.uztDat, "n_klient.lig_uzt_dat=1"},
        {k.uztKases, "n_klient.lig_uzt_kases=1"}, {k.uztProg, "n_klient.lig_uzt_prog=1"},
        {k.special, "n_klient.lig_spec=1"}};
    // Ticked kinds are ORed together: apkDat and special give "(n_klient.lig_apk_dat=1 or
    // n_klient.lig_spec=1)", and nothing ticked gives an empty string.
    for (const auto& [ticked, term] : kinds)
        if (ticked) terms << term;
    return terms.isEmpty() ? QString() : "(" + terms.join(" or ") + ")";
}

QString BuyerSupplierCondition(const ContractKinds& k) {
    QStringList terms;
    if (k.buyer) terms << "n_klient.pircejs='T'";
    if (k.supplier) terms << "n_klient.piegadat='T'";
    return terms.isEmpty() ? QString() : "(" + terms.join(" or ") + ")";
}

// ISN>0 drops the client with key 0. The selection pages add their key tests, and the contract and
// buyer-or-supplier conditions take part only for the own organisation; otherwise they are empty
// strings.
QString ClientAgentsSql(const ClientAgentsInput& input) {
    const SelectionOutputs& s = input.selection;
    return QStringLiteral(
               "SELECT N_KLIENT.GNOS KLIENTS, N_AGENTS1.GNOS AGENTS1, N_AGENTS2.GNOS AGENTS2"
               " FROM N_KLIENT"
               " LEFT OUTER JOIN N_AGENTS N_AGENTS1 ON N_AGENTS1.ISN = N_KLIENT.ISAGENTS"
               " LEFT OUTER JOIN N_AGENTS N_AGENTS2 ON N_AGENTS2.ISN = N_KLIENT.ISAGENTS2"
               " WHERE N_KLIENT.ISN>0") +
           util::JoinConditions(
               {s.fragment(SelectionPage::Clients, "N_KLIENT.ISN"),
                s.fragment(SelectionPage::ClientGroups, "N_KLIENT.ISKLGRUPA"),
                s.fragment(SelectionPage::Agents, "N_KLIENT.ISAGENTS"),
                input.ownOrganisation ? ContractCondition(input.kinds) : QString(),
                input.ownOrganisation ? BuyerSupplierCondition(input.kinds) : QString()}) +
           " ORDER BY " + db::LatvianOrder("N_KLIENT.GNOS");
}

report::Rows ReadClientAgents(db::Database& db, const ClientAgentsInput& input) {
    // No parameters are bound, because ClientAgentsSql writes every value into the text.
    db::Statement st(db, db.readTransaction(), ClientAgentsSql(input));
    st.execute();
    // Nr is numbered from 1 in read order, so it follows the name order of the query.
    report::Rows rows({"Nr", "KLIENTS", "AGENTS1", "AGENTS2"});
    while (st.next())
        rows.append({rows.count() + 1, st.value(0).toString(), st.value(1).toString(),
                     st.value(2).toString()});
    return rows;
}

report::Definition ClientAgentsReport() {
    report::Definition d;
    d.name = QStringLiteral("Klientu saraksts ar to aģentiem");
    const double w = d.page.contentWidth();
    d.title = Band(BandKind::Title, 10,
                   {Item::Label({0, 0, w, 7}, d.name, FontSpec{12, true}, Qt::AlignHCenter)});
    // The two agent columns are equal width; a client with no agent gets an empty string from the
    // left join's NULL.
    report::SetColumns(d, {{"Nr", "Nr", 12, kWhole},
                           {"Klients", "KLIENTS", 72},
                           {"Prim. aģents", "AGENTS1", 49},
                           {"Sek. aģents", "AGENTS2", 49}});
    d.pageFooter =
        Band(BandKind::PageFooter, 5,
             {Item::Label({0, 0, w, 4}, "Lappuse : {page}", FontSpec{7}, Qt::AlignRight)});
    return d;
}

}  // namespace dx::reports
