// The search of the main window's "Meklēt" box and the coverage card on the
// demo databases of DX_BENCH_SIZES (e.g. DX_BENCH_SIZES=large): a common
// word (every kind's page fills from the newest records), a fragment of a
// client's name with a Latvian capital, a request number, a word found
// nowhere (every record read: the worst case), and the coverage card from
// a serial number. Prints each query's best time; the goal is well under a
// second on the large demo.
//
// FirstHits/<size>/<query>: the search window just opened on a new
// attachment, the text searched as Enter searches it, until the window with
// the first step's hits is painted (the goal: 200 ms on the large demo);
// its floor is Search/<size>/<query>, the first step alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>

#include "bench/BenchDatabase.h"
#include "bench/Timing.h"
#include "core/Session.h"
#include "core/TData.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "kit/Navigation.h"
#include "search/TMeklesana.h"
#include "search/logic/Coverage.h"
#include "search/logic/Search.h"

using namespace dx;

namespace {

const std::vector<search::RecordKind> kAll(std::begin(search::kRecordKinds),
                                           std::end(search::kRecordKinds));

struct Queries {
    const char* name;
    QString text;
};

std::map<QString, std::unique_ptr<db::Database>>& Connections() {
    static std::map<QString, std::unique_ptr<db::Database>> c;
    return c;
}

db::Database& Db(const QString& size) {
    auto& c = Connections();
    if (!c.count(size)) c[size] = bench::attach(bench::databaseOfSize(size));
    return *c[size];
}

QString Scalar(db::Database& db, const QString& sql) {
    db::Statement st(db, db.readTransaction(), sql);
    st.execute();
    return st.next() ? st.value(0).toString().trimmed() : QString();
}

void Search(benchmark::State& state, QString size, QString text) {
    db::Database& db = Db(size);
    qint64 rows = 0;
    for (auto _ : state) rows = qint64(search::RunSearch(db, search::ParseSearchText(text), kAll).hits.size());
    state.counters["rows"] = double(rows);
}

void Card(benchmark::State& state, QString size, QString text) {
    db::Database& db = Db(size);
    qint64 rows = 0;
    for (auto _ : state) {
        const auto matches = search::FindCoverageClients(db, text);
        rows = 0;
        if (!matches.empty()) {
            const auto card = search::ReadCoverageCard(db, matches.front().client, bench::benchToday());
            rows = qint64(card.items.size() + card.requests.size() + card.visits.size());
        }
    }
    state.counters["rows"] = double(rows);
}

void FirstHits(benchmark::State& state, QString size, QString text) {
    for (auto _ : state) {
        core::TData app;
        app.UseDatabase(bench::attach(bench::databaseOfSize(size)));
        app.session().IsAdmin = true;
        kit::Navigation navigation;
        search::TMeklesana window(app, navigation);
        window.show();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window.Search(text);
        window.grab();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.counters["rows"] = double(window.Results().hits.size());
        // The later steps end before the window goes (not timed).
        while (window.Searching()) QApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window's placement goes to a store of its own.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    for (const QString& size : bench::benchSizes()) {
        db::Database& db = Db(size);
        // A client of the demo (the newest request's), its name's second word
        // upper-cased: a fragment with a Latvian capital where it has one.
        const QString client = Scalar(db, "SELECT FIRST 1 K.GNOS FROM O_SERVIS_PIET P JOIN N_KLIENT K "
                                          "ON K.ISN = P.ISKLIENT ORDER BY P.DATUMS DESC, P.ISN DESC");
        const QStringList words = client.split(' ', Qt::SkipEmptyParts);
        const QString fragment = (words.size() > 1 ? words[1] : client).left(6).toUpper();
        const QString number = Scalar(db, "SELECT FIRST 1 SKIP 10000 NUMURS FROM O_SERVIS_PIET ORDER BY ISN");
        const QString serial = Scalar(db, "SELECT FIRST 1 IEN_SN FROM O_SN WHERE ISPIRCEJS > 1 AND "
                                          "IEN_SN IS NOT NULL ORDER BY ISN DESC");
        const Queries queries[] = {{"common-word", "apkope"},
                                   {"client-fragment", fragment},
                                   {"number", number},
                                   {"nowhere", "Xyzzyq"}};
        for (const Queries& q : queries) {
            benchmark::RegisterBenchmark(
                QStringLiteral("Search/%1/%2").arg(size, q.name).toUtf8().constData(), Search, size, q.text)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                QStringLiteral("FirstHits/%1/%2").arg(size, q.name).toUtf8().constData(), FirstHits,
                size, q.text)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(5);
        }
        benchmark::RegisterBenchmark(QStringLiteral("CoverageCard/%1/serial").arg(size).toUtf8().constData(),
                                     Card, size, serial)
            ->Unit(benchmark::kMillisecond);
        std::fprintf(stderr, "%s: client fragment \"%s\", number \"%s\", serial \"%s\"\n",
                     qPrintable(size), qPrintable(fragment), qPrintable(number), qPrintable(serial));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Connections().clear();
    return 0;
}
