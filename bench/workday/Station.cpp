// One workstation of the working day: the service data module, the sales
// data module and the logic the windows call, on a connection of its own.
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>
#include <functional>

#include "bench/workday/Workday.h"
#include "core/Presence.h"
#include "core/TData.h"
#include "data/ConflictCheck.h"
#include "data/Dataset.h"
#include "data/ListQuery.h"
#include "data/RecordWrite.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "reports/logic/HoursReports.h"
#include "sales/TRealizPietData.h"
#include "sales/logic/GoodsLines.h"
#include "sales/logic/SalesFilters.h"
#include "sales/logic/SalesSave.h"
#include "search/logic/Search.h"
#include "service/SheetData.h"
#include "service/SheetPeriods.h"
#include "service/TServisaPietDati.h"
#include "service/logic/RequestEditing.h"
#include "service/logic/RequestFilter.h"
#include "service/logic/SheetFilter.h"
#include "service/logic/SheetSave.h"
#include "service/logic/SheetTimes.h"
#include "util/Clock.h"
#include "util/Optional.h"

namespace dx::workday {

namespace {

// Keys the station picks from: read once at its start.
struct Keys {
    // Each vector holds ISN keys that ReadStationKeys reads once. Agents are capped at 40, clients
    // at 300 and goods at 200, while kinds and departments are uncapped. clientNames comes from
    // the same filter and order as clients.
    std::vector<int> agents, clients, kinds, departments, goods;
    QStringList clientNames;
};

// Takes the first column of every row as an int, in the query's order. With no rows the vector is
// empty. It does not commit; ReadStationKeys commits once after all the reads.
std::vector<int> ReadKeys(db::Database& db, const QString& sql) {
    std::vector<int> keys;
    db::Statement st(db, sql);
    st.execute();
    while (st.next()) keys.push_back(st.value(0).toInt());
    return keys;
}

Keys ReadStationKeys(db::Database& db) {
    Keys k;
    // Only agents whose ISNODALA is set are taken, so any agent picked later has a department.
    k.agents =
        ReadKeys(db, "SELECT FIRST 40 ISN FROM N_AGENTS WHERE ISNODALA IS NOT NULL ORDER BY ISN");
    k.clients = ReadKeys(db, "SELECT FIRST 300 ISN FROM N_KLIENT WHERE ISN > 1 ORDER BY ISN");
    k.kinds = ReadKeys(db, "SELECT ISN FROM N_VEIDI WHERE ISN > 2 ORDER BY ISN");
    k.departments = ReadKeys(db, "SELECT ISN FROM N_DEPART ORDER BY ISN");
    k.goods = ReadKeys(db, "SELECT FIRST 200 ISN FROM N_KLPREC ORDER BY ISN");
    db::Statement names(db, "SELECT FIRST 300 GNOS FROM N_KLIENT WHERE ISN > 1 ORDER BY ISN");
    names.execute();
    while (names.next()) k.clientNames << names.value(0).toString();
    // Ends the transaction the key reads ran in, so the station's day does not begin inside it.
    db.defaultTransaction().commit();
    return k;
}

// The words typed into the search box over the day.
const QStringList kSearchWords = {"kase", "printeris", "nedarbojas", "remonts", "SIA", "123"};

// Holds one workstation: its own connection in m_app, the service and sales data modules on it,
// the keys and the output file. The constructor must finish before Run, and every action goes
// through act so that it leaves one sample line.
class Station {
public:
    explicit Station(const StationSetup& setup)
        : m_setup(setup), m_random(setup.seed * 7919u + quint32(setup.station)), m_out(&m_file) {
        m_file.setFileName(setup.outFile);
        // Truncate starts each run with an empty file. A failure throws, and RunStation turns that
        // into the .failed file.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            throw std::runtime_error("cannot write " + setup.outFile.toStdString());
        // The connection must be attached before anything calls db(), because the data modules and
        // key reads below all use it.
        m_app.UseDatabase(db::Database::attach(setup.database));
        m_service = std::make_unique<service::TServisaPietDati>(db());
        m_sales = std::make_unique<sales::TRealizPietData>(db());
        m_keys = ReadStationKeys(db());
        // any() indexes these vectors directly, so each one must be non-empty. Goods may be empty;
        // SalesRequest then only skips its lines.
        if (m_keys.agents.empty() || m_keys.clients.empty() || m_keys.kinds.empty() ||
            m_keys.departments.empty())
            throw std::runtime_error("the database has no agents, clients, kinds or departments");
        // Spreads stations over agents by station number. With 40 agents, stations 1 and 41 both
        // get the agent at index 1.
        m_agent = m_keys.agents[size_t(setup.station) % m_keys.agents.size()];
        m_service->N_KLIENT.open();
        m_sales->OpenLookups();
    }

