// The demo firm's history, written day by day: requests as they come in,
// the sheets and day marks of each working day, sales contacts, documents
// and projects. Keys therefore grow with the dates, as in a real database.

#include <algorithm>
#include <cmath>

#include "tools/dorvinex-db/DemoModel.h"

namespace dx::tools {

using namespace demotext;

namespace {

// Picked at random for the SOURCE column of each sales request.
const QStringList kSalesSources = {"Tālrunis", "Fakss", "Pasts", "E-pasts", "Darbinieka iesniegums"};
// Picked for every sales contact after the first whose status does not fix its kind. Its entries
// "Tiksanās" and "Piedāvājums" are the two that registerSalesRequest tests to give a contact its
// longer length and, for "Tiksanās", travel time.
const QStringList kContactKinds = {"Ienākošais zvans", "Izejošais zvans", "Ienākošais e-pasts",
                                   "Izejošais e-pasts", "Ienākošais fakss", "Izejošais fakss",
                                   "Ienākosā vēstule", "Izejosā vēstule", "Tiksanās", "Piedāvājums"};
// Statuses of the contacts that do not close a sales request. The first entry is the one that
// registerSalesRequest pairs with the "Piedāvājums" contact kind.
const QStringList kOpenStatuses = {"Nosūtīts piedāvājums", "Gaidām atbildi", "Jāpiezvana pēc laika",
                                   "Sarunāta demonstrācija"};
// Written to PIEZIME on about one service request in ten.
const QStringList kNotes = {"Klients lūdz zvanīt pēc 10:00.", "Steidzami!", "Pēc iespējas šonedēļ.",
                            "Ieeja no pagalma.", "Rēķinu sūtīt grāmatvedībai."};

QDate reminderDate(const QDate& date) {
    // A week on, but not on a Friday or a Saturday.
    QDate d = date.addDays(7);
    // Qt numbers Monday as 1. A Friday, found here, is moved back to Thursday, so the Saturday
    // test below then fails. Example: a request on a Friday gets the Thursday six days later; one
    // on a Saturday gets the Thursday five days later. A Sunday is kept.
    if (d.dayOfWeek() == 5) d = d.addDays(-1);
    if (d.dayOfWeek() == 6) d = d.addDays(-2);
    return d;
}

// Rounds to the nearest multiple of step, halves up, and never below step. With step 5: 37 gives
// (37+2)/5*5 = 35, 38 gives 40, and 0 gives 5. step must be positive.
int roundTo(int minutes, int step) { return std::max(step, (minutes + step / 2) / step * step); }

}  // namespace

// Creates every table writer, derives the daily rates from the size's targets, then walks the
// history one day at a time in date order. m_pending and m_booked hold one slot for each day up to
// m_days + m_horizon - 1. They are reset first because the request functions push sheets and book
// time by day index as they are called.
void DemoData::Impl::writeHistory() {
    m_pending.assign(std::size_t(m_days + m_horizon), {});
    m_booked.assign(m_agents.size(), std::vector<int>(std::size_t(m_days + m_horizon), 0));
    // Every column name later given to m_wRequest->set is in this list, including the numbered
    // PUNKTS and PLAN_ILGUMS columns and the six product columns.
    QStringList request = {"NUMURS", "ISKLIENT", "ISPIETEICEJS", "ISIZPILDITAJS", "ISNODALA",
                           "KONS_VEIDS", "DATUMS", "LAIKS", "ADRESE", "TELEFONS", "PERSONA", "PIEZIMES",
                           "PIEZIME", "DETPROGNOZE", "PLAN_DAT", "PLAN_LAIKS", "PLAN_ILGUMS",
                           "PLAN_ILGUMS_TEXT", "PUNKTS_1", "PUNKTS_2", "PUNKTS_3", "PLAN_ILGUMS_1_TEXT",
                           "PLAN_ILGUMS_2_TEXT", "PLAN_ILGUMS_3_TEXT", "PLAN_DAT_LAST", "PLAN_LAIKS_LAST",
                           "PLAN_DAT_NEXT", "PLAN_LAIKS_NEXT", "PLANDATCHANGED", "TODO_DATE", "TODO_TIME",
                           "STATUSS", "NOR_STATUS", "APST", "AIZSUT_DATUMS", "APST_DATUMS", "APST_PERSONA",
                           "INF_DATUMS", "INF_PERSONA", "OBLIG_KONT", "NEP_INSTAL", "NEP_UPGR", "PAP_APRIK",
                           "GREVO", "TALMOR", "VESKO", "BRUDIN", "DORVINEX", "KASVIO", "PRIOR", "ISPARENT",
                           "ISPARENT_FLAG"};
    m_wRequest = std::make_unique<RowWriter>(m_loader, "O_SERVIS_PIET", request, true);
    // m_wSheet and m_wMark both write O_SERVIS_IZP with different columns. progressLine therefore
    // counts sheets and marks together.
    m_wSheet = std::make_unique<RowWriter>(
        m_loader, "O_SERVIS_IZP",
        QStringList{"ISPARENT", "ISPARENT_FLAG", "ISAGENTS", "ISKLIENT", "ISNODALA", "DATUMS",
                    "DATU_VEIDS", "TIME_START", "TIME_END", "TIME_START_CELA", "TIME_END_CELA",
                    "TIME_START_VIRS", "TIME_END_VIRS", "TIME_START_CELA_VIRS", "TIME_END_CELA_VIRS", "KM",
                    "PIEZIMES", "NEATB_JAUT", "NAV_IZPILD", "PASUT_NR", "PASUT_DAT", "PASUT_PUNKTS",
                    "REK_DARBS", "REK_TRANSP", "TRANS_PROC", "PARB_D1", "PARB_TEXT1", "PARB_OK1", "PARB_D2",
                    "PARB_TEXT2", "PARB_OK2", "MARS_LAPAS_NUM", "LIG_VEIDS", "IZMGREVO", "IZMTALMOR",
                    "IZMVESKO", "IZMBRUDIN", "IZMDORVINEX", "IZMKASVIO", "IR_VEIDOTS_PAS", "IR_VEIDOTS_IZR",
                    "SKAITITAJS", "ADRESE", "TELEFONS", "PERSONA", "NOR_STATUS"},
        true);
    m_wMark = std::make_unique<RowWriter>(
        m_loader, "O_SERVIS_IZP",
        QStringList{"ISNODALA", "ISAGENTS", "ISKLIENT", "DATUMS", "DATU_VEIDS", "TIME_START", "TIME_END"});
    // One writer serves both kinds of request line: service request rows set ISSPIET, sales
    // request rows set ISRPIET.
    m_wDetail = std::make_unique<RowWriter>(
        m_loader, "O_DETALAS",
        QStringList{"ISSPIET", "ISSIZP", "ISSIZP_REMONTS", "ISRPIET", "ISRIZP", "ISPRECE", "ISSN", "TEXT",
                    "CENA", "SKAITS", "IZCELT"});
    m_wSales = std::make_unique<RowWriter>(
        m_loader, "O_REALIZ_PIET",
        QStringList{"NUMURS", "ISKLIENT", "ISPIETEICEJS", "ISIZPILDITAJS", "ISNODALA", "DATUMS", "LAIKS",
                    "PLAN_DAT", "PLAN_LAIKS", "TODO_DATE", "TODO_TIME", "ADRESE", "TELEFONS", "PERSONA",
                    "KONT_VEIDS", "SOURCE", "STATUSS", "PIEZIMES", "OTHER", "NOR_STATUS", "ISPARENT",
                    "ISPARENT_FLAG"},
        true);
    QStringList salesSheet = {"NUMURS", "ISPARENT", "ISPARENT_FLAG", "ISKLIENT", "ISIZPILDITAJS",
                              "ISNODALA", "DATUMS", "LAIKS_NO", "LAIKS_LIDZ", "KM", "KONT_VEIDS",
                              "KONT_PERSONA", "KONT_TALR", "STATUSS", "NEXT_ACTION", "NEXT_ACT_DATE",
                              "NEXT_ACT_TIME", "PED_DATUMS", "PED_PERSONA", "PED_PIEZIMES", "KL_INTERESES",
                              "PIEZIMES", "NOR_STATUS"};
    // Adds HEADER_i, HEADER_i_IZCELT, FOOTER_i and FOOTER_i_IZCELT for i = 1 to 3, twelve columns
    // in all.
    for (int i = 1; i <= 3; ++i)
        salesSheet << QString("HEADER_%1").arg(i) << QString("HEADER_%1_IZCELT").arg(i)
                   << QString("FOOTER_%1").arg(i) << QString("FOOTER_%1_IZCELT").arg(i);
    m_wSalesSheet = std::make_unique<RowWriter>(m_loader, "O_REALIZ_IZP", salesSheet, true);
    m_wDocument = std::make_unique<RowWriter>(
        m_loader, "O_DOKREG_HEAD",
        QStringList{"INTER_NR", "ISAGENTS", "DAT_SANEM", "INOUT", "ISKLIENT", "ADRESE", "TELEFONS",
                    "KAMJAATBILD", "KAMJAATBILDMAIL", "DOK_DATUMS", "NUMURS", "DOK_TIPS", "KASPARAKSTIJA",
                    "TERMINS", "SATURS", "KANOSUTITS", "ISNODALA", "ISIZPILDITAJS", "NOR_STATUS",
                    "IEVKODS", "IEVDAT", "REGKODS", "REGDAT", "ISPARENT", "ISPARENT_FLAG"});
    m_wProject = std::make_unique<RowWriter>(
        m_loader, "O_PROJEKTI",
        QStringList{"NOSAUKUMS", "ISKLIENT", "ISPIETEICEJS", "ISIZPILDITAJS", "DATUMS", "LAIKS", "STATUSS",
                    "PIEZIMES"},
        true);
    m_wInvoice = std::make_unique<RowWriter>(
        m_loader, "O_PAVOUT",
        QStringList{"ISKLIENT", "ISNODALA", "ISAGENTS", "ISMASINA", "NR_PAVADZ", "PIECENOJ", "DAT_ATKR",
                    "APM_LIDZ", "APMAKSVEID", "ADRESEFREE", "IEVKODS", "IEVDAT", "IEVLAIKS", "DATUMS",
                    "KOPSUMMA", "APMAKS_SUM"},
        true);
    m_wInvoiceLine = std::make_unique<RowWriter>(
        m_loader, "O_PRCOUT", QStringList{"ISPAVOUT", "ISPRECE", "DAUDZUMS", "PIECENOJ", "CENA", "NODOKLIS"});
    m_wOrder = std::make_unique<RowWriter>(
        m_loader, "O_PASPAV",
        QStringList{"NR_PAVADZ", "ISNODALA", "ISAGENTS", "DATUMS", "ISKLIENT", "PIEGADPIRCEJS"}, true);
    m_wOrderLine = std::make_unique<RowWriter>(
        m_loader, "O_PASPRC",
        QStringList{"ISPASPAV", "ISPRECE", "DAUDZUMS", "CENA", "ATLAIDE", "NODOKLIS", "APSTIPRIN_DAUDZ",
                    "VALUTA", "VAL_KURSS"});

    // Daily rates that reach the size's totals.
    int workDays = 0, maintenance = 0;
    // Maintenance visits are counted on every day of the history, work day or not.
    for (int d = 0; d < m_days; ++d) {
        if (isWorkDay(d)) ++workDays;
        maintenance += int(m_maintenanceOn[std::size_t(d)].size());
    }
    // Keeps the rates below from dividing by zero when no day of the range is a work day.
    workDays = std::max(workDays, 1);
    // Each project registers one service request of its own, and maintenance visits are registered
    // apart, so both are taken off the target. Example: 5000 wanted, 200 maintenance visits, 50
    // projects and 250 work days give (5000 - 200 - 50) / 250 = 19 a day. The floors keep every
    // rate positive when those alone already reach the target.
    m_requestsPerDay = std::max(0.3, (m_requestsTarget - maintenance - m_projectCount) / workDays);
    // Projects add a sales request only half the time (writeProject), hence half the project
    // count.
    m_salesPerDay = std::max(0.1, (m_salesTarget - m_projectCount / 2.0) / workDays);
    m_documentsPerDay = std::max(0.1, m_documentsTarget / workDays);
    // Pushed in m_kinds order, so an index drawn from m_kindWeights is a kind index.
    for (const DemoKind& k : m_kinds) m_kindWeights.push_back(k.weight);
    // Scale the kinds' relative sheet counts so that the mean number of
    // sheets per request comes out as wanted (no request has fewer than one).
    auto meanSheets = [&](double scale) {
        // Weighted mean of max(1, scale * sheets). It never falls as scale grows, which the
        // bisection below needs.
        double sum = 0, weights = 0;
        for (const DemoKind& k : m_kinds) {
            sum += k.weight * std::max(1.0, scale * k.sheets);
            weights += k.weight;
        }
        return sum / weights;
    };
    // Sixty halvings of [0.01, 50] leave an interval far narrower than any difference that
    // matters. lo ends at about the smallest scale whose mean reaches m_sheetsPerRequest. Example:
    // two kinds of equal weight with 1 and 3 sheets and a target of 2 give (1 + 3) / 2 = 2 at
    // scale 1. A target below 1 leaves lo at 0.01, and one above the mean at 50 leaves it near 50.
    double lo = 0.01, hi = 50;
    for (int i = 0; i < 60; ++i) {
        // The conditional picks which bound takes the midpoint: lo while the mean is short of the
        // target, hi otherwise.
        const double mid = (lo + hi) / 2;
        (meanSheets(mid) < m_sheetsPerRequest ? lo : hi) = mid;
    }
    m_sheetScale = lo;

    // A progress line is printed at each change of year, dated the last day of the year before.
    // The final line, for today, follows the loop.
    int lastYear = m_start.year();
    for (int day = 0; day < m_days; ++day) {
        const QDate date = dateOf(day);
        if (date.year() != lastYear) {
            progress(progressLine(date.addDays(-1)));
            lastYear = date.year();
        }
        // For the larger sizes the rates grow from 0.7 times on the first day to almost 1.3 times
        // on the last. The mean is about 1, so the totals still come near the targets.
        const double growth = m_size == DemoSize::Small ? 1.0 : 0.7 + 0.6 * day / m_days;
        // Projects are written before the day's requests, so m_activeProject already names them
        // when those requests look for a project to join.
        for (int p : m_projectsOn[std::size_t(day)]) writeProject(m_projects[std::size_t(p)]);
        // The last day of the history is today. It gets requests even if it is not a work day.
        const bool today = day == m_days - 1;
        if (isWorkDay(day) || today) {
            // Today always has some new requests, so the lists of this month
            // are never empty, even on the first of a month or a Sunday.
            const int requests = std::max(m_rnd.poisson(m_requestsPerDay * growth), today ? 3 : 0);
            for (int i = 0; i < requests; ++i) registerServiceRequest(day, nullptr, -1);
            // Maintenance visits due on a day that is not a work day, and not today, are not
            // registered here.
            for (int item : m_maintenanceOn[std::size_t(day)])
                registerServiceRequest(day, &m_items[std::size_t(item)], -1);
            const int sales = std::max(m_rnd.poisson(m_salesPerDay * growth), today ? 1 : 0);
            for (int i = 0; i < sales; ++i) registerSalesRequest(day, -1);
            // Unlike requests, documents have no minimum on today.
            const int documents = m_rnd.poisson(m_documentsPerDay * growth);
            for (int i = 0; i < documents; ++i) writeDocument(day);
        }
        // A holiday is entered a week ahead, dated on its first day.
        const int ahead = day + 7;
        if (isWorkDay(day) && ahead < m_days + m_horizon) {
            for (int a = 0; a < int(m_agents.size()); ++a) {
                const auto& away = m_agents[std::size_t(a)].away;
                if (away[std::size_t(ahead)] == Away::Vacation && away[std::size_t(ahead - 1)] != Away::Vacation)
                    writeMark(a, ahead, 2, 10 * 60 + 5 * m_rnd.uniform(0, 70), "23:59");
            }
        }
        // Runs after the day's requests are registered, so any sheet planned for this same day is
        // already in m_pending[day].
        workDay(day);
    }
    progress(progressLine(m_today));
}

QString DemoData::Impl::progressLine(const QDate& upTo) const {
    const auto& c = m_loader.counts();
    // A table with no rows yet counts 0.
    auto n = [&](const char* table) {
        const auto it = c.find(QString::fromLatin1(table));
        return it == c.end() ? 0 : it->second;
    };
    return QString("  līdz %1: servisa pieteikumi %2, izpildes lapas un atzīmes %3, "
                   "realizācijas pieteikumi %4, kontakti %5, dokumenti %6")
        .arg(upTo.toString("dd.MM.yyyy"))
        .arg(n("O_SERVIS_PIET"))
        .arg(n("O_SERVIS_IZP"))
        .arg(n("O_REALIZ_PIET"))
        .arg(n("O_REALIZ_IZP"))
        .arg(n("O_DOKREG_HEAD"));
}

// ---------------------------------------------------------------------------
// Projects

void DemoData::Impl::writeProject(DemoProject& p) {
    const int day = dayOf(p.start);
    // The key returned by insert is stored at once: the request registered below reads it through
    // m_projects for ISPARENT. LAIKS lies between 9:00 and 16:30.
    p.isn = m_wProject->set("NOSAUKUMS", p.name)
                .set("ISKLIENT", m_clients[std::size_t(p.client)].isn)
                .set("ISPIETEICEJS", m_agents[std::size_t(p.requester)].isn)
                .set("ISIZPILDITAJS", m_agents[std::size_t(p.executor)].isn)
                .set("DATUMS", p.start)
                .set("LAIKS", clock(9 * 60 + 5 * m_rnd.uniform(0, 90)))
                .set("STATUSS", p.status)
                .set("PIEZIMES", projectNote(m_rnd))
                .insert();
    // p must be an element of m_projects; its index is found from its address. The client's newest
    // project replaces any earlier one as its active project.
    const int index = int(&p - m_projects.data());
    m_activeProject[std::size_t(p.client)] = index;
    // A project starts with a request or two of its own.
    registerServiceRequest(day, nullptr, index);
    // Half the projects also get a sales request, the share that the sales rate in writeHistory
    // allows for.
    if (m_rnd.chance(0.5)) registerSalesRequest(day, index);
}

// ---------------------------------------------------------------------------
// Service requests and their sheets

void DemoData::Impl::registerServiceRequest(int day, const DemoItem* maintenance, int project) {
    // Three cases. A maintenance item gives its buyer, the maintenance kind and one sheet. A
    // project gives its client. Otherwise the client and the kind are drawn. The request is
    // written at once, and its sheets are queued in m_pending on the days booked for them.
    auto r = std::make_shared<DemoServiceRequest>();
    const QDate date = dateOf(day);
    int kindIndex = maintenance ? m_maintenanceKind : m_rnd.weighted(m_kindWeights);
    const int client = maintenance ? maintenance->buyer
                       : project >= 0 ? m_projects[std::size_t(project)].client
                                      : pickClient(true);
    const DemoClient& c = m_clients[std::size_t(client)];
    // A device kind needs one of the client's items. Without any, kind 0 is used, and its own
    // sheet count and times follow from it.
    if (m_kinds[std::size_t(kindIndex)].device && c.items.empty()) kindIndex = 0;  // a visit instead
    const DemoKind& kind = m_kinds[std::size_t(kindIndex)];
    // A request that names no project joins the client's active project half the time, if that
    // project has not ended by the request's date.
    if (project < 0) {
        const int active = m_activeProject[std::size_t(client)];
        if (active >= 0 && m_projects[std::size_t(active)].end >= date && m_rnd.chance(0.5)) project = active;
    }

    r->date = date;
    r->client = client;
    r->kind = kindIndex;
    // The maintenance item's index comes from its address, so it must point into m_items. Device
    // kinds draw one of the client's items, which the check above keeps non-empty.
    r->item = maintenance ? int(maintenance - m_items.data()) : kind.device ? m_rnd.pick(c.items) : -1;
    // The product index chosen here selects which of the six product columns is written as 1.
    if (kind.software || ((kindIndex == m_phoneKind || kindIndex == m_remoteKind) && m_rnd.chance(0.6)))
        r->product = m_rnd.uniform(0, int(products().size()) - 1);
    // The client's own engineer takes most of its requests.
    const int preferred = maintenance ? maintenance->engineer : m_rnd.chance(0.6) ? c.agent : -1;
    // The maintenance item's engineer is always preferred. Otherwise the client's own agent is
    // preferred 60% of the time.
    const bool software = kind.software;
    // Software work goes mostly to the programmers.
    auto pickWorker = [&](int d, int pref) {
        // Software work goes 70% to programmers only and 30% to programmers or service staff.
        if (!software) return pickAgent({Role::Service}, d, pref);
        return m_rnd.chance(0.7) ? pickAgent({Role::Programmer}, d, pref)
                                 : pickAgent({Role::Programmer, Role::Service}, d, pref);
    };
    r->executor = pickWorker(day, preferred);
    const double who = m_rnd.real();
    // Of the requests, 50% are entered by office staff or a manager, 30% by the executor and 20%
    // by sales staff.
    const int requester = who < 0.5   ? pickAgent({Role::Office, Role::Manager}, day)
                          : who < 0.8 ? r->executor
                                      : pickAgent({Role::Sales}, day);
    const int requesterDept = m_agents[std::size_t(requester)].dept;
    // A request is filed under the requester's department only when that is the service or
    // software department. Otherwise the executor's department is used.
    r->dept = requesterDept == m_deptService || requesterDept == m_deptSoftware
                  ? requesterDept
                  : m_agents[std::size_t(r->executor)].dept;
    // The first address 60% of the time. The random pick can also be the first.
    r->address = m_rnd.chance(0.6) ? c.addresses.first() : m_rnd.pick(c.addresses);
    const DemoContact& contact = m_rnd.pick(c.contacts);
    r->person = contact.person;
    r->phone = contact.phone;
    const QString device = r->item >= 0 ? m_goods[std::size_t(m_items[std::size_t(r->item)].goods)].name : "iekārta";
    const QString product = r->product >= 0 ? products()[r->product] : "programma";
    r->problem = problem(m_rnd, kind.text, device, product);

    // When the work is done, and by whom.
    const QDate todo = reminderDate(date);
    // Lag is the number of days from registration to the first sheet. A maintenance visit waits
    // until the day after its reminder date. Example: registered on a Monday, the reminder falls
    // on the next Monday and the lag is 8. Registered on a Friday, the reminder is the Thursday
    // after and the lag is 7.
    int lag = 0;
    if (maintenance) lag = dayOf(todo.addDays(1)) - day;
    else if (kindIndex == m_phoneKind) lag = 0;
    else if (kindIndex == m_remoteKind) lag = m_rnd.uniform(0, 1);
    else {
        // Other kinds: 20% the same day, 30% the next day, 30% two to five days on, and 20% six to
        // twenty days on.
        static const std::pair<int, int> lags[] = {{0, 0}, {1, 1}, {2, 5}, {6, 20}};
        const auto& [from, to] = lags[m_rnd.weighted({0.2, 0.3, 0.3, 0.2})];
        lag = m_rnd.uniform(from, to);
    }
    // The same expression that meanSheets averages, so the mean sheet count meets
    // m_sheetsPerRequest. Rejected requests, 3%, get no sheet 70% of the time and one sheet
    // otherwise.
    int count = maintenance ? 1 : m_rnd.countWithMean(std::max(1.0, m_sheetScale * kind.sheets));
    r->rejected = m_rnd.chance(0.03);
    if (r->rejected) count = m_rnd.chance(0.7) ? 0 : 1;
    struct Planned {
        int day;
        DemoPlannedSheet sheet;
    };
    std::vector<Planned> planned;
    int next = day + lag;
    for (int i = 0; i < count; ++i) {
        DemoPlannedSheet s;
        // The first sheet has the request's kind. Later ones are 50% telephone, 20% remote and 30%
        // the request's kind.
        if (i == 0) s.kind = kindIndex;
        else {
            const double x = m_rnd.real();
            s.kind = x < 0.5 ? m_phoneKind : x < 0.7 ? m_remoteKind : kindIndex;
        }
        const DemoKind& sk = m_kinds[std::size_t(s.kind)];
        // Work is rounded to five minutes. Travel is the driving time at 70 km/h plus 5 to 10
        // minutes, clamped to 10–90 and rounded to five. Example: 35 km gives 30 + 7 = 37, so 35
        // minutes.
        s.work = roundTo(m_rnd.uniform(sk.minMinutes, sk.maxMinutes), 5);
        if (sk.travel) s.travel = roundTo(std::clamp(c.distanceKm * 60 / 70 + m_rnd.uniform(5, 10), 10, 90), 5);
        // The office answers many a telephone question itself.
        int agent = s.kind == m_phoneKind && m_rnd.chance(0.6)
                        ? pickAgent({Role::Office, Role::Service, Role::Programmer}, next)
                    : i == 0 || m_rnd.chance(0.8) ? r->executor
                                                  : pickWorker(next, -1);
        // An evening sheet books no time, so it never pushes day work to a later day.
        s.evening = sk.travel && m_rnd.chance(0.04);
        // Work waits for a day with time left; now and then a job is urgent.
        const int booking = s.evening ? 0 : s.work + s.travel + 10;
        const bool urgent = m_rnd.chance(0.05);
        // bookDay returns the day booked, or a negative value. On failure another worker is tried
        // with urgent set. If that fails too, the loop stops and the request keeps fewer sheets
        // than count.
        int d = bookDay(agent, next, booking, urgent);
        if (d < 0) {
            agent = pickWorker(next, -1);
            d = bookDay(agent, next, booking, true);
            if (d < 0) break;
        }
        s.agent = agent;
        // A sheet with more to follow is left unfinished 55% of the time, the last one only 7%.
        s.notFinished = i + 1 < count ? m_rnd.chance(0.55) : m_rnd.chance(0.07);
        // Parts are added only to device and visit kinds: 1–3 lines, 1–10 pieces of a consumable
        // and 1–2 of anything else. Only such sheets can have writeOut or order set.
        if ((sk.device || sk.text == WorkText::Visit) && m_rnd.chance(0.3)) {
            const int parts = m_rnd.uniform(1, 3);
            for (int k = 0; k < parts; ++k) {
                const int g = m_rnd.pick(m_partGoods);
                const bool consumable = m_goods[std::size_t(g)].kind == GoodsKind::Consumable;
                s.parts.push_back({g, double(consumable ? m_rnd.uniform(1, 10) : m_rnd.uniform(1, 2))});
            }
            s.writeOut = m_rnd.chance(0.4);
            s.order = m_rnd.chance(0.15);
        }
        // Only the first sheet of a workshop request for an item counts as the repair.
        s.repaired = sk.text == WorkText::Workshop && r->item >= 0 && i == 0;
        planned.push_back({d, std::move(s)});
        // One sheet of a request a day, so the last one saved is the last by date.
        next = d + (planned.back().sheet.kind == m_phoneKind ? m_rnd.uniform(1, 3) : m_rnd.uniform(1, 10));
    }
    // Work after today has not happened yet.
    while (!planned.empty() && planned.back().day > m_days - 1) planned.pop_back();
    // True when sheets were dropped because they fall after today, and also when booking stopped
    // the loop early.
    const bool sheetsPlannedLater = count > int(planned.size());

    // With sheets, the last remaining sheet decides the status. 8% of these get approval 2, sent
    // on the request date and answered the next day by the contact person. The comma operator
    // makes all four assignments part of the one if.
    QString status = "Nav izpildīts";
    QVariant apst, sentOn, answeredOn, answeredBy;
    if (!planned.empty()) {
        status = planned.back().sheet.notFinished ? "Bija pildīts." : "Ir izpildīts.";
        if (m_rnd.chance(0.08)) apst = 2, sentOn = date, answeredOn = date.addDays(1), answeredBy = r->person;
    } else if (!r->rejected && !sheetsPlannedLater && m_rnd.chance(0.3)) {
        // Without sheets, a request that is neither rejected nor waiting for later sheets gets an
        // approval state 30% of the time. State 1 comes half the time, 4 and 3 a quarter each, and
        // the status text follows. State 3 is also answered two days later.
        const int answer = m_rnd.pick(std::vector<int>{1, 1, 4, 3});
        apst = answer;
        sentOn = date;
        if (answer == 1) status = "Gaida apmaksu vai apstiprinājumu.";
        if (answer == 4) status = "Izpildes procesā...";
        if (answer == 3) status = "Klients noraidīja", answeredOn = date.addDays(2), answeredBy = r->person;
    }

    // Planned time, with work items now and then.
    const int minutes = roundTo(m_rnd.uniform(kind.minMinutes, kind.maxMinutes), 15);
    // A quarter of the requests of at least 45 planned minutes split that time into work items:
    // two items, or two to three from 90 minutes on.
    QStringList items, itemTimes;
    if (m_rnd.chance(0.25) && minutes >= 45) {
        int left = minutes;
        const int parts = minutes >= 90 ? m_rnd.uniform(2, 3) : 2;
        QStringList pool = workItems();
        for (int k = 0; k < parts; ++k) {
            // Every item but the last is drawn and rounded to 15 minutes, then capped so each
            // later item can still have 15. The last takes the rest, so the items add up to the
            // planned time. Example: 60 minutes in two items, a draw of 40 rounds to 45, leaving
            // 15. takeAt keeps item names from repeating, so the pool must hold at least three.
            const int take = k + 1 == parts ? left : roundTo(m_rnd.uniform(15, left - 15 * (parts - k - 1)), 15);
            const int part = std::min(take, left - 15 * (parts - k - 1));
            left -= part;
            const int at = m_rnd.uniform(0, int(pool.size()) - 1);
            items << pool.takeAt(at);
            itemTimes << clock(part);
        }
    }
    // The first remaining sheet's day, or the day the lag points to when there is none.
    const QDate planDate = planned.empty() ? dateOf(day + lag) : dateOf(planned.front().day);
    // "00:00" 15% of the time.
    const QString planTime = m_rnd.chance(0.15) ? "00:00" : m_rnd.pick(planTimes());
    // 5% are marked as moved. They also get the earlier and the new plan date and time.
    const bool replanned = m_rnd.chance(0.05);

    const DemoKind& k = kind;
    r->number = nextNumber(m_serviceNumber);
    // LAIKS lies between 8:00 and 17:30. PRIOR is 1–3, with 2 at 60%. The flag columns are written
    // as 0 or 1.
    m_wRequest->set("NUMURS", r->number)
        .set("ISKLIENT", c.isn)
        .set("ISPIETEICEJS", m_agents[std::size_t(requester)].isn)
        .set("ISIZPILDITAJS", m_agents[std::size_t(r->executor)].isn)
        .set("ISNODALA", r->dept)
        .set("KONS_VEIDS", k.isn)
        .set("DATUMS", date)
        .set("LAIKS", clock(8 * 60 + m_rnd.uniform(0, 570)))
        .set("ADRESE", r->address)
        .set("TELEFONS", r->phone)
        .set("PERSONA", r->person)
        .set("PIEZIMES", r->problem)
        .set("PIEZIME", m_rnd.chance(0.1) ? QVariant(m_rnd.pick(kNotes)) : QVariant())
        .set("DETPROGNOZE", k.device && m_rnd.chance(0.2)
                                ? QVariant("Iespējams, vajadzēs: " + m_goods[std::size_t(m_rnd.pick(m_partGoods))].name)
                                : QVariant())
        .set("PLAN_DAT", planDate)
        .set("PLAN_LAIKS", planTime)
        .set("PLAN_ILGUMS", minutes / 60.0)
        .set("PLAN_ILGUMS_TEXT", clock(minutes))
        .set("PLANDATCHANGED", replanned ? "T" : "F")
        .set("TODO_DATE", todo)
        .set("TODO_TIME", "09:00")
        .set("STATUSS", status)
        .set("NOR_STATUS", r->rejected ? QVariant("T") : QVariant())
        .set("APST", apst)
        .set("AIZSUT_DATUMS", sentOn)
        .set("APST_DATUMS", answeredOn)
        .set("APST_PERSONA", answeredBy)
        .set("OBLIG_KONT", int(k.travel && m_rnd.chance(0.15)))
        .set("NEP_INSTAL", int(software && m_rnd.chance(0.2)))
        .set("NEP_UPGR", int(software && m_rnd.chance(0.2)))
        .set("PAP_APRIK", int(m_rnd.chance(0.05)))
        .set("PRIOR", m_rnd.weighted({0.2, 0.6, 0.2}) + 1);
    // Writes only as many numbered item columns as the split above produced, at most three.
    for (int i = 0; i < items.size(); ++i)
        m_wRequest->set(QString("PUNKTS_%1").arg(i + 1), items[i])
            .set(QString("PLAN_ILGUMS_%1_TEXT").arg(i + 1), itemTimes[i]);
    // The earlier plan lies 1–5 days before the current one, which is also written as the next
    // one.
    if (replanned) {
        m_wRequest->set("PLAN_DAT_LAST", planDate.addDays(-m_rnd.uniform(1, 5)))
            .set("PLAN_LAIKS_LAST", m_rnd.pick(planTimes()))
            .set("PLAN_DAT_NEXT", planDate)
            .set("PLAN_LAIKS_NEXT", planTime);
    }
    if (m_rnd.chance(0.1)) m_wRequest->set("INF_DATUMS", date).set("INF_PERSONA", r->person);
    static const char* productColumns[] = {"GREVO", "TALMOR", "VESKO", "BRUDIN", "DORVINEX", "KASVIO"};
    // Exactly the column whose position equals r->product gets 1, and all six get 0 when no
    // product from 0 to 5 was chosen.
    for (int i = 0; i < 6; ++i) m_wRequest->set(productColumns[i], int(r->product == i));
    if (project >= 0) m_wRequest->set("ISPARENT", m_projects[std::size_t(project)].isn).set("ISPARENT_FLAG", "PR");
    // m_lastRequest keeps each client's newest service request. writeDocument may attach a
    // document to it.
    r->isn = m_wRequest->insert();
    m_lastRequest[std::size_t(client)] = r->isn;

    // A request for an item gets a detail row naming the item's goods, serial key and quantity 1.
    if (r->item >= 0) {
        const DemoItem& it = m_items[std::size_t(r->item)];
        m_wDetail->set("ISSPIET", r->isn)
            .set("ISPRECE", m_goods[std::size_t(it.goods)].isn)
            .set("ISSN", it.isn)
            .set("TEXT", m_goods[std::size_t(it.goods)].name)
            .set("SKAITS", 1.0)
            .insert();
    }
    // Every sheet holds the request through a shared pointer to const, so the request stays alive
    // as long as any of its sheets waits in m_pending.
    std::shared_ptr<const DemoServiceRequest> shared = r;
    for (Planned& p : planned) {
        p.sheet.service = shared;
        m_pending[std::size_t(p.day)].push_back(std::move(p.sheet));
    }
}

void DemoData::Impl::writeFutureMaintenance() {
    // Maintenance visits of the coming months, already registered as the
    // contract-period copy registers them.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const DemoItem& it = m_items[i];
        // Only contract items with a period and a buyer are visited.
        if (!it.contract || it.periodMonths == 0 || it.buyer < 0) continue;
        for (int k = 1;; ++k) {
            // Dates run in steps of the period from the sale date. The loop ends at the first date
            // past the contract end or more than 90 days after today.
            const QDate d = addMonthsKeepingDay(it.sold, k * it.periodMonths);
            if (d > it.contractEnd || d > m_today.addDays(90)) break;
            // Dates up to today are passed over. Only the visits still to come are registered
            // here.
            if (d > m_today) registerServiceRequest(dayOf(d), &it, -1);
        }
    }
}

