// A click on a list's title in the real windows, as a user meets it, for
// every list that offers orders (service requests and sheets, sales requests
// and sheets, documents, serial items, data management), on each database
// of $DX_BENCH_SIZES:
//
//   Click/<size>/<window>/<grid>/<field>
//
// Each iteration is a window just opened from the main window's command on a
// new attachment, its settings those of a first start except the widest
// filter the window offers (every date, every kind), on a different current
// row (the top, rows 25 and 99 of the first page, rows 700 and 2 500 reached
// by scrolling, or the last row of a shorter list); then one click on the
// title of the order until the grid is painted. The offered orders are the
// titles whose click makes their title bold, found by clicking each title
// once before anything is timed ($DX_CLICK_WINDOWS names the windows to
// measure, e.g. "TServisaPiet,TRealizPiet"; every one when unset). Counters: the worst click ("worst ms", the
// goal is 100 ms) and the floor ("floor ms", mean): the statement the window
// ran, its first page fetched through the client API alone on an attachment
// of its own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>

#include "app/Windows.h"
#include "bench/BenchDatabase.h"
#include "bench/RawFetch.h"
#include "core/TData.h"
#include "data/DatasetModel.h"
#include "datamanagement/logic/DataList.h"
#include "sales/logic/SalesFilters.h"
#include "service/logic/RequestFilter.h"
#include "service/logic/SheetFilter.h"
#include "shell/TfmMain.h"
#include "util/Clock.h"
#include "util/LocalTime.h"
#include "widgets/DbGrid.h"

using namespace dx;

namespace {

// Every date of the demo's history, and a year past its "today".
const QDate kFirstDate(1990, 1, 1);
QDate lastDate() { return bench::benchToday().addYears(1); }

// The widest filter of each window, stored where the window reads it.
void widestServiceFilters() {
    service::RequestFilter requests = service::DefaultRequestFilter(bench::benchToday());
    requests.dateFrom = kFirstDate;
    requests.dateTo = lastDate();
    service::StoreRequestFilter(requests);
    service::SheetFilter sheets = service::DefaultSheetFilter(bench::benchToday());
    sheets.dateFrom = kFirstDate;
    sheets.dateTo = lastDate();
    service::StoreSheetFilter(sheets);
}

void widestSalesFilters() {
    sales::SalesRequestFilter requests = sales::DefaultSalesRequestFilter(bench::benchToday());
    requests.dateFrom = requests.planFrom = kFirstDate;
    requests.dateTo = requests.planTo = lastDate();
    sales::StoreSalesRequestFilter(requests);
    sales::SalesSheetFilter sheets = sales::DefaultSalesSheetFilter(bench::benchToday());
    sheets.dateFrom = sheets.contactFrom = kFirstDate;
    sheets.dateTo = sheets.contactTo = lastDate();
    sales::StoreSalesSheetFilter(sheets);
}

void everyKindOfData() {
    datamanagement::DataFilter f = datamanagement::DefaultDataFilter(bench::benchToday());
    for (const char* flag : {"PR", "DR", "SP", "SI", "RP", "RI"}) f.Tick(flag, true);
    datamanagement::DataFilterChoices().Store(f);
}

// A list of a window: the window's registered name, its grid's objectName
// and what widens its filter (nothing: the first start's filter is the
// widest already).
struct ListCase {
    QString window;
    QString grid;
    std::function<void()> widest;
};

const std::vector<ListCase>& lists() {
    static const std::vector<ListCase> all = {
        {"TServisaPiet", "dbgPiet", widestServiceFilters},
        {"TServisaPiet", "dbgIzpLapas", widestServiceFilters},
        {"TRealizPiet", "dbgRealizPiet", widestSalesFilters},
        {"TRealizPiet", "dbgRealizIzp", widestSalesFilters},
        {"TDokRegForm", "dbgDokumenti", {}},
        {"TSerialNr", "dbgSerNr", {}},
        {"TDatVadForm", "dbgDokumenti", everyKindOfData},
    };
    return all;
}

// The program's main window with every window registered, for a user with
// every right, the clock on the benchmark's "today" and a private settings
// store. Each opening of a list is on a new attachment.
class Program {
public:
    explicit Program(QString path) : m_path(std::move(path)), m_clock(QDateTime(bench::benchToday(), QTime(10, 0))) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        m_app.session().RightsMatrix.ParseRights({}, true);
        m_app.UseDatabase(bench::attach(m_path));
        m_main = std::make_unique<shell::TfmMain>(m_app);
        app::RegisterWindows(m_app, *m_main);
    }
    ~Program() {
        closeWindow();
        m_main.reset();
    }

