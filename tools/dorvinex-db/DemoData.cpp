/*
 * Builds a demo database for a service and sales firm. A size name picks the targets, and
 * generate() writes settings, departments, agents, users, request kinds, classifiers, clients,
 * goods, calendar and projects, then a day-by-day history and future maintenance. Most rows go
 * through RowWriter, which prepares one parameterised INSERT per table and reports each row to
 * DemoLoader; DemoLoader counts rows per table and commits the default transaction once a batch is
 * full. Each agent has a per-day availability array spanning m_days + m_horizon days, which
 * canWork, bookDay and pickAgent read, so agents must exist before anything picks them. All random
 * choices come from m_rnd, seeded from the constructor's seed.
 */
#include "tools/dorvinex-db/DemoData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "db/Transaction.h"
#include "schema/Schema.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"
#include "tools/dorvinex-db/DemoModel.h"

namespace dx::tools {

using namespace demotext;

// ---------------------------------------------------------------------------
// Sizes, row writing, small helpers

std::optional<DemoSize> parseDemoSize(const QString& text) {
    // Trimming and lowercasing lets input such as " Medium " match; any other text gives nullopt
    // so the caller can reject it.
    const QString t = text.trimmed().toLower();
    if (t == "small") return DemoSize::Small;
    if (t == "medium") return DemoSize::Medium;
    if (t == "large") return DemoSize::Large;
    return std::nullopt;
}

QString demoSizeName(DemoSize size) {
    switch (size) {
        case DemoSize::Small: return "small";
        case DemoSize::Medium: return "medium";
        case DemoSize::Large: return "large";
    }
    // Reached only for a value outside the three enumerators, which then gets an empty name.
    return {};
}

// Right-justifies to 15 characters with leading spaces, e.g. 42 becomes 13 spaces followed by
// "42"; numbers longer than 15 digits are not cut.
QString padNumber(int n) { return QString::number(n).rightJustified(15, ' '); }

QString clock(int minutes) {
    // Turns minutes since midnight into HH:MM, e.g. 545 gives 9 hours and 5 minutes, "09:05"; 1440
    // or more gives hours above 23.
    return QString("%1:%2").arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0'));
}

// Steps through the first of the month so the day number can be put back afterwards. If the target
// month is too short the result rolls to the first of the month after it, e.g. the 31st plus one
// month into a 28-day month gives the first of the month after that.
QDate addMonthsKeepingDay(const QDate& date, int months) {
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(months);
    if (date.day() <= first.daysInMonth()) return QDate(first.year(), first.month(), date.day());
    return first.addMonths(1);
}

// Each row raises the per-table count and the pending count; once pending reaches the batch size,
// the open transaction is committed.
void DemoLoader::rowDone(const QString& table) {
    ++m_counts[table];
    if (++m_pending >= m_batch) flush();
}

void DemoLoader::flush() {
    // Commits only when a transaction is open, but pending is reset in either case, so the next
    // batch counts from zero.
    if (m_db.defaultTransaction().isActive()) m_db.defaultTransaction().commit();
    m_pending = 0;
}

namespace {

// Builds a named-parameter INSERT: N_DEPART with {"GNOS"} and returning gives "INSERT INTO
// N_DEPART (GNOS) VALUES (:GNOS) RETURNING ISN". Table and column names go in as text; only the
// values are bound.
QString insertText(const QString& table, const QStringList& columns, bool returning) {
    QStringList params;
    for (const QString& c : columns) params << ':' + c;
    return QString("INSERT INTO %1 (%2) VALUES (%3)%4")
        .arg(table, columns.join(", "), params.join(", "), returning ? " RETURNING ISN" : "");
}

}  // namespace

// The statement is prepared once here and reused for every insert() on this writer.
RowWriter::RowWriter(DemoLoader& loader, const QString& table, const QStringList& columns,
                     bool returningIsn)
    : m_loader(loader),
      m_table(table),
      m_returning(returningIsn),
      m_stmt(loader.database(), insertText(table, columns, returningIsn)) {}

// Returns the new row's ISN only when the writer was built with returningIsn and a row comes back;
// otherwise it returns 0.
int RowWriter::insert() {
    m_stmt.execute();
    int isn = 0;
    if (m_returning && m_stmt.next()) isn = m_stmt.value(0).toInt();
    // Bound values are cleared after each row, and the row is reported to the loader, which may
    // commit mid-table.
    m_stmt.clearParams();
    m_loader.rowDone(m_table);
    return isn;
}

// ---------------------------------------------------------------------------
// The public class

DemoData::DemoData(db::Database& db, DemoSize size, quint32 seed, const QDate& today)
    : m(std::make_unique<Impl>(db, size, seed, today)) {}

// Defaulted here, where Impl is a complete type, as std::unique_ptr<Impl> needs to destroy it.
DemoData::~DemoData() = default;

void DemoData::setProgress(std::function<void(const QString&)> progress) {
    m->m_progress = std::move(progress);
}

// An empty password makes writeUsers generate one instead.
void DemoData::setUserPassword(const QString& password) { m->m_userPassword = password; }

void DemoData::generate() { m->generate(); }

// The counts grow as rows are written, so they are complete only after generate() returns.
const std::map<QString, int>& DemoData::rowCounts() const { return m->m_loader.counts(); }

const std::map<QString, QString>& DemoData::users() const { return m->m_users; }

// The loader commits every 20000 rows.
DemoData::Impl::Impl(db::Database& db, DemoSize size, quint32 seed, const QDate& today)
    : m_db(db), m_size(size), m_rnd(seed), m_today(today), m_loader(db, 20000) {
    // Small changes nothing here, so it keeps whatever values the members already hold.
    switch (size) {
        case DemoSize::Small:
            break;
        case DemoSize::Medium:
            m_months = 36, m_agentCount = 30, m_clientCount = 700, m_goodsCount = 400;
            m_requestsTarget = 30000, m_sheetsPerRequest = 3.8, m_salesTarget = 6000;
            m_salesSheets = 2.5, m_documentsTarget = 4000, m_itemsPerBuyer = 2.0;
            m_projectCount = 60;
            break;
        case DemoSize::Large:
            m_months = 120, m_agentCount = 40, m_clientCount = 1500, m_goodsCount = 900;
            m_requestsTarget = 100000, m_sheetsPerRequest = 4.7, m_salesTarget = 20000;
            m_salesSheets = 2.5, m_documentsTarget = 12000, m_itemsPerBuyer = 2.5;
            m_projectCount = 200;
            break;
    }
    // m_start is the first day of the month m_months - 1 months before the current one, so the
    // history covers m_months calendar months including this one. m_days counts every day from
    // m_start through today inclusive.
    const QDate thisMonth(today.year(), today.month(), 1);
    m_start = thisMonth.addMonths(-(m_months - 1));
    m_days = int(m_start.daysTo(today)) + 1;
    // The 200 days after today are the horizon used for planning future work; per-day arrays are
    // sized m_days + m_horizon.
    m_horizon = 200;
    m_orgName = "SIA Liepkalnu Tehnika";
    m_domain = "liepkalni.example";
}

// The order matters: departments fill m_deptOf before agents use it, agents get their ISNs and
// logins before users are added, and clients must exist before projects pick them. The flush
// before the history commits all reference data first.
void DemoData::Impl::generate() {
    progress(QString("Demo firma: %1, %2 - %3")
                 .arg(m_orgName, m_start.toString("dd.MM.yyyy"), m_today.toString("dd.MM.yyyy")));
    writeSettings();
    writeDepartments();
    writeAgents();
    writeUsers();
    writeKinds();
    writeClassifiers();
    progress("Klienti, preces, sērijas numuri...");
    writeClients();
    writeGoods();
    writeStockAndPrices();
    writeItems();
    writeCalendar();
    planProjects();
    m_loader.flush();
    progress("Vēsture pa dienām...");
    writeHistory();
    writeFutureMaintenance();
    m_loader.flush();
}

// ---------------------------------------------------------------------------
// Calendar

namespace {

QDate easterSunday(int year) {
    // The anonymous Gregorian algorithm.
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // Month comes out as 3 or 4; the remainder of the same sum gives the day within it.
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

// A date counts as a holiday if it is one of the fixed month/day pairs, or two days before or one
// day after Easter Sunday of its year.
bool isHoliday(const QDate& d) {
    static const std::pair<int, int> fixed[] = {{1, 1},  {5, 1},   {5, 4},   {6, 23},  {6, 24},
                                               {11, 18}, {12, 24}, {12, 25}, {12, 26}, {12, 31}};
    for (const auto& [month, day] : fixed)
        if (d.month() == month && d.day() == day) return true;
    const QDate easter = easterSunday(d.year());
    return d == easter.addDays(-2) || d == easter.addDays(1);
}

}  // namespace

// Qt numbers Monday as 1 through Sunday as 7, so a value of 5 or less is a weekday.
bool DemoData::Impl::isWorkDay(int day) const {
    const QDate d = dateOf(day);
    return d.dayOfWeek() <= 5 && !isHoliday(d);
}

bool DemoData::Impl::canWork(int agent, int day) const {
    // The range test runs first so away[day] is never read out of bounds; days before m_start or
    // past the horizon are never workable.
    if (day < 0 || day >= m_days + m_horizon || !isWorkDay(day)) return false;
    return m_agents[agent].away[day] == Away::No;
}

// Scans from day (raised to 0 if negative) through day + within, stopping at the end of the
// horizon; returns -1 if the agent can work on none of them.
int DemoData::Impl::nextWorkDay(int agent, int day, int within) const {
    for (int d = std::max(day, 0); d <= day + within && d < m_days + m_horizon; ++d)
        if (canWork(agent, d)) return d;
    return -1;
}

// An agent has 480 minutes per day. A normal booking goes to the first workable day within 30 days
// that still has room; an urgent one takes the first workable day even past the limit. E.g. with
// 450 booked and 60 more asked for, 510 exceeds 480, so the next day is tried. Returns -1 when no
// day fits.
int DemoData::Impl::bookDay(int agent, int day, int minutes, bool urgent) {
    constexpr int kWorkingMinutes = 8 * 60;
    for (int d = std::max(day, 0); d <= day + 30 && d < m_days + m_horizon; ++d) {
        if (!canWork(agent, d)) continue;
        int& booked = m_booked[std::size_t(agent)][std::size_t(d)];
        if (urgent || booked + minutes <= kWorkingMinutes) {
            booked += minutes;
            return d;
        }
    }
    return -1;
}

int DemoData::Impl::pickAgent(std::initializer_list<Role> roles, int day, int preferred) {
    auto hasRole = [&](int a) {
        return std::find(roles.begin(), roles.end(), m_agents[a].role) != roles.end();
    };
    // A preferred agent with a matching role who can work that day wins without a random draw.
    if (preferred >= 0 && hasRole(preferred) && canWork(preferred, day)) return preferred;
    std::vector<int> working, employed;
    for (int a = 0; a < int(m_agents.size()); ++a) {
        if (!hasRole(a)) continue;
        // day may lie outside the tracked range, so it is clamped before indexing away. employed
        // holds agents on the payroll that day even if they are sick or on vacation.
        const int d = std::clamp(day, 0, m_days + m_horizon - 1);
        if (m_agents[a].away[d] != Away::NotEmployed) employed.push_back(a);
        if (canWork(a, day)) working.push_back(a);
    }
    // Order of fallbacks: someone who can work, then someone employed, then the first agent with
    // the role, and finally agent 0.
    if (!working.empty()) return m_rnd.pick(working);
    if (!employed.empty()) return m_rnd.pick(employed);
    for (int a = 0; a < int(m_agents.size()); ++a)
        if (hasRole(a)) return a;
    return 0;
}

// Suppliers are picked uniformly; buyers are picked in proportion to their weights.
int DemoData::Impl::pickClient(bool buyer) {
    if (!buyer) return m_rnd.pick(m_suppliers);
    // m_buyerWeights holds running totals.
    const double x = m_rnd.real() * m_buyerWeights.back();
    // upper_bound finds the first running total above x: with totals {2, 5, 6} and x = 4.1 it
    // gives index 1. The min keeps the index valid if no total exceeds x. Needs at least one buyer
    // weight.
    const auto it = std::upper_bound(m_buyerWeights.begin(), m_buyerWeights.end(), x);
    const auto i = std::min<std::size_t>(std::size_t(it - m_buyerWeights.begin()), m_buyers.size() - 1);
    return m_buyers[i];
}

// Increments before formatting, so a counter starting at 0 gives "1" first.
QString DemoData::Impl::nextNumber(int& counter) const { return padNumber(++counter); }

// ---------------------------------------------------------------------------
// Organisation, departments, agents, users, kinds

void DemoData::Impl::writeSettings() {
    // The UPDATE has no WHERE clause, so it applies to every row of N_ISI.
    db::Statement isi(m_db,
                      "UPDATE N_ISI SET ISIORGNOS = :ISIORGNOS, ISIORGADR = :ISIORGADR, "
                      "ISIORGTIRADR = :ISIORGTIRADR, ISIORGVALSTS = :ISIORGVALSTS, "
                      "ISIORGTEL = :ISIORGTEL, ISIORGFAKSS = :ISIORGFAKSS, "
                      "ISIFROM_ADRESS = :ISIFROM_ADRESS, ISICENA1NOS = :C1, ISICENA2NOS = :C2, "
                      "ISICENA3NOS = :C3, ISICENA4NOS = :C4, ISICENA5NOS = :C5, ISICENA6NOS = :C6, "
                      "ISICENA7NOS = :C7, ISICENA8NOS = :C8, ISICENA9NOS = :C9, "
                      "ISICENA10NOS = :C10, ISICENA11NOS = :C11, ISICENA12NOS = :C12, "
                      "ISICENA13NOS = :C13");
    isi.set("ISIORGNOS", m_orgName)
        .set("ISIORGADR", "Kastaņu iela 17, Rīga, LV-1010")
        .set("ISIORGTIRADR", "Rūpniecības iela 5, Rīga, LV-1010")
        .set("ISIORGVALSTS", "Latvija")
        .set("ISIORGTEL", "67104411")
        .set("ISIORGFAKSS", "67104412")
        .set("ISIFROM_ADRESS", "serviss@" + m_domain);
    static const QStringList priceNames = {
        "Mazumtirdzniecība", "Pastāvīgais klients", "Dīleru cena", "Iepirkuma cena",
        "Akcijas cena", "Vairumcena 10+", "Vairumcena 50+", "Valsts iestādēm", "Skolām",
        "Partneriem", "Eksporta cena", "Interneta veikals", "Minimālā cena"};
    // Binds the 13 price-level names to C1 to C13 in list order.
    for (int i = 0; i < 13; ++i) isi.set(QString("C%1").arg(i + 1), priceNames[i]);
    isi.execute();

    db::Statement isi2(m_db,
                       "UPDATE N_ISI2 SET DX_HEADER_1 = :H1, DX_HEADER_2 = :H2, DX_HEADER_3 = :H3, "
                       "DX_FOOTER_1 = :F1, DX_FOOTER_2 = :F2, DX_FOOTER_3 = :F3, DX_FOOTER_4 = :F4, "
                       "DX_HEADER_1_IZCELT = '1', DX_FOOTER_4_IZCELT = '1', "
                       "MAIL_TEXT_APKALP_KLIENTAM = :APKALP, MAIL_TEXT_UZTUR_KLIENTAM = :UZTUR, "
                       "ISIBLOKDIENAS_DX = 0, SERVIS_MAIL = :SERVIS_MAIL");
    isi2.set("H1", "CENU PIEDĀVĀJUMS")
        .set("H2", "Cienījamais klient!")
        .set("H3", "Pateicamies par interesi. Piedāvājam:")
        .set("F1", "Cenas norādītas EUR bez PVN.")
        .set("F2", "Piedāvājums derīgs 30 dienas.")
        .set("F3", "Ar cieņu,")
        .set("F4", m_orgName)
        .set("APKALP",
             "Labdien!\r\n\r\n<ORGNOS> apstiprina pieteikumu Nr. <NUMURS> apkalpes līguma "
             "ietvaros.\r\nPlānotais darba ilgums: <PLAN_ILGUMS>.\r\n<PIEZIMES>\r\n"
             "Jautājumus lūdzam sūtīt uz <PIETEICEJA_EMAIL>.")
        .set("UZTUR",
             "Labdien!\r\n\r\n<ORGNOS> saņēma pieteikumu Nr. <NUMURS> uzturēšanas līguma "
             "ietvaros.\r\nPlānotais darba ilgums: <PLAN_ILGUMS>.\r\n<PIEZIMES>\r\n"
             "Jautājumus lūdzam sūtīt uz <PIETEICEJA_EMAIL>.")
        .set("SERVIS_MAIL", "serviss@" + m_domain);
    isi2.execute();
    // Commits directly rather than through the loader, as these updates are not counted as rows.
    m_db.defaultTransaction().commit();
}

void DemoData::Impl::writeDepartments() {
    RowWriter w(m_loader, "N_DEPART", {"GNOS"}, true);
    // Each call inserts one department and returns its ISN.
    auto add = [&](const QString& name) { return w.set("GNOS", name).insert(); };
    m_deptService = add("Serviss");
    m_deptSales = add("Realizācija");
    m_deptSoftware = add("Programmatūra");
    m_deptStore = add("Noliktava");
    m_deptOffice = add("Administrācija");
    // Maps each role to the department its agents get in writeAgents; Service and Programmer have
    // their own departments, Manager and Office share Administrācija.
    m_deptOf = {{Role::Manager, m_deptOffice}, {Role::Office, m_deptOffice},
                {Role::Service, m_deptService}, {Role::Programmer, m_deptSoftware},
                {Role::Sales, m_deptSales}};
}

void DemoData::Impl::writeAgents() {
    const int n = m_agentCount;
    // Role counts are rounded shares of the agent count. With 30 agents: office int(2.4 + 0.5) =
    // 2, programmers 6, sales 6, plus one manager makes 15, and the remaining 15 are service. With
    // very few agents the minimums can push the list past n.
    const int office = std::max(1, int(n * 0.08 + 0.5));
    const int programmers = std::max(1, int(n * 0.2 + 0.5));
    const int sales = std::max(2, int(n * 0.2 + 0.5));
    std::vector<Role> roles{Role::Manager};
    for (int i = 0; i < office; ++i) roles.push_back(Role::Office);
    for (int i = 0; i < programmers; ++i) roles.push_back(Role::Programmer);
    for (int i = 0; i < sales; ++i) roles.push_back(Role::Sales);
    while (int(roles.size()) < n) roles.push_back(Role::Service);

    // Days are indexed from m_start, so index 0 is the first history day and total - 1 is the last
    // horizon day.
    const int total = m_days + m_horizon;
    std::set<QString> names, logins, mails;
    std::map<Role, int> seen;
    for (Role role : roles) {
        DemoAgent a;
        a.role = role;
        a.dept = m_deptOf[role];
        Person p;
        // Draws again until the full name is unused, so every agent name is distinct.
        do p = person(m_rnd);
        while (names.count(p.full()));
        names.insert(p.full());
        a.name = p.full();
        // Login is first initial plus surname in ASCII, upper case, at most 8 characters. A clash
        // keeps 7 characters and appends 2, 3 and so on; from 10 on the login is 9 characters
        // long.
        const QString base = (ascii(p.first).left(1) + ascii(p.surname)).toUpper().left(8);
        a.login = base;
        for (int k = 2; logins.count(a.login); ++k) a.login = base.left(7) + QString::number(k);
        logins.insert(a.login);
        const QString local = ascii(p.first).left(1) + '.' + ascii(p.surname);
        a.mail = local + '@' + m_domain;
        for (int k = 2; mails.count(a.mail); ++k) a.mail = local + QString::number(k) + '@' + m_domain;
        mails.insert(a.mail);
        // Arrival is 7:30 plus a multiple of 5 minutes chosen by uniform(0, 12).
        a.arrival = 7 * 60 + 30 + 5 * m_rnd.uniform(0, 12);
        a.away.assign(std::size_t(total), Away::No);

        // The first agent of each role stays all along; others may come
        // later or leave (more so over ten years).
        const bool core = seen[role]++ == 0;
        // Small demos never get late hires or leavers.
        if (!core && m_size != DemoSize::Small) {
            if (m_rnd.chance(0.2)) {
                // A late hire joins on a random day within the first 70% of the history; earlier
                // days are marked NotEmployed.
                const int from = m_rnd.uniform(0, int(m_days * 0.7));
                std::fill(a.away.begin(), a.away.begin() + from, Away::NotEmployed);
            }
            if (m_rnd.chance(0.15)) {
                int first = 0;
                while (first < total && a.away[first] == Away::NotEmployed) ++first;
                const int lo = first + 250, hi = m_days - 30;
                if (lo < hi) {
                    std::fill(a.away.begin() + m_rnd.uniform(lo, hi), a.away.end(), Away::NotEmployed);
                    a.blocked = true;
                }
            }
        }
        // Holidays: a summer fortnight and a week at another time, each year;
        // a sick day now and then.
        for (int year = m_start.year(); year <= dateOf(total - 1).year(); ++year) {
            const QDate summer = QDate(year, 6, 1).addDays(m_rnd.uniform(0, 75));
            const QDate other = QDate(year, 1, 10).addDays(m_rnd.uniform(0, 330));
            for (const auto& [from, length] : {std::pair{summer, 14}, std::pair{other, 7}}) {
                const int d0 = dayOf(from);
                // Windows lying wholly outside the tracked days are skipped; only free days are
                // marked, so NotEmployed days stay as they are.
                if (d0 + length <= 0 || d0 >= total) continue;
                for (int d = std::max(d0, 0); d < std::min(d0 + length, total); ++d)
                    if (a.away[d] == Away::No) a.away[d] = Away::Vacation;
            }
        }
        // About 1.5% of the remaining free workdays become sick days.
        for (int d = 0; d < total; ++d)
            if (a.away[d] == Away::No && isWorkDay(d) && m_rnd.chance(0.015)) a.away[d] = Away::Sick;
        m_agents.push_back(std::move(a));
    }

    RowWriter w(m_loader, "N_AGENTS",
                {"GNOS", "KODS", "MAIL", "TELEFONS", "ISNODALA", "BLOKETS", "IEVKODS", "IEVDAT",
                 "IEVLAIKS"},
                true);
    for (DemoAgent& a : m_agents) {
        int first = 0;
        while (first < total - 1 && a.away[first] == Away::NotEmployed) ++first;
        const QDate hired = first == 0 ? m_start.addDays(-m_rnd.uniform(30, 900)) : dateOf(first);
        a.isn = w.set("GNOS", a.name)
                    .set("KODS", a.login)
                    .set("MAIL", a.mail)
                    .set("TELEFONS", agentPhone(m_rnd))
                    .set("ISNODALA", a.dept)
                    .set("BLOKETS", a.blocked ? "T" : "F")
                    .set("IEVKODS", "ADMIN")
                    .set("IEVDAT", hired)
                    .set("IEVLAIKS", clock(9 * 60 + m_rnd.uniform(0, 400)) + ":00")
                    .insert();
    }
}

void DemoData::Impl::writeUsers() {
    // Rights strings: ten chunks NN_ABCD (view, edit, new, reject; group 3 is
    // reports, settings, agent change, goods).
    auto rights = [](const char* flags) {
        QString s;
        for (int g = 0; g < 10; ++g)
            s += QString("%1_").arg(g, 2, 10, QChar('0')) + QString::fromLatin1(flags + 4 * g, 4);
        return s;
    };
    struct RoleSetup {
        Role role;
        const char* label;
        const char* flags;  // 40 characters, groups 0 to 9
        const char* forbiddenPrices;
        bool showDisabled;
    };
    static const RoleSetup setups[] = {
        {Role::Manager, "vadītājs", "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT", "", true},
        {Role::Office, "biroja administrators", "TTTTTTTFTFFFTFTFTTTTTTTTTTTTTTTFTTTTFFFF", "|4|",
         true},
        {Role::Service, "servisa inženieris", "TTTFTFFFTTTFTFFFTFFFTFFFTFFFTFFFTFFFFFFF",
         "|4||10||13|", false},
        {Role::Programmer, "programmētājs", "TTTFTFFFTFFFTFFFTFFFTFFFTFFFTTTFTFFFFFFF",
         "|4||10||13|", true},
        {Role::Sales, "pārdevējs", "TFFFTTTTTTTFTFFTTTTFTFFFTTTFTTTFFFFFFFFF", "|4|", true},
    };
    // An empty configured password means a generated one is used.
    const QString password =
        m_userPassword.isEmpty() ? security::generatePassword() : m_userPassword;
    // The demo users share one password, but each gets a salt of its own:
    // equal passwords never show as equal stored hashes.
    db::Statement extra(m_db,
                        "UPDATE O_USERS SET SHOWDISABLED = :SHOWDISABLED, "
                        "AIZLIEGTCENAS = :AIZLIEGTCENAS WHERE GNOS = :GNOS");
    for (const DemoAgent& a : m_agents) {
        // Falls back to the first setup (the manager's) if no setup matches the role.
        const RoleSetup* setup = &setups[0];
        for (const RoleSetup& s : setups)
            if (s.role == a.role) setup = &s;
        // The user row is written by schema::addUser; the extra statement then sets the columns it
        // does not cover, matching the user by its encoded login.
        schema::addUser(m_db, a.login, password, rights(setup->flags), a.isn);
        extra.set("SHOWDISABLED", setup->showDisabled ? "T" : "F")
            .set("AIZLIEGTCENAS", QString::fromLatin1(setup->forbiddenPrices))
            .set("GNOS", security::CodeText(a.login));
        extra.execute();
        // Counted by hand because O_USERS rows are not written through a RowWriter.
        m_loader.rowDone("O_USERS");
        // Maps each login to its role label, e.g. "vadītājs".
        m_users[a.login] = QString::fromUtf8(setup->label);
    }
    m_db.defaultTransaction().commit();
}

void DemoData::Impl::writeKinds() {
    using WT = WorkText;
    struct KindSetup {
        const char* name;
        WT text;
        bool travel, device, software;
        double weight, sheets;
        int minMinutes, maxMinutes;
        const char* mail;  // client, executor, agents, requester
    };
    // The first kind gets key 3, the kind of route sheets.
    static const KindSetup setups[] = {
        {"Izbraukums pie klienta", WT::Visit, true, false, false, 0.16, 1.6, 20, 120, "FTFF"},
        {"Konsultācija pa telefonu", WT::Phone, false, false, false, 0.24, 0.5, 5, 20, "FFFF"},
        {"Attālinātais pieslēgums", WT::Remote, false, false, true, 0.12, 0.9, 10, 60, "FTFT"},
        {"Remonts darbnīcā", WT::Workshop, false, true, false, 0.10, 1.0, 20, 120, "TTFF"},
        {"Iekārtas uzstādīšana", WT::Install, true, true, false, 0.08, 1.8, 45, 180, "TTTF"},
        {"Profilaktiskā apkope", WT::Maintenance, true, true, false, 0.03, 1.0, 30, 90, "FTFF"},
        {"Programmas uzstādīšana", WT::Software, true, false, true, 0.08, 1.5, 30, 120, "TTFT"},
        {"Programmas atjaunināšana", WT::Software, false, false, true, 0.07, 1.0, 15, 60, "FTFF"},
        {"Kases aparāta reģistrācija", WT::Register, true, true, false, 0.04, 1.0, 20, 60, "TTFF"},
        {"Apmācība", WT::Training, true, false, true, 0.04, 1.4, 45, 150, "TTFF"},
        {"Garantijas remonts", WT::Workshop, false, true, false, 0.04, 1.0, 20, 120, "TTFF"},
    };
    RowWriter w(m_loader, "N_VEIDI",
                {"GNOS", "NEED_SEND_MAIL_KLIENTAM", "NEED_SEND_MAIL_IZPILDITAJAM",
                 "NEED_SEND_MAIL_AGENTIEM", "NEED_SEND_MAIL_PIETEICEJAM"},
                true);
    for (const KindSetup& s : setups) {
        DemoKind k;
        k.name = QString::fromUtf8(s.name);
        k.text = s.text;
        k.travel = s.travel;
        k.device = s.device;
        k.software = s.software;
        k.weight = s.weight;
        k.sheets = s.sheets;
        k.minMinutes = s.minMinutes;
        k.maxMinutes = s.maxMinutes;
        // Each mail string holds four T/F characters, read in the order of the comment on the mail
        // field.
        auto flag = [&](int i) { return QString(QChar(s.mail[i])); };
        k.isn = w.set("GNOS", k.name)
                    .set("NEED_SEND_MAIL_KLIENTAM", flag(0))
                    .set("NEED_SEND_MAIL_IZPILDITAJAM", flag(1))
                    .set("NEED_SEND_MAIL_AGENTIEM", flag(2))
                    .set("NEED_SEND_MAIL_PIETEICEJAM", flag(3))
                    .insert();
        // Stores positions in m_kinds, not database ISNs, of the phone, maintenance and remote
        // kinds for later lookups.
        if (s.text == WT::Phone) m_phoneKind = int(m_kinds.size());
        if (s.text == WT::Maintenance) m_maintenanceKind = int(m_kinds.size());
        if (s.text == WT::Remote) m_remoteKind = int(m_kinds.size());
        m_kinds.push_back(k);
    }
}

void DemoData::Impl::writeClassifiers() {
    {
        // Banks need no ISN back, so this writer does not ask for RETURNING.
        RowWriter w(m_loader, "N_BANKA", {"GNOS"});
        for (const QString& b : banks()) w.set("GNOS", b).insert();
    }
    {
        RowWriter w(m_loader, "N_MASINA", {"GNOS"}, true);
        for (const QString& v : vehicles()) {
            const Person driver = person(m_rnd);
            m_vehicles.push_back(
                w.set("GNOS", v + " (" + driver.first.left(1) + ". " + driver.surname + ')').insert());
        }
    }
    {
        RowWriter w(m_loader, "N_KLGRUP", {"GNOS", "ISPARENT"}, true);
        auto add = [&](const QString& name, int parent) {
            return w.set("GNOS", name).set("ISPARENT", parent).insert();
        };
        // Parent groups pass their own ISN as ISPARENT of their children; only the leaf groups are
        // kept in m_clientGroups.
        const int trade = add("Tirdzniecība", 0);
        m_clientGroups.push_back(add("Pārtikas veikali", trade));
        m_clientGroups.push_back(add("Būvmateriālu veikali", trade));
        m_clientGroups.push_back(add("Degvielas uzpildes stacijas", trade));
        const int food = add("Sabiedriskā ēdināšana", 0);
        m_clientGroups.push_back(add("Kafejnīcas", food));
        m_clientGroups.push_back(add("Restorāni", food));
        m_clientGroups.push_back(add("Pakalpojumi", 0));
        m_clientGroups.push_back(add("Ražošana", 0));
        m_clientGroups.push_back(add("Valsts un pašvaldību iestādes", 0));  // index 7
        m_clientGroups.push_back(add("Piegādātāji", 0));                    // index 8
    }
    {
        RowWriter w(m_loader, "N_PRGRUP", {"GNOS", "ISPARENT"}, true);
        auto add = [&](const QString& name, int parent) {
            return w.set("GNOS", name).set("ISPARENT", parent).insert();
        };
        // Indexed by GoodsKind.
        const int cash = add("Kases sistēmas", 0);
        m_goodsGroups.push_back(add("Kases aparāti un printeri", cash));
        const int it = add("Datortehnika", 0);
        m_goodsGroups.push_back(add("Printeri un kopētāji", it));
        m_goodsGroups.push_back(add("Datori un monitori", it));
        m_goodsGroups.push_back(add("Programmatūra", 0));
        m_goodsGroups.push_back(add("Rezerves daļas", 0));
        m_goodsGroups.push_back(add("Patēriņa materiāli", 0));
        m_goodsGroups.push_back(add("Pakalpojumi", 0));
    }
    // The three lists fill N_PAPILDGRUP1, N_PAPILDGRUP2 and N_PAPILDGRUP3 respectively.
    const QStringList groups[3] = {{"Standarta prece", "Jaunums", "Izpārdošana"},
                                   {"Eiropas Savienība", "Āzija", "Vietējais ražojums"},
                                   {"A grupa", "B grupa", "C grupa"}};
    for (int i = 0; i < 3; ++i) {
        RowWriter w(m_loader, QString("N_PAPILDGRUP%1").arg(i + 1), {"GNOS"});
        for (const QString& g : groups[i]) w.set("GNOS", g).insert();
    }
}

// ---------------------------------------------------------------------------
// Calendar of days, projects

void DemoData::Impl::writeCalendar() {
    // One row per day from 1995 (the first year of the locking window) to
    // the end of this year; days before the previous month are locked.
    RowWriter w(m_loader, "O_DIENAS_DX", {"DATUMS", "FLAG"});
    // lockedBefore is the first day of the previous month; each earlier day gets FLAG "T".
    const QDate lockedBefore = QDate(m_today.year(), m_today.month(), 1).addMonths(-1);
    // The loop runs to the last day of the current year, one row per day.
    for (QDate d(1995, 1, 1); d <= QDate(m_today.year(), 12, 31); d = d.addDays(1))
        w.set("DATUMS", d).set("FLAG", d < lockedBefore ? "T" : "F").insert();
}

void DemoData::Impl::planProjects() {
    // One list per tracked day, holding the indexes of the projects that start on that day.
    m_projectsOn.assign(std::size_t(m_days + m_horizon), {});
    for (int p = 0; p < m_projectCount; ++p) {
        DemoProject pr;
        // Projects start only within the history, never in the horizon, and last 30 to 180 days.
        const int day = m_rnd.uniform(0, m_days - 1);
        pr.start = dateOf(day);
        pr.end = pr.start.addDays(m_rnd.uniform(30, 180));
        pr.client = pickClient(true);
        pr.requester = pickAgent({Role::Sales, Role::Office}, day);
        pr.executor = pickAgent({Role::Service, Role::Programmer}, day);
        pr.name = projectName(m_rnd, m_clients[pr.client].stem);
        // A project whose end is today or later is unfinished; otherwise it is finished with
        // chance 0.9 and rejected in the other cases.
        pr.status = pr.end >= m_today ? "Nav pabeigts" : m_rnd.chance(0.9) ? "Pabeigts" : "Noraidīts";
        // The index pushed here is the project's position in m_projects, taken before the push.
        m_projectsOn[std::size_t(day)].push_back(int(m_projects.size()));
        m_projects.push_back(pr);
    }
}

}  // namespace dx::tools
