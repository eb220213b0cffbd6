#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/TData.h"
#include "data/SqlFragment.h"
#include "db/Database.h"
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"
#include "util/Clock.h"
#include "widgets/DbGrid.h"

namespace dx::bench {

/// The two lists of the service window.
enum class ServiceList { Requests, Sheets };

/// The rows a list benchmark reads on a database of a size: the medium
/// demo's year before the benchmark's "today", every date on the larger
/// ones; rejected requests and day marks are left out as the window's
/// filter leaves them out on a first start.
data::SqlFragment benchFilter(ServiceList list, const QString& size);
/// The list statement the window runs, with the filter and an offered
/// order's text (none: the statement's own order).
QString benchListSql(ServiceList list, const data::SqlFragment& filter, const QString& order);

/// The real service request window on a database, for a user with every
/// right, the clock fixed on the benchmark's "today" and a private settings
/// store in which the list filters are stored as benchFilter() chooses, so
/// that the window opens on those rows. The window is shown (offscreen).
class ServiceWindowBench {
public:
    ServiceWindowBench(const QString& path, const QString& size);
    ~ServiceWindowBench();

    service::TServisaPiet& window() { return *m_window; }
    widgets::DbGrid& grid(ServiceList list);
    /// Shows the page of a list.
    void showPage(ServiceList list);
    /// Scrolls the list's grid to its last row, painting as it goes.
    int scrollToEnd(ServiceList list);

private:
    void open();

    QString m_path;
    QString m_size;
    QTemporaryDir m_settings;
    util::FixedClock m_clock;
    std::unique_ptr<db::Database> m_db;
    core::TData m_app;
    std::unique_ptr<service::TServisaPietDati> m_data;
    std::unique_ptr<service::TServisaPiet> m_window;
};

/// The resident memory of this process, in MB.
double residentMegabytes();

}  // namespace dx::bench
