/*
 * Sets up and drives the real service request window for the list benchmarks. The same per-size
 * filters feed both benchFilter, for statements run directly, and the stored settings the window
 * reads as it opens, so both see the same rows. A bench object points QSettings at its own
 * temporary folder, stores the filters, clears the sorts, then attaches and opens the window.
 */
#include "bench/ServiceWindowBench.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>

#include "bench/BenchDatabase.h"
#include "service/logic/RequestEditing.h"
#include "service/logic/RequestFilter.h"
#include "service/logic/SheetFilter.h"

namespace dx::bench {
namespace {

// The filters' period: the year before "today" on the medium demo, all
// of the firm's history on the larger ones.
std::pair<QDate, QDate> period(const QString& size) {
    // For example, with today on 2024-06-14 the medium demo gets 2023-01-01 to 2023-12-31, and
    // every other size gets 1990-01-01 to 2025-06-14.
    const QDate today = benchToday();
    if (size == "medium") return {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)};
    return {QDate(1990, 1, 1), today.addYears(1)};
}

service::RequestFilter requestFilter(const QString& size) {
    service::RequestFilter f = service::DefaultRequestFilter(benchToday());
    std::tie(f.dateFrom, f.dateTo) = period(size);
    return f;
}

service::SheetFilter sheetFilter(const QString& size) {
    service::SheetFilter f = service::DefaultSheetFilter(benchToday());
    std::tie(f.dateFrom, f.dateTo) = period(size);
    return f;
}

}  // namespace

data::SqlFragment benchFilter(ServiceList list, const QString& size) {
    return list == ServiceList::Requests ? service::BuildRequestFilter(requestFilter(size))
                                         : service::BuildSheetFilter(sheetFilter(size));
}

QString benchListSql(ServiceList list, const data::SqlFragment& filter, const QString& order) {
    QString sql = (list == ServiceList::Requests ? service::kPietListSql : service::kIzpListSql) +
                  " AND " + filter.text;
    if (!order.isEmpty()) sql += " ORDER BY " + order;
    return sql;
}

ServiceWindowBench::ServiceWindowBench(const QString& path, const QString& size)
    : m_path(path), m_size(size), m_clock(QDateTime(benchToday(), QTime(10, 0))) {
    // Both formats point at the temporary folder before any settings are read, so runs never touch
    // the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    m_app.session().RightsMatrix.ParseRights({}, true);
    open();
}

ServiceWindowBench::~ServiceWindowBench() {
    // The window goes before the data it shows, and both go before m_db, which is declared earlier
    // and so destroyed later.
    m_window.reset();
    m_data.reset();
}

void ServiceWindowBench::open() {
    // The filters must be stored before the window is made, because it reads them as it opens; the
    // cleared sort texts leave the statement's own order in place.
    service::StoreRequestFilter(requestFilter(m_size));
    service::StoreSheetFilter(sheetFilter(m_size));
    service::WriteSortTexts({});
    m_db = attach(m_path);
    m_data = std::make_unique<service::TServisaPietDati>(*m_db);
    m_window = std::make_unique<service::TServisaPiet>(*m_data, m_app, nullptr);
    m_window->resize(1280, 900);
    m_window->show();
    QApplication::processEvents();
}

widgets::DbGrid& ServiceWindowBench::grid(ServiceList list) {
    return *m_window->findChild<widgets::DbGrid*>(list == ServiceList::Requests ? "dbgPiet"
                                                                                 : "dbgIzpLapas");
}

void ServiceWindowBench::showPage(ServiceList list) {
    m_window->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(list == ServiceList::Requests ? 0 : 1);
    QApplication::processEvents();
}

int ServiceWindowBench::scrollToEnd(ServiceList list) {
    widgets::DbGrid& g = grid(list);
    QScrollBar* bar = g.verticalScrollBar();
    // Each pass scrolls to the bottom and paints with grab(), then asks the model for more rows;
    // the loop ends once nothing is left to fetch, and the return value is the total row count
    // loaded.
    for (;;) {
        g.scrollToBottom();
        g.grab();
        QApplication::processEvents();
        if (!g.datasetModel()->canFetchMore({})) break;
        g.datasetModel()->fetchMore({});
    }
    bar->setValue(bar->maximum());
    g.grab();
    return g.datasetModel()->rowCount();
}

// VmRSS is given in kB, so "VmRSS: 204800 kB" gives 200.0; the result is -1 when the file or the
// line is missing.
double residentMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

}  // namespace dx::bench