    // The window of `list` opened as a user opens it, its list's page shown.
    widgets::DbGrid& open(const ListCase& list) {
        closeWindow();
        m_app.UseDatabase(bench::attach(m_path));
        QSettings(QApplication::organizationName(), QApplication::applicationName()).clear();
        if (list.widest) list.widest();
        m_window = m_main->Windows().Open(list.window);
        m_window->resize(1280, 900);
        QApplication::processEvents();
        auto* grid = m_window->findChild<widgets::DbGrid*>(list.grid);
        if (!grid) throw std::runtime_error("no grid " + list.grid.toStdString());
        showPageOf(grid);
        return *grid;
    }

private:
    // Brings the tab pages holding `widget` to the front.
    void showPageOf(QWidget* widget) {
        for (QWidget* w = widget; w != m_window; w = w->parentWidget()) {
            QWidget* stack = w->parentWidget();
            if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr))
                if (tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
        }
        QApplication::processEvents();
    }

    void closeWindow() {
        if (!m_window) return;
        m_window->close();
        delete m_window.data();
        QApplication::processEvents();
    }

    QString m_path;
    QTemporaryDir m_settings;
    util::FixedClock m_clock;
    core::TData m_app;
    std::unique_ptr<shell::TfmMain> m_main;
    QPointer<QWidget> m_window;
};

// The programs live until main() closes them, before the application goes.
std::map<QString, std::unique_ptr<Program>> g_programs;

Program& program(const QString& size) {
    auto& p = g_programs[size];
    if (!p) p = std::make_unique<Program>(bench::databaseOfSize(size));
    return *p;
}

void clickTitle(widgets::DbGrid& grid, const QString& field) {
    emit grid.titleClicked(field, grid.datasetModel()->columnOfField(field));
    grid.grab();
}

// The fields whose title click the list takes as an order.
QStringList offeredOrders(const QString& size, const ListCase& list) {
    widgets::DbGrid& grid = program(size).open(list);
    data::DatasetModel& model = *grid.datasetModel();
    QStringList fields;
    for (int c = 0; c < model.columnCount({}); ++c) {
        const QString field = model.headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        if (field.isEmpty()) continue;
        clickTitle(grid, field);
        if (model.boldTitle() == field.toUpper()) fields << field;
    }
    return fields;
}

constexpr int kCurrentRows[] = {0, 25, 99, 700, 2500};

void click(benchmark::State& state, QString size, ListCase list, QString field) {
    double worst = 0, floor = 0;
    int iteration = 0;
    qint64 rowsRead = 0;
    for (auto _ : state) {
        widgets::DbGrid& grid = program(size).open(list);
        data::Dataset& rows = *grid.dataset();
        const int wanted = kCurrentRows[iteration++ % std::size(kCurrentRows)];
        while (rows.rowCount() <= wanted && rows.fetchMore() > 0) {
        }
        rows.setCurrentRow(std::min(wanted, rows.rowCount() - 1));
        QElapsedTimer timer;
        timer.start();
        clickTitle(grid, field);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds * 1000);
        rowsRead = std::max<qint64>(rowsRead, grid.datasetModel()->rowCount());
        // The floor (not in the time above), on an attachment of its own
        // while the window's is still open: the server's cache holds what
        // the click read, a floor on the low side.
        QVariantMap params;
        for (const QString& name : rows.paramNames()) params.insert(name, rows.param(name));
        bench::RawConnection raw(bench::databaseOfSize(size));
        timer.restart();
        raw.fetch(rows.selectSql(), params, rows.pageSize());
        floor += timer.nsecsElapsed() / 1e6;
    }
    state.counters["worst ms"] = worst;
    state.counters["rows read"] = double(rowsRead);
    state.counters["floor ms"] = floor / iteration;
}

// The windows of $DX_CLICK_WINDOWS (names separated by commas), or every one:
// finding a list's orders clicks each of its titles once.
bool chosen(const ListCase& list) {
    const QString windows = qEnvironmentVariable("DX_CLICK_WINDOWS");
    return windows.isEmpty() || windows.split(',').contains(list.window);
}

void registerAll() {
    for (const QString& size : bench::benchSizes())
        for (const ListCase& list : lists()) {
            if (!chosen(list)) continue;
            for (const QString& field : offeredOrders(size, list))
                benchmark::RegisterBenchmark(
                    QString("Click/%1/%2/%3/%4").arg(size, list.window, list.grid, field).toStdString().c_str(),
                    click, size, list, field)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(std::size(kCurrentRows));
        }
}

}  // namespace

int main(int argc, char** argv) {
    util::settleLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_programs.clear();
    return 0;
}