    void Run() {
        // Every station sleeps until the shared start moment, so the stations begin together. If
        // the moment has already passed, the station starts at once.
        const qint64 wait = m_setup.startAtMs - QDateTime::currentMSecsSinceEpoch();
        if (wait > 0) QThread::msleep(quint64(wait));
        QElapsedTimer day;
        day.start();
        qint64 lastRelease = 0;
        // Every desk starts with the service window's list.
        act(Action::FirstScreen, [&] { FirstScreen(); });
        // The first screen counts as an action. With maxActions 5, it is followed by four picked
        // actions.
        int done = 1;
        // The time check comes before the pause and the action, so the day can run past seconds by
        // up to one pause and one action.
        while (day.elapsed() < qint64(m_setup.seconds) * 1000 &&
               (m_setup.maxActions <= 0 || done < m_setup.maxActions)) {
            pause(m_setup.paceMs);
            // The main window ends an idle write transaction every half minute.
            if (day.elapsed() - lastRelease >= 30000) {
                m_app.ReleaseIdleTransaction();
                lastRelease = day.elapsed();
            }
            runOne(pick());
            ++done;
        }
        // Pushes the buffered samples to the file before Run returns.
        m_out.flush();
    }

private:
    db::Database& db() { return m_app.Database(); }
    data::Dataset& requests() { return m_service->O_SERVIS_PIET; }
    // Picks a uniform element of keys; keys must not be empty.
    int any(const std::vector<int>& keys) { return keys[m_random.bounded(int(keys.size()))]; }

    // Sleeps a uniform time between meanMs/2 and meanMs/2+meanMs, with mean meanMs. For example,
    // 1000 gives 500 to 1500 ms.
    void pause(int meanMs) {
        if (meanMs <= 0) return;
        QThread::msleep(quint64(meanMs / 2 + int(m_random.bounded(meanMs + 1))));
    }

    // The day's mix: how often each action comes, out of 100.
    Action pick() {
        static const std::pair<Action, int> kMix[] = {
            {Action::FirstScreen, 8},  {Action::Page, 10},      {Action::OpenRecord, 16},
            {Action::Save, 16},        {Action::NewRequest, 7}, {Action::Sheet, 9},
            {Action::Presence, 6},     {Action::Search, 8},     {Action::ClientLookup, 12},
            {Action::SalesRequest, 5}, {Action::HoursReport, 3}};
        // Walks the cumulative weights. With roll 20: 20−8 = 12, 12−10 = 2, and 2 < 16 picks
        // OpenRecord. The weights sum to exactly 100.
        int roll = int(m_random.bounded(100));
        for (const auto& [action, weight] : kMix) {
            if (roll < weight) return action;
            roll -= weight;
        }
        // Reached only if the weights sum to less than 100.
        return Action::OpenRecord;
    }

    void runOne(Action action) {
        switch (action) {
            case Action::FirstScreen:
                act(action, [&] { FirstScreen(); });
                break;
            case Action::Page:
                act(action, [&] { Page(); });
                break;
            case Action::OpenRecord:
                act(action, [&] { OpenRecord(); });
                break;
            // Save is not wrapped in act here because it times only its own steps: the row choice
            // and the typing pause stay outside the sample.
            case Action::Save:
                Save();
                break;
            case Action::NewRequest:
                act(action, [&] { NewRequest(); });
                break;
            case Action::Sheet:
                act(action, [&] { Sheet(); });
                break;
            case Action::Presence:
                act(action, [&] { Presence(); });
                break;
            case Action::Search:
                act(action, [&] { Search(); });
                break;
            case Action::ClientLookup:
                act(action, [&] { ClientLookup(); });
                break;
            case Action::SalesRequest:
                act(action, [&] { SalesRequest(); });
                break;
            case Action::HoursReport:
                act(action, [&] { HoursReport(); });
                break;
        }
    }

