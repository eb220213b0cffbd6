// The day's driver: the stations as programs of their own, the server's
// monitoring tables sampled meanwhile, and the end checks.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <memory>

#include "bench/workday/Workday.h"
#include "data/Dataset.h"
#include "data/ListQuery.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "service/TServisaPietDati.h"
#include "service/logic/RequestFilter.h"

namespace dx::workday {

// The names are indexed by the enum's value, so their order must follow the Action enum and
// `action` must be below kActionCount. They label ActionTable's rows and the error lines of the
// report.
QString ActionName(Action action) {
    static const char* const kNames[kActionCount] = {
        "list, first screen",     "list, next page",      "open a record",
        "save an edited request", "register a request",   "execution sheet, 4 periods",
        "presence mark",          "search box",           "client lookup",
        "sales request, 3 lines", "hours report, a month"};
    return QString::fromLatin1(kNames[int(action)]);
}

namespace {

// Every station setting travels as an environment variable with this prefix, so the STATION key
// becomes DX_WORKDAY_STATION, the variable that turns a started copy into a station.
const QString kPrefix = QStringLiteral("DX_WORKDAY_");

// An unset variable answers an empty string, which the numeric conversions in TakeStationSetup
// read as 0.
QString Env(const QProcessEnvironment& env, const char* name) {
    return env.value(kPrefix + QLatin1String(name));
}

}  // namespace

// The inverse of TakeStationSetup; both must use the same keys. Lists are joined with commas, so
// hot requests {12, 15} travel as "12,15", and the date travels in ISO form.
void PutStationSetup(const StationSetup& s, QProcessEnvironment& env) {
    env.insert(kPrefix + "LOCATION", s.database.location);
    env.insert(kPrefix + "USER", s.database.user);
    env.insert(kPrefix + "PASSWORD", s.database.password);
    env.insert(kPrefix + "STATION", QString::number(s.station));
    env.insert(kPrefix + "SECONDS", QString::number(s.seconds));
    env.insert(kPrefix + "ACTIONS", QString::number(s.maxActions));
    env.insert(kPrefix + "PACE", QString::number(s.paceMs));
    env.insert(kPrefix + "TODAY", s.today.toString(Qt::ISODate));
    QStringList hot;
    for (int isn : s.hotRequests) hot << QString::number(isn);
    env.insert(kPrefix + "HOT", hot.join(','));
    env.insert(kPrefix + "OUT", s.outFile);
    env.insert(kPrefix + "START", QString::number(s.startAtMs));
    env.insert(kPrefix + "SEED", QString::number(s.seed));
}

// Rebuilds the setup written by PutStationSetup. An empty HOT value gives no hot requests, because
// SkipEmptyParts drops the single empty part. A missing or malformed date gives a null QDate.
StationSetup TakeStationSetup(const QProcessEnvironment& env) {
    StationSetup s;
    s.database.location = Env(env, "LOCATION");
    s.database.user = Env(env, "USER");
    s.database.password = Env(env, "PASSWORD");
    s.station = Env(env, "STATION").toInt();
    s.seconds = Env(env, "SECONDS").toInt();
    s.maxActions = Env(env, "ACTIONS").toInt();
    s.paceMs = Env(env, "PACE").toInt();
    s.today = QDate::fromString(Env(env, "TODAY"), Qt::ISODate);
    for (const QString& isn : Env(env, "HOT").split(',', Qt::SkipEmptyParts))
        s.hotRequests.push_back(isn.toInt());
    s.outFile = Env(env, "OUT");
    s.startAtMs = Env(env, "START").toLongLong();
    s.seed = Env(env, "SEED").toUInt();
    return s;
}

namespace {

// Runs one statement in the database's default transaction; the caller commits.
qint64 Scalar(db::Database& db, const QString& sql) {
    db::Statement st(db, sql);
    return st.scalar().toLongLong();
}

// The largest keys before the day: what the day adds lies above them.
struct Before {
    qint64 requests = 0, salesRequests = 0, sheets = 0;
};

// COALESCE makes an empty table read 0, so that all its rows count as added by the day. The commit
// ends this read before the stations begin.
Before ReadBefore(db::Database& db) {
    Before b;
    b.requests = Scalar(db, "SELECT COALESCE(MAX(ISN), 0) FROM O_SERVIS_PIET");
    b.salesRequests = Scalar(db, "SELECT COALESCE(MAX(ISN), 0) FROM O_REALIZ_PIET");
    b.sheets = Scalar(db, "SELECT COALESCE(MAX(ISN), 0) FROM O_SERVIS_IZP");
    db.defaultTransaction().commit();
    return b;
}

// The first requests of the list every desk opens: the records several
// desks edit at once.
std::vector<int> HotRequests(db::Database& db, const QDate& today, int count) {
    // A count of zero or less answers an empty list without querying. Otherwise the same list
    // query and default filter as a desk's opening screen give the ISNs of the first `count` rows
    // in list order, fewer when the list is shorter.
    std::vector<int> hot;
    if (count <= 0) return hot;
    service::TServisaPietDati module(db);
    data::ListQuery query(service::kPietListSql, service::RequestOrders());
    query.setFilter(service::BuildRequestFilter(service::DefaultRequestFilter(today)));
    query.applyTo(module.O_SERVIS_PIET);
    module.O_SERVIS_PIET.open();
    for (int row = 0; row < module.O_SERVIS_PIET.rowCount() && int(hot.size()) < count; ++row)
        hot.push_back(module.O_SERVIS_PIET.value(row, "ISN").toInt());
    module.O_SERVIS_PIET.close();
    db.defaultTransaction().commit();
    return hot;
}

// One reading of the monitoring tables, in a transaction of its own (each
// transaction sees the tables as they were at its first look).
struct MonSample {
    // snapshotGap is the next transaction number minus the oldest snapshot, so 5000 and 4200 give
    // 800. The record counters are cumulative, so RunDay reports the difference between the day's
    // first and last samples.
    qint64 snapshotGap = 0, conflicts = 0, waits = 0, backouts = 0, garbage = 0;
    int transactions = 0, attachments = 0;
};

// Each sample uses its own read-only transaction, committed at once, so the next sample sees fresh
// figures. The join on MON$STAT_ID picks the database-wide record statistics. No row leaves every
// field at 0, and `garbage` adds purges and expunges together.
MonSample Sample(db::Database& db) {
    db::Transaction look(db, db::Transaction::Kind::ReadOnly);
    db::Statement st(
        db, look,
        "SELECT D.MON$NEXT_TRANSACTION - D.MON$OLDEST_SNAPSHOT, "
        "(SELECT COUNT(*) FROM MON$TRANSACTIONS), "
        "(SELECT COUNT(*) FROM MON$ATTACHMENTS), "
        "R.MON$RECORD_CONFLICTS, R.MON$RECORD_WAITS, R.MON$RECORD_BACKOUTS, "
        "R.MON$RECORD_PURGES + R.MON$RECORD_EXPUNGES "
        "FROM MON$DATABASE D JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = D.MON$STAT_ID");
    st.execute();
    MonSample s;
    if (st.next()) {
        s.snapshotGap = st.value(0).toLongLong();
        s.transactions = st.value(1).toInt();
        s.attachments = st.value(2).toInt();
        s.conflicts = st.value(3).toLongLong();
        s.waits = st.value(4).toLongLong();
        s.backouts = st.value(5).toLongLong();
        s.garbage = st.value(6).toLongLong();
    }
    st.close();
    look.commit();
    return s;
}

// Nearest-rank percentile on an already sorted copy: rank = ceil(p% × size), clamped to 1..size.
// For 10 values p95 gives rank 10, the largest; for 3 values p50 gives ceil(1.5) = 2, the middle
// one. Empty input answers 0.
double Percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t rank = size_t(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// What the stations wrote.
struct Acknowledged {
    QMap<int, QStringList> edits;      // request -> the texts its acknowledged saves added
    QMap<int, QString> requests;       // new request -> its number
    QMap<int, QString> salesRequests;  // new sales request -> its number
    QMap<int, int> salesLines;         // new sales request -> its lines
    // The sheet keys acknowledged. Presence marks carry no key, so they are only counted.
    QSet<int> sheets;
    int marks = 0;
    // Every acknowledged write except LINES, which only completes a SALES entry.
    int count = 0;
};

// Each token of an acknowledged edit must occur exactly once in PIEZIMES: either followed by a
// space, or at the very end of the text. For "a1 b2", "a1" counts 1 + 0 and "b2" counts 0 + 1. A
// row that is gone reads as empty text, so each of its tokens counts 0.
void CheckEnd(db::Database& db, const Before& before, const Acknowledged& ack,
              QStringList& faults) {
    // Every acknowledged edit is in its row, once: a save that another
    // desk's save overwrote unrefused would be missing.
    for (auto it = ack.edits.begin(); it != ack.edits.end(); ++it) {
        db::Statement st(db, "SELECT PIEZIMES FROM O_SERVIS_PIET WHERE ISN = :ISN");
        st.set("ISN", it.key());
        st.execute();
        const QString text = st.next() ? st.value(0).toString() : QString();
        st.close();
        for (const QString& token : it.value()) {
            const int found = text.count(token + " ") + (text.endsWith(token) ? 1 : 0);
            if (found != 1)
                faults << QString("request %1: the acknowledged save %2 is there %3 times")
                              .arg(it.key())
                              .arg(token)
                              .arg(found);
        }
    }
    // New rows: exactly the acknowledged ones, each with its number, and no
    // number another row of the table holds.
    struct Numbered {
        const char* table;
        qint64 after;
        const QMap<int, QString>* rows;
    };
    // The same three checks for new requests and new sales requests: rows above the key read
    // before the day, compared both ways with the acknowledged ones, then searched for repeated
    // numbers.
    for (const Numbered& n :
         {Numbered{"O_SERVIS_PIET", before.requests, &ack.requests},
          Numbered{"O_REALIZ_PIET", before.salesRequests, &ack.salesRequests}}) {
        // Stored numbers are trimmed, as the repeated-number query below trims them, before being
        // compared with the acknowledged numbers.
        QMap<int, QString> stored;
        db::Statement st(
            db, QString("SELECT ISN, NUMURS FROM %1 WHERE ISN > %2").arg(n.table).arg(n.after));
        st.execute();
        while (st.next()) stored.insert(st.value(0).toInt(), st.value(1).toString().trimmed());
        st.close();
        for (auto it = n.rows->begin(); it != n.rows->end(); ++it) {
            if (!stored.contains(it.key()))
                faults << QString("%1 %2: acknowledged and not stored").arg(n.table).arg(it.key());
            else if (stored.value(it.key()) != it.value())
                faults << QString("%1 %2: acknowledged with number %3, stored with %4")
                              .arg(n.table)
                              .arg(it.key())
                              .arg(it.value(), stored.value(it.key()));
        }
        // A new row that no station reported is a fault too, so the set of new rows must equal the
        // acknowledged set exactly.
        for (auto it = stored.begin(); it != stored.end(); ++it)
            if (!n.rows->contains(it.key()))
                faults
                    << QString("%1 %2: stored and never acknowledged").arg(n.table).arg(it.key());
        // Counts each number that a new row holds across the whole table, older rows included, so
        // a new number that repeats an old one is caught as well.
        db::Statement repeated(
            db,
            QString("SELECT TRIM(NUMURS), COUNT(*) FROM %1 WHERE NUMURS IN "
                    "(SELECT NUMURS FROM %1 WHERE ISN > %2) GROUP BY NUMURS HAVING COUNT(*) > 1")
                .arg(n.table)
                .arg(n.after));
        repeated.execute();
        while (repeated.next())
            faults << QString("%1: number %2 stored %3 times")
                          .arg(n.table, repeated.value(0).toString())
                          .arg(repeated.value(1).toInt());
        repeated.close();
    }
    // A SALES line sets 0 lines until a LINES line replaces it, so a sales request with no LINES
    // line must have no goods lines stored.
    for (auto it = ack.salesLines.begin(); it != ack.salesLines.end(); ++it) {
        db::Statement st(db, "SELECT COUNT(*) FROM O_DETALAS WHERE ISRPIET = :ISN");
        st.set("ISN", it.key());
        const int lines = st.scalar().toInt();
        if (lines != it.value())
            faults << QString("sales request %1: %2 goods lines acknowledged, %3 stored")
                          .arg(it.key())
                          .arg(it.value())
                          .arg(lines);
    }
    // Sheets and day marks.
    QSet<int> sheets;
    int marks = 0;
    db::Statement st(
        db, QString("SELECT ISN, DATU_VEIDS FROM O_SERVIS_IZP WHERE ISN > %1").arg(before.sheets));
    st.execute();
    while (st.next()) {
        // Rows with DATU_VEIDS of 2 or less count as presence marks, compared only in number; all
        // other new rows are sheets, compared by key.
        if (st.value(1).toInt() <= 2)
            ++marks;
        else
            sheets.insert(st.value(0).toInt());
    }
    st.close();
    for (int isn : ack.sheets)
        if (!sheets.contains(isn))
            faults << QString("sheet %1: acknowledged and not stored").arg(isn);
    for (int isn : sheets)
        if (!ack.sheets.contains(isn))
            faults << QString("sheet %1: stored and never acknowledged").arg(isn);
    if (marks != ack.marks)
        faults << QString("presence marks: %1 acknowledged, %2 stored").arg(ack.marks).arg(marks);
    db.defaultTransaction().commit();
}

}  // namespace

// Order of work: attach a monitoring connection, record the keys and hot requests before the day,
// start every station with one shared start time, sample the server about once a second until all
// stations end or time runs out, then gather the stations' files, figure percentiles and run the
// end checks. Database errors outside the sampling loop propagate to the caller.
DayResult RunDay(const DaySetup& setup) {
    DayResult result;
    std::unique_ptr<db::Database> monitor = db::Database::attach(setup.database);
    const Before before = ReadBefore(*monitor);
    // setup.hotRequests is a count here; each station receives the resulting ISNs.
    const std::vector<int> hot = HotRequests(*monitor, setup.today, setup.hotRequests);

    QDir().mkpath(setup.workDir);
    // The shared start lies 1.5 s plus 0.3 s per station ahead, 4.5 s for 10 stations, so every
    // process can be started before any begins its day.
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 1500 + 300 * setup.stations;
    std::vector<std::unique_ptr<QProcess>> stations;
    QStringList outFiles;
    for (int i = 0; i < setup.stations; ++i) {
        StationSetup s;
        s.database = setup.database;
        s.station = i + 1;
        s.seconds = setup.seconds;
        s.maxActions = setup.maxActions;
        s.paceMs = setup.paceMs;
        s.today = setup.today;
        s.hotRequests = hot;
        s.outFile = QString("%1/station-%2.txt").arg(setup.workDir).arg(i + 1);
        s.startAtMs = startAt;
        s.seed = setup.seed;
        // Removes the files an earlier day left, so neither its output nor its failure note is
        // read as this day's.
        QFile::remove(s.outFile);
        QFile::remove(s.outFile + ".failed");
        outFiles << s.outFile;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        PutStationSetup(s, env);
        // Each desk its own settings store, as each user has his own.
        const QString config = QString("%1/config-%2").arg(setup.workDir).arg(i + 1);
        QDir().mkpath(config);
        env.insert("XDG_CONFIG_HOME", config);
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        // The stations' console output goes straight to this process's; their results come only
        // through their output files.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(setup.stationProgram, {});
        stations.push_back(std::move(process));
    }

    // The server's view while the day goes on.
    QElapsedTimer clock;
    clock.start();
    // The day's length, plus the wait still left until the start, plus 120 s of grace. For 60 s
    // with the start 4.5 s away this is about 184,500 ms of clock time.
    const qint64 limitMs =
        qint64(setup.seconds) * 1000 + (startAt - QDateTime::currentMSecsSinceEpoch()) + 120000;
    std::optional<MonSample> first, last;
    for (;;) {
        bool running = false;
        for (auto& p : stations) {
            // A 5 ms wait per station updates each process's state without holding up the loop.
            p->waitForFinished(5);
            if (p->state() != QProcess::NotRunning) running = true;
        }
        if (!running) break;
        // On time-out every station is killed and a fault recorded, but their files are still read
        // and checked below.
        if (clock.elapsed() > limitMs) {
            for (auto& p : stations) p->kill();
            result.faults << "the stations did not end in time";
            break;
        }
        // Sampling begins only at the shared start, so the first sample is the baseline for the
        // counter differences.
        if (QDateTime::currentMSecsSinceEpoch() >= startAt) {
            try {
                const MonSample s = Sample(*monitor);
                if (!first) first = s;
                last = s;
                ServerView& v = result.server;
                ++v.samples;
                v.maxAttachments = std::max(v.maxAttachments, s.attachments);
                v.maxTransactions = std::max(v.maxTransactions, s.transactions);
                v.maxSnapshotGap = std::max(v.maxSnapshotGap, s.snapshotGap);
                v.endSnapshotGap = s.snapshotGap;
            } catch (const db::DbError& e) {
                result.faults << "the monitoring tables could not be read: " + e.message();
            }
        }
        QThread::msleep(1000);
    }
    // Lets killed or late processes finish, so that their exit status is known before it is read
    // below.
    for (auto& p : stations) p->waitForFinished(10000);
    // Without a sample, for instance when every station ended before the start, the counter
    // differences stay 0.
    if (first && last) {
        result.server.conflicts = last->conflicts - first->conflicts;
        result.server.waits = last->waits - first->waits;
        result.server.backouts = last->backouts - first->backouts;
        result.server.garbage = last->garbage - first->garbage;
    }
    // Measured from the shared start to now, so it includes the final waits.
    result.seconds = double(QDateTime::currentMSecsSinceEpoch() - startAt) / 1000.0;

    // The stations' samples and acknowledged saves.
    std::vector<std::vector<double>> times(kActionCount);
    result.actions.resize(kActionCount);
    std::vector<QMap<QString, int>> texts(kActionCount);
    for (int a = 0; a < kActionCount; ++a) result.actions[size_t(a)].action = Action(a);
    Acknowledged ack;
    // Lines are tab-separated. "A" lines carry the action, its milliseconds, an outcome and, for
    // errors, a text. EDIT, REQ, SALES, LINES, SHEET and MARK lines report acknowledged writes
    // with their key and value.
    for (int i = 0; i < int(outFiles.size()); ++i) {
        QFile failed(outFiles[i] + ".failed");
        if (failed.open(QIODevice::ReadOnly))
            result.faults << QString("station %1 failed: %2")
                                 .arg(i + 1)
                                 .arg(QString::fromUtf8(failed.readAll()));
        // A station killed by the time limit, or ended by a signal, does not end normally and is
        // reported as crashed.
        if (stations[size_t(i)]->exitStatus() != QProcess::NormalExit)
            result.faults << QString("station %1 crashed").arg(i + 1);
        QFile file(outFiles[i]);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            result.faults << QString("station %1 wrote nothing").arg(i + 1);
            continue;
        }
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList f = in.readLine().split('\t');
            // An action line needs at least four fields; an action number outside the enum is
            // skipped.
            if (f.value(0) == "A" && f.size() >= 4) {
                const int a = f[1].toInt();
                if (a < 0 || a >= kActionCount) continue;
                ActionFigures& figures = result.actions[size_t(a)];
                ++figures.count;
                ++result.totalActions;
                times[size_t(a)].push_back(f[2].toDouble());
                if (f[3] == "conflict") ++figures.conflicts;
                if (f[3] == "error") {
                    ++figures.errors;
                    // Identical error texts are tallied, so three of them become one line "3 ×
                    // text".
                    ++texts[size_t(a)][f.value(4)];
                }
            } else if (f.value(0) == "EDIT") {
                ack.edits[f.value(1).toInt()] << f.value(2);
                ++ack.count;
            } else if (f.value(0) == "REQ") {
                // One request key reported twice, by any station, is a fault; the later number is
                // kept.
                if (ack.requests.contains(f.value(1).toInt()))
                    result.faults << QString("request %1 acknowledged twice").arg(f.value(1));
                ack.requests.insert(f.value(1).toInt(), f.value(2));
                ++ack.count;
            } else if (f.value(0) == "SALES") {
                ack.salesRequests.insert(f.value(1).toInt(), f.value(2));
                ack.salesLines.insert(f.value(1).toInt(), 0);
                ++ack.count;
            } else if (f.value(0) == "LINES") {
                ack.salesLines.insert(f.value(1).toInt(), f.value(2).toInt());
            } else if (f.value(0) == "SHEET") {
                ack.sheets.insert(f.value(1).toInt());
                ++ack.count;
            } else if (f.value(0) == "MARK") {
                ++ack.marks;
                ++ack.count;
            }
        }
    }
    // Each action's times are sorted once here, because Percentile expects a sorted vector.
    for (int a = 0; a < kActionCount; ++a) {
        std::vector<double>& t = times[size_t(a)];
        std::sort(t.begin(), t.end());
        ActionFigures& figures = result.actions[size_t(a)];
        figures.p50 = Percentile(t, 50);
        figures.p95 = Percentile(t, 95);
        figures.p99 = Percentile(t, 99);
        for (auto it = texts[size_t(a)].begin(); it != texts[size_t(a)].end(); ++it)
            figures.errorTexts << QString("%1 × %2").arg(it.value()).arg(it.key());
    }
    result.acknowledgedWrites = ack.count;
    // The end checks run only after every station has ended, so the monitoring connection sees
    // everything they wrote.
    CheckEnd(*monitor, before, ack, result.faults);
    return result;
}

// One Markdown row per action in enum order, with the times rounded to whole milliseconds.
QString ActionTable(const DayResult& result) {
    QString out;
    QTextStream t(&out);
    t << "| Action | Count | p50 ms | p95 ms | p99 ms | Conflicts | Errors |\n";
    t << "|---|---:|---:|---:|---:|---:|---:|\n";
    for (const ActionFigures& a : result.actions)
        t << "| " << ActionName(a.action) << " | " << a.count << " | "
          << QString::number(a.p50, 'f', 0) << " | " << QString::number(a.p95, 'f', 0) << " | "
          << QString::number(a.p99, 'f', 0) << " | " << a.conflicts << " | " << a.errors << " |\n";
    return out;
}

}  // namespace dx::workday