// ---------------------------------------------------------------------------
// Sales requests and contacts

void DemoData::Impl::registerSalesRequest(int day, int project) {
    // Works like registerServiceRequest: the request row is written at once, with its goods lines,
    // and its contacts are queued in m_pending on their booked days.
    auto r = std::make_shared<DemoSalesRequest>();
    const QDate date = dateOf(day);
    const int client = project >= 0 ? m_projects[std::size_t(project)].client : pickClient(true);
    if (project < 0) {
        const int active = m_activeProject[std::size_t(client)];
        // Joins the client's active project 40% of the time, if that project has not ended by the
        // request's date.
        if (active >= 0 && m_projects[std::size_t(active)].end >= date && m_rnd.chance(0.4)) project = active;
    }
    const DemoClient& c = m_clients[std::size_t(client)];
    r->date = date;
    r->client = client;
    r->executor = pickAgent({Role::Sales}, day);
    r->requester = m_rnd.chance(0.6) ? r->executor : pickAgent({Role::Office, Role::Sales}, day);
    r->dept = m_deptSales;
    const DemoContact& contact = m_rnd.pick(c.contacts);
    r->person = contact.person;
    r->phone = contact.phone;
    // "Ienākošais zvans" is listed twice, so it comes two times in five.
    r->contactKind = m_rnd.pick(QStringList{"Ienākošais zvans", "Ienākošais e-pasts", "Tiksanās",
                                            "Ienākošais zvans", "Izejošais zvans"});
    // At least one line, so lines.front() below always exists. Consumables and parts come in 1–20,
    // other goods in 1–3.
    const int lines = m_rnd.uniform(1, 4);
    for (int i = 0; i < lines; ++i) {
        const int g = m_rnd.pick(m_saleGoods);
        const GoodsKind gk = m_goods[std::size_t(g)].kind;
        const bool bulk = gk == GoodsKind::Consumable || gk == GoodsKind::Part;
        r->lines.push_back({g, double(bulk ? m_rnd.uniform(1, 20) : m_rnd.uniform(1, 3))});
    }
    r->rejected = m_rnd.chance(0.03);

    // The contacts: open states, and at the end often a final one.
    const int contacts = r->rejected ? m_rnd.uniform(0, 1) : m_rnd.countWithMean(m_salesSheets);
    // 75% of the requests end with a final status on their last contact: 35%, 25%, 30% and 10% for
    // the four finals, in their order.
    const bool closes = m_rnd.chance(0.75);
    static const QStringList finals = {"Noslēgts līgums", "Ir izpildīts.", "Noraidīts", "Nodots dīlerim"};
    struct Planned {
        int day;
        DemoPlannedSheet sheet;
    };
    std::vector<Planned> planned;
    int next = day + m_rnd.uniform(0, 2);
    int previous = -1;
    for (int i = 0; i < contacts; ++i) {
        DemoPlannedSheet s;
        // last refers to the number of contacts planned. If the last ones fall after today and are
        // dropped, no remaining contact has last set.
        s.first = i == 0;
        s.last = i + 1 == contacts;
        // -1 for the first contact; otherwise the day booked for the one before.
        s.previousDay = previous;
        s.status = s.last && closes ? finals[m_rnd.weighted({0.35, 0.25, 0.3, 0.1})] : m_rnd.pick(kOpenStatuses);
        s.contactKind = s.status == "Nosūtīts piedāvājums" ? "Piedāvājums"
                        : s.status == "Noslēgts līgums"    ? "Tiksanās"
                        : i == 0                           ? r->contactKind
                                                           : m_rnd.pick(kContactKinds);
        const bool meeting = s.contactKind == "Tiksanās";
        // A "Tiksanās" contact takes 30–120 minutes, an offer 20–60 and any other kind 5–20, all
        // in steps of five. Travel is driving time at 70 km/h plus ten minutes, capped at 90.
        // Example: 35 km gives 30 + 10 = 40 minutes.
        s.work = meeting ? m_rnd.uniform(6, 24) * 5
                 : s.contactKind == "Piedāvājums" ? m_rnd.uniform(4, 12) * 5
                                                  : m_rnd.uniform(1, 4) * 5;
        if (meeting) s.travel = roundTo(std::min(90, c.distanceKm * 60 / 70 + 10), 5);
        int agent = r->executor;
        // Booked without urgency first. If that fails, another sales agent is booked with urgency,
        // and a second failure ends the contacts.
        int d = bookDay(agent, next, s.work + s.travel + 10, false);
        if (d < 0) {
            agent = pickAgent({Role::Sales}, next);
            d = bookDay(agent, next, s.work + s.travel + 10, true);
            if (d < 0) break;
        }
        s.agent = agent;
        planned.push_back({d, std::move(s)});
        previous = d;
        // Contacts of one request lie 2–15 days apart.
        next = d + m_rnd.uniform(2, 15);
    }
    while (!planned.empty() && planned.back().day > m_days - 1) planned.pop_back();
    // The status of the last contact that remains. When later contacts were dropped, that can be
    // an open status.
    const QString status = planned.empty() ? QString("Nav izpildīts") : planned.back().sheet.status;
    // Without contacts, the plan date is 1–5 days after the request date.
    const QDate planDate = planned.empty() ? date.addDays(m_rnd.uniform(1, 5)) : dateOf(planned.front().day);

    r->number = nextNumber(m_salesNumber);
    m_wSales->set("NUMURS", r->number)
        .set("ISKLIENT", c.isn)
        .set("ISPIETEICEJS", m_agents[std::size_t(r->requester)].isn)
        .set("ISIZPILDITAJS", m_agents[std::size_t(r->executor)].isn)
        .set("ISNODALA", r->dept)
        .set("DATUMS", date)
        .set("LAIKS", clock(8 * 60 + m_rnd.uniform(0, 570)))
        .set("PLAN_DAT", planDate)
        .set("PLAN_LAIKS", m_rnd.pick(planTimes()))
        .set("TODO_DATE", reminderDate(date))
        .set("TODO_TIME", "09:00")
        .set("ADRESE", c.addresses.first())
        .set("TELEFONS", r->phone)
        .set("PERSONA", r->person)
        .set("KONT_VEIDS", r->contactKind)
        .set("SOURCE", m_rnd.pick(kSalesSources))
        .set("STATUSS", status)
        .set("PIEZIMES", salesNote(m_rnd, m_goods[std::size_t(r->lines.front().goods)].name))
        .set("OTHER", m_rnd.chance(0.1) ? QVariant("Salīdzina ar citiem") : QVariant())
        .set("NOR_STATUS", r->rejected ? QVariant("T") : QVariant());
    if (project >= 0) m_wSales->set("ISPARENT", m_projects[std::size_t(project)].isn).set("ISPARENT_FLAG", "PR");
    // The request key links the goods lines written next.
    r->isn = m_wSales->insert();

    for (const DemoPart& line : r->lines) {
        const DemoGoods& g = m_goods[std::size_t(line.goods)];
        // Each goods line has the goods' price and IZCELT "0".
        m_wDetail->set("ISRPIET", r->isn)
            .set("ISPRECE", g.isn)
            .set("TEXT", g.name)
            .set("CENA", g.price)
            .set("SKAITS", line.quantity)
            .set("IZCELT", "0")
            .insert();
    }
    // A fifth of the requests get one more line with text only, no goods, and IZCELT "1".
    if (m_rnd.chance(0.2))
        m_wDetail->set("ISRPIET", r->isn).set("TEXT", "Piegāde un uzstādīšana iekļauta cenā").set("IZCELT", "1").insert();

    std::shared_ptr<const DemoSalesRequest> shared = r;
    for (Planned& p : planned) {
        p.sheet.sales = shared;
        m_pending[std::size_t(p.day)].push_back(std::move(p.sheet));
    }
}