    // Times `work` and writes its sample; an exception is what the user
    // would have been shown.
    void act(Action action, const std::function<void()>& work) {
        QElapsedTimer t;
        t.start();
        Outcome outcome = Outcome::Ok;
        QString message;
        try {
            work();
        } catch (const data::DataError& e) {
            message = e.message();
            // Only the exact changed-by-others message counts as a Conflict; every other DataError
            // counts as an Error.
            outcome = message == data::kChangedByOthers ? Outcome::Conflict : Outcome::Error;
        } catch (const db::DbError& e) {
            // Prefixed the way the window presents a database fault.
            message = "Sistēmas kļūda: " + e.message();
            outcome = Outcome::Error;
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
            outcome = Outcome::Error;
        }
        // Nanoseconds become fractional milliseconds, written with three decimals.
        sample(action, t.nsecsElapsed() / 1e6, outcome, message);
        // A failed write leaves its record in edit or insert with the typed values. Cancelling
        // here keeps the next action from starting on a dataset still in edit.
        if (outcome != Outcome::Ok) leaveEditing();
    }

    void sample(Action action, double ms, Outcome outcome, const QString& message) {
        // Indexed by Outcome's order: Ok, Conflict, Error.
        const char* kOutcome[] = {"ok", "conflict", "error"};
        // A line has the form "A", action index, ms, outcome and message, separated by tabs.
        // Newlines in the message are replaced so that each sample stays on one line.
        m_out << "A\t" << int(action) << '\t' << QString::number(ms, 'f', 3) << '\t'
              << kOutcome[int(outcome)] << '\t' << QString(message).replace('\n', ' ') << '\n';
    }

    void leaveEditing() {
        // Each dataset is cancelled in its own try, so a failing cancel does not stop the others.
        for (data::Dataset* d : {&requests(), &m_service->O_SERVIS_IZP, &m_sales->O_REALIZ_PIET}) {
            try {
                if (d->isEditing()) d->cancel();
            } catch (const std::exception&) {
            }
        }
    }

    // --- the list --------------------------------------------------------
    void FirstScreen() {
        data::ListQuery query(service::kPietListSql, service::RequestOrders());
        query.setFilter(service::BuildRequestFilter(service::DefaultRequestFilter(m_setup.today)));
        data::Dataset& p = requests();
        // The list is closed before the query is applied so that the new filter and order take
        // effect on open.
        p.close();
        query.applyTo(p);
        p.open();
        // Reading the first row's first value brings the first rows into the timed work.
        if (p.rowCount() > 0) p.value(0, 0);
    }

    void ensureList() {
        // Actions that need the list open it first, so their sample includes the opening when the
        // list was closed.
        if (!requests().isOpen()) FirstScreen();
    }

    void Page() {
        ensureList();
        // When no more rows come, the list starts over from the first screen.
        if (requests().fetchMore() == 0) FirstScreen();
    }

    void OpenRecord() {
        ensureList();
        data::Dataset& p = requests();
        if (p.rowCount() == 0) return;
        // A uniform row among the rows fetched so far, read again. Reading PIEZIMES brings its
        // text into the sample.
        p.setCurrentRow(int(m_random.bounded(p.rowCount())));
        p.refreshRecord();
        p.value("PIEZIMES");
    }

    // --- saving an edited request -----------------------------------------
    // A user's edit: the row read again at "edit", a text added to the
    // description while the user types, then the window's save. The text
    // names the station and the save, so the end checks find every
    // acknowledged save in the row.
    void Save() {
        ensureList();
        data::Dataset& p = requests();
        // When hot requests exist, one save in four (bounded(4) == 0) goes to a hot request shared
        // with the other stations.
        const bool hot = !m_setup.hotRequests.empty() && m_random.bounded(4) == 0;
        if (hot) {
            const int isn = m_setup.hotRequests[m_random.bounded(int(m_setup.hotRequests.size()))];
            // If the hot request is not in the fetched list, the save is skipped with no sample.
            if (!p.locate("ISN", isn)) return;
        } else if (p.rowCount() > 0) {
            // Normal saves pick among at most the first 200 fetched rows.
            p.setCurrentRow(int(m_random.bounded(qMin(p.rowCount(), 200))));
        } else {
            return;
        }
        bool began = false;
        // The first edit is untimed. If it is refused, the edit is repeated inside act so that the
        // refusal is recorded as this Save's outcome.
        try {
            p.edit();
            began = true;
        } catch (const std::exception&) {
        }
        if (!began) {
            // The edit's own refusal (the row read again) is the save's.
            act(Action::Save, [&] { p.edit(); });
            return;
        }
        // m_saves is incremented before use, so station 3's first token is "[s3-1]". The token is
        // unique per station and save.
        const QString token = QString("[s%1-%2]").arg(m_setup.station).arg(++m_saves);
        // The typing pause falls between the edit and the timed save, so it is not in the sample.
        pause(m_setup.paceMs / 2);  // typing
        // The ISN is read before the save so the EDIT line can name the row.
        const int isn = p.value("ISN").toInt();
        bool saved = false;
        act(Action::Save, [&] {
            p.setValue("PIEZIMES", p.value("PIEZIMES").toString() + " " + token);
            const service::RequestSaveResult check = checkRequest(p);
            if (!check.check.ok()) throw data::DataError(check.check.message);
            p.setValue("NUMURS", check.number);
            data::WriteRecord(p);
            saved = true;
        });
        // EDIT is written only after WriteRecord returned, that is, for acknowledged saves only.
        if (saved) m_out << "EDIT\t" << isn << '\t' << token << '\n';
    }

    // Returns the check and the number. Callers throw on a failed check and store the number in
    // NUMURS before writing.
    service::RequestSaveResult checkRequest(data::Dataset& p) {
        const service::RequestValues v = service::ReadRequestValues(p);
        service::RequestSaveOptions options;
        options.contractDateConfirmed = true;  // the user answers the contract question Yes
        return service::CheckRequestSave(db(), v, options);
    }

    // --- a new service request --------------------------------------------
    void NewRequest() {
        ensureList();
        data::Dataset& p = requests();
        service::ServiceDefaults defaults;
        defaults.requester = m_agent;
        const service::NewRequestValues v = service::NewRequest(db(), defaults);
        p.append();
        service::FillNewRequest(p, v);
        // What the user picks and types.
        p.setValue("ISNODALA", any(m_keys.departments));
        p.setValue("ISKLIENT", any(m_keys.clients));
        p.setValue("ISIZPILDITAJS", any(m_keys.agents));
        p.setValue("KONS_VEIDS", any(m_keys.kinds));
        p.setValue("PERSONA", "Anna Bērziņa");
        p.setValue("PIEZIMES", QString("Nedarbojas kase (darbavieta %1)").arg(m_setup.station));
        const service::RequestSaveResult check = checkRequest(p);
        if (!check.check.ok()) throw data::DataError(check.check.message);
        p.setValue("NUMURS", check.number);
        // WriteNumbered reports failure as text rather than throwing. A non-empty text becomes a
        // DataError so that act records an Error.
        const QString error = data::WriteNumbered(p, true, service::ServiceRequestNumbers(), {});
        if (!error.isEmpty()) throw data::DataError(error);
        // ISN and NUMURS are read after the write, so the line shows the stored values.
        m_out << "REQ\t" << p.value("ISN").toInt() << '\t' << p.value("NUMURS").toString().trimmed()
              << '\n';
    }