// ---------------------------------------------------------------------------
// Documents

void DemoData::Impl::writeDocument(int day) {
    // Writes one document register row for the day. Each piece of text is drawn with its own
    // chance.
    const QDate date = dateOf(day);
    const int receiver = pickAgent({Role::Office, Role::Manager}, day);
    const int handedTo = pickAgent({Role::Service, Role::Sales, Role::Programmer, Role::Manager}, day);
    // Internal documents, index 2, have no client.
    const int direction = m_rnd.weighted({0.6, 0.3, 0.1});  // incoming, outgoing, internal
    const int client = direction == 2 ? -1 : pickClient(m_rnd.chance(0.85));
    const DemoAgent& to = m_agents[std::size_t(handedTo)];
    const QString type = m_rnd.pick(documentTypes());
    const QDateTime received(date, QTime(8, 0).addSecs(60 * m_rnd.uniform(0, 560)));
    // The received time lies between 8:00 and 17:20, and the document date is 0–5 days earlier.
    // Without a client, ISKLIENT is written as 1. NUMURS joins the year to a draw from 1–999, so
    // numbers can repeat. A deadline of 10–30 days is set 40% of the time.
    m_wDocument->set("INTER_NR", nextNumber(m_documentNumber))
        .set("ISAGENTS", m_agents[std::size_t(receiver)].isn)
        .set("DAT_SANEM", received)
        .set("INOUT", direction)
        .set("ISKLIENT", client < 0 ? 1 : m_clients[std::size_t(client)].isn)
        .set("KAMJAATBILD", to.name)
        .set("KAMJAATBILDMAIL", to.mail)
        .set("DOK_DATUMS", date.addDays(-m_rnd.uniform(0, 5)))
        .set("NUMURS", QString("%1/%2").arg(date.year()).arg(m_rnd.uniform(1, 999)))
        .set("DOK_TIPS", type)
        .set("TERMINS", m_rnd.chance(0.4) ? QVariant(date.addDays(m_rnd.uniform(10, 30))) : QVariant())
        .set("SATURS", documentContent(m_rnd, type, date))
        .set("KANOSUTITS", m_rnd.pick(sendWays()))
        .set("ISNODALA", to.dept)
        .set("ISIZPILDITAJS", to.isn)
        .set("NOR_STATUS", m_rnd.chance(0.02) ? QVariant("T") : QVariant())
        .set("IEVKODS", m_agents[std::size_t(receiver)].login)
        .set("IEVDAT", received);
    if (client >= 0) {
        const DemoClient& c = m_clients[std::size_t(client)];
        const DemoContact& contact = m_rnd.pick(c.contacts);
        m_wDocument->set("ADRESE", c.addresses.first())
            .set("TELEFONS", c.phone)
            .set("KASPARAKSTIJA", contact.person);
        const int active = m_activeProject[std::size_t(client)];
        // A client's newest service request becomes the parent 15% of the time, if it has one.
        // Failing that, an active project not yet ended becomes the parent 30% of the time.
        if (m_lastRequest[std::size_t(client)] > 0 && m_rnd.chance(0.15))
            m_wDocument->set("ISPARENT", m_lastRequest[std::size_t(client)]).set("ISPARENT_FLAG", "SP");
        else if (active >= 0 && m_projects[std::size_t(active)].end >= date && m_rnd.chance(0.3))
            m_wDocument->set("ISPARENT", m_projects[std::size_t(active)].isn).set("ISPARENT_FLAG", "PR");
    }
    // 20% are registered by an office worker or manager, 0–10 days after the day of the document.
    if (m_rnd.chance(0.2)) {
        const int editor = pickAgent({Role::Office, Role::Manager}, day);
        m_wDocument->set("REGKODS", m_agents[std::size_t(editor)].login).set("REGDAT", date.addDays(m_rnd.uniform(0, 10)));
    }
    m_wDocument->insert();
}

}  // namespace dx::tools