    // --- an execution sheet with four periods -----------------------------
    void Sheet() {
        ensureList();
        data::Dataset& p = requests();
        if (p.rowCount() == 0) return;
        // Picks among at most the first 100 fetched rows, and keeps the request's ISN for the
        // parent link.
        p.setCurrentRow(int(m_random.bounded(qMin(p.rowCount(), 100))));
        const int request = p.value("ISN").toInt();
        data::Dataset& s = m_service->O_SERVIS_IZP;
        // The sheet list is opened once, filtered to this station's agent, and then stays open for
        // later sheets.
        if (!s.isOpen()) {
            service::SheetFilter filter = service::DefaultSheetFilter(m_setup.today);
            filter.agent = m_agent;
            data::ListQuery query = service::SheetListQuery();
            query.setFilter(service::BuildSheetFilter(filter));
            service::RefreshSheetList(s, query);
        }
        service::ServiceDefaults defaults;
        defaults.sheetAgent = m_agent;
        const service::NewSheetValues values =
            service::NewSheet(db(), defaults, service::SheetKindMemory{});
        s.append();
        service::FillNewSheet(s, values);
        s.setValue("ISPARENT", request);
        s.setValue("ISPARENT_FLAG", QStringLiteral("SP"));
        s.setValue("ISKLIENT", p.value("ISKLIENT"));
        s.setValue("ISAGENTS", m_agent);
        s.setValue("DATU_VEIDS", any(m_keys.kinds));
        s.setValue("ISNODALA", any(m_keys.departments));
        s.setValue("NAV_IZPILD", 0);
        s.setValue("KM", 12);
        s.setValue("PIEZIMES",
                   QString("Nomainīts barošanas bloks (darbavieta %1)").arg(m_setup.station));
        // Four periods: normal time, travel, overtime and overtime travel.
        const int hour = 8 + int(m_random.bounded(8));
        const QString starts[4] = {QString("%1:00").arg(hour, 2, 10, QChar('0')),
                                   QString("%1:10").arg(hour + 1, 2, 10, QChar('0')),
                                   QString("%1:20").arg(hour + 2, 2, 10, QChar('0')),
                                   QString("%1:30").arg(hour + 3, 2, 10, QChar('0'))};
        const QString ends[4] = {QString("%1:00").arg(hour + 1, 2, 10, QChar('0')),
                                 QString("%1:40").arg(hour + 1, 2, 10, QChar('0')),
                                 QString("%1:50").arg(hour + 2, 2, 10, QChar('0')),
                                 QString("%1:55").arg(hour + 3, 2, 10, QChar('0'))};
        service::SheetTimes times;
        // starts and ends are indexed by int(period), so the periods' values must be 0 to 3.
        for (service::Period period : service::kPeriods) {
            const int i = int(period);
            s.setValue(service::SheetPeriods::StartField(period), starts[i]);
            s.setValue(service::SheetPeriods::EndField(period), ends[i]);
            times[period] = {starts[i], ends[i], service::PeriodDuration(starts[i], ends[i])};
        }
        const service::SheetSaveCheck check =
            service::CheckSheetSave(db(), service::ReadSheetValues(s, times, QString()), false);
        if (!check.check.ok()) throw data::DataError(check.check.message);
        // MoveRequestOn runs as the alongside work in the same transaction, before the post. The
        // request's status and the sheet are committed together or not at all.
        data::WriteRecord(s, [&] {
            service::MoveRequestOn(db(), s.value("ISPARENT_FLAG").toString(),
                                   s.value("ISPARENT").toInt(), s.value("NAV_IZPILD").toInt());
        });
        m_out << "SHEET\t" << s.value("ISN").toInt() << '\n';
        // The request list shows the request's new status.
        if (p.value("ISN").toInt() == request) p.refreshRecord();
    }

    // --- the rest of the day ----------------------------------------------
    void Presence() {
        // m_marks is incremented first. Odd counts give "N1130" and even counts give "UzVietas",
        // so marks alternate, starting with "N1130".
        const QString command =
            (++m_marks % 2) ? QStringLiteral("N1130") : QStringLiteral("UzVietas");
        const core::presence::Outcome outcome = core::presence::Run(db(), m_agent, command);
        // MARK is written only when the mark was recorded.
        if (outcome.kind == core::presence::Outcome::Recorded) m_out << "MARK\t" << m_agent << '\n';
    }

    void Search() {
        const QString word = kSearchWords[m_random.bounded(int(kSearchWords.size()))];
        const std::vector<search::RecordKind> kinds(std::begin(search::kRecordKinds),
                                                    std::end(search::kRecordKinds));
        // Each search runs over every record kind.
        search::RunSearch(db(), search::ParseSearchText(word), kinds);
    }

    void ClientLookup() {
        const QString name =
            m_keys.clientNames.value(int(m_random.bounded(m_keys.clientNames.size())));
        // Looks up a client by the first four characters of a known client name.
        service::SearchClient(db(), name.left(4));
    }

    void SalesRequest() {
        data::Dataset& r = m_sales->O_REALIZ_PIET;
        if (!r.isOpen()) {
            // The sales list is opened once and then stays open.
            data::ListQuery query =
                sales::SalesRequestList(sales::DefaultSalesRequestFilter(m_setup.today), QString());
            query.applyTo(r);
            r.open();
        }
        const QString number = sales::NextSalesNumber(db(), sales::SalesRequestNumbers());
        const QDate today = util::Clock::today();
        const QTime now = util::Clock::time();
        r.append();
        r.setValue("ISPIETEICEJS", m_agent);
        r.setValue("ISIZPILDITAJS", any(m_keys.agents));
        r.setValue("DATUMS", today);
        r.setValue("LAIKS", now.toString("hh:mm:ss"));
        r.setValue("ISKLIENT", any(m_keys.clients));
        r.setValue("ISNODALA", any(m_keys.departments));
        r.setValue("PLAN_DAT", today.addDays(1));
        r.setValue("PLAN_LAIKS", now.toString("hh:mm"));
        r.setValue("TELEFONS", "67000000");
        r.setValue("PIEZIMES", QString("Kases aparāts (darbavieta %1)").arg(m_setup.station));
        // An empty number leaves NUMURS unset; the check's number is stored in either case.
        if (!number.isEmpty()) r.setValue("NUMURS", number);
        const sales::SalesRequestValues v = sales::ReadSalesRequestValues(r);
        const sales::SalesRequestSaveResult check = sales::CheckSalesRequestSave(db(), v);
        if (!check.check.ok()) throw data::DataError(check.check.message);
        r.setValue("NUMURS", check.number);
        const QString error = data::WriteNumbered(r, true, sales::SalesRequestNumbers(), {});
        if (!error.isEmpty()) throw data::DataError(error);
        const int isn = r.value("ISN").toInt();
        m_out << "SALES\t" << isn << '\t' << r.value("NUMURS").toString().trimmed() << '\n';
        // The goods lines, each from the line dialog, in one commit.
        int lines = 0;
        // The three lines go through one commit, at prices 10.5, 11.5 and 12.5 and quantities 1, 2
        // and 3. lines counts only those AddGoodsLine accepted.
        if (!m_keys.goods.empty())
            data::WriteAndCommit(db(), [&] {
                for (int i = 0; i < 3; ++i) {
                    sales::DialogLine line;
                    line.goods = any(m_keys.goods);
                    line.text = QString("Prece %1").arg(i + 1);
                    line.price = 10.5 + i;
                    line.quantity = 1 + i;
                    if (sales::AddGoodsLine(db(), sales::LineOwner::Request, isn, line)) ++lines;
                }
            });
        // If the line commit throws, the request is already saved and SALES written, but LINES is
        // not written.
        m_out << "LINES\t" << isn << '\t' << lines << '\n';
    }

    void HoursReport() {
        reports::HoursInput in;
        // The whole month of today: for a day in a leap February, the 1st to the 29th.
        in.from = QDate(m_setup.today.year(), m_setup.today.month(), 1);
        in.to = in.from.addMonths(1).addDays(-1);
        reports::ReadHoursSummary(db(), in);
    }

    StationSetup m_setup;
    QRandomGenerator m_random;
    QFile m_file;
    QTextStream m_out;
    core::TData m_app;
    // Declared after m_app, so both data modules are destroyed before the connection they use.
    std::unique_ptr<service::TServisaPietDati> m_service;
    std::unique_ptr<sales::TRealizPietData> m_sales;
    Keys m_keys;
    int m_agent = 0;
    // These counters feed the save tokens and the presence alternation.
    int m_saves = 0;
    int m_marks = 0;
};

}  // namespace

int RunStation(const StationSetup& setup) {
    // The working day's date, at a time of day before the presence marks'
    // return time, fixed for the whole run.
    util::Clock::set(QDateTime(setup.today, QTime(10, 0)));
    // Any DbError or std::exception from construction or the day goes to outFile plus ".failed",
    // and the function returns 1. DbError is caught first so that its message() is used.
    try {
        Station station(setup);
        station.Run();
        return 0;
    } catch (const db::DbError& e) {
        QFile failed(setup.outFile + ".failed");
        if (failed.open(QIODevice::WriteOnly)) failed.write(e.message().toUtf8());
        return 1;
    } catch (const std::exception& e) {
        QFile failed(setup.outFile + ".failed");
        if (failed.open(QIODevice::WriteOnly)) failed.write(e.what());
        return 1;
    }
}

int StationMain(int argc, char** argv) {
    // The application object exists for the station's whole run. The setup is read from the
    // process environment.
    QCoreApplication app(argc, argv);
    return RunStation(TakeStationSetup(QProcessEnvironment::systemEnvironment()));
}

}  // namespace dx::workday
