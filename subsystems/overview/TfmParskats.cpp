/*
 * Shows an overview window with up to four tiles (service request ages, hours, sales state,
 * contract endings), refreshed on a timer, whose data is read on a background thread. Refresh
 * starts one reading at a time through a QPromise watched by m_reading; the worker keeps its own
 * database attachment in m_db and reuses it across readings, and ReadingDone shows either the
 * result or the error. Showing the window starts the 60-second timer and refreshes at once; hiding
 * it stops the timer. Chart clicks turn the categories of the last shown overview into list
 * choices for the navigation callbacks. The per-user open-at-login flag lives in the Parskats
 * settings section.
 */
#include "overview/TfmParskats.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "core/TData.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "kit/Navigation.h"
#include "settings/SettingsStore.h"
#include "util/Clock.h"
#include "widgets/ChartView.h"
#include "widgets/ReportPreview.h"

namespace dx::overview {
namespace {

const QString kSection = QStringLiteral("Parskats");
constexpr int kRefreshMs = 60'000;

QString SettingName(const QString& user) {
    // The name is trimmed and upper-cased, so " admin " and "ADMIN" share one setting.
    return QStringLiteral("AtvertPiesakoties_") + user.trimmed().toUpper();
}

}  // namespace

bool OpensAtLogin(const QString& user) {
    // Only a stored 1 counts as opening at login; any other value means it does not.
    return settings::ReadSettingInt(SettingName(user), kSection) == 1;
}

void SetOpensAtLogin(const QString& user, bool open) {
    settings::WriteSettingInt(open ? 1 : 0, SettingName(user), kSection);
}

TfmParskats::TfmParskats(core::TData& app, const kit::Navigation& navigation, QWidget* parent)
    : QWidget(parent, Qt::Window), m_app(app), m_navigation(navigation), m_session(app.session()) {
    setObjectName("fmParskats");
    setWindowTitle(QStringLiteral("Pārskats"));
    resize(1180, 760);

    auto* refresh = new QPushButton(QStringLiteral("Atjaunot"), this);
    refresh->setObjectName("btnAtjaunot");
    connect(refresh, &QPushButton::clicked, this, &TfmParskats::Refresh);
    m_print = new QPushButton(QStringLiteral("Drukāt"), this);
    m_print->setObjectName("btnDrukat");
    m_print->setEnabled(false);
    connect(m_print, &QPushButton::clicked, this, &TfmParskats::Print);
    m_state = new QLabel(this);
    m_state->setObjectName("lblStavoklis");
    auto* atLogin = new QCheckBox(QStringLiteral("Atvērt, piesakoties"), this);
    atLogin->setObjectName("cbAtvertPiesakoties");
    atLogin->setChecked(OpensAtLogin(m_session.UserName));
    connect(atLogin, &QCheckBox::toggled, this,
            [this](bool on) { SetOpensAtLogin(m_session.UserName, on); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(refresh);
    bar->addWidget(m_print);
    bar->addSpacing(12);
    bar->addWidget(m_state, 1);
    bar->addWidget(atLogin);

    m_ages = new widgets::ChartView(this);
    m_ages->setObjectName("chVecums");
    // Clicks lead somewhere only when the navigation supplies the service request list.
    m_ages->setClickable(bool(m_navigation.serviceRequestList));
    connect(m_ages, &widgets::ChartView::clicked, this, &TfmParskats::AgesClicked);
    m_overdue = new QPushButton(this);
    m_overdue->setObjectName("btnNokavetie");
    m_overdue->setFlat(true);
    m_overdue->setCursor(Qt::PointingHandCursor);
    m_overdue->setEnabled(bool(m_navigation.serviceRequestList));
    connect(m_overdue, &QPushButton::clicked, this, &TfmParskats::OverdueClicked);

    m_hours = new widgets::ChartView(this);
    m_hours->setObjectName("chStundas");
    m_hours->setClickable(false);

    m_sales = new widgets::ChartView(this);
    m_sales->setObjectName("chRealizacija");
    m_sales->setClickable(bool(m_navigation.salesRequestList));
    connect(m_sales, &widgets::ChartView::clicked, this,
            [this](int, int category) { SalesClicked(category); });
    m_offers = new QLabel(this);
    m_offers->setObjectName("lblPiedavajumi");
    m_offers->setStyleSheet(QStringLiteral("font-weight: bold;"));

    m_endings = new QLabel(this);
    m_endings->setObjectName("lblLigumi");
    m_endings->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QFont big = m_endings->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_endings->setFont(big);
    auto* endingsTitle = new QLabel(QStringLiteral("<b>Līgumi un garantijas</b>"), this);
    auto* endings = new QWidget(this);
    auto* endingsLayout = new QVBoxLayout(endings);
    endingsLayout->addWidget(endingsTitle);
    endingsLayout->addWidget(m_endings, 1);

    // All four tiles are always built and merely hidden per session, so tile i keeps row i/2 and
    // column i%2 whatever is visible.
    const Tiles tiles = TilesOf(m_session);
    m_tiles[0] = Tile("tileServiss", m_ages, m_overdue);
    m_tiles[1] = Tile("tileStundas", m_hours, nullptr);
    m_tiles[2] = Tile("tileRealizacija", m_sales, m_offers);
    m_tiles[3] = Tile("tileLigumi", endings, nullptr);
    m_tiles[0]->setVisible(tiles.service);
    m_tiles[1]->setVisible(tiles.hours);
    m_tiles[2]->setVisible(tiles.sales);
    m_tiles[3]->setVisible(tiles.endings);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) grid->addWidget(m_tiles[i], i / 2, i % 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(grid, 1);

    m_timer = new QTimer(this);
    m_timer->setObjectName("RefreshTimer");
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &TfmParskats::Refresh);
    // The watcher's finished signal is connected once here; each Refresh only gives it a new
    // future.
    connect(&m_reading, &QFutureWatcherBase::finished, this, &TfmParskats::ReadingDone);
}

// Waits for a running reading, because the worker writes m_db and m_error through pointers into
// this object.
TfmParskats::~TfmParskats() { WaitForReading(); }

QWidget* TfmParskats::Tile(const QString& name, QWidget* chart, QWidget* figure) {
    auto* frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; }").arg(name));
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(chart, 1);
    if (figure) layout->addWidget(figure, 0, Qt::AlignLeft);
    return frame;
}

void TfmParskats::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer->start();
    Refresh();
}

void TfmParskats::hideEvent(QHideEvent* event) {
    m_timer->stop();
    QWidget::hideEvent(event);
}

void TfmParskats::Refresh() {
    // A timer tick or a click during a reading returns at once and is not queued.
    if (m_reading.isRunning()) return;
    m_state->setText(QStringLiteral("Lasa..."));
    // The worker gets everything by value, and the attachment of its own;
    // only one reading runs at a time.
    const core::Session session = m_session;
    const QDate today = util::Clock::today();
    const db::ConnectParams params = m_app.Database().params();
    // Only the connection slot and the error text are shared, through pointers; the GUI thread
    // reads m_error again only in ReadingDone, after the reading has finished.
    std::unique_ptr<db::Database>* attachment = &m_db;
    QString* error = &m_error;
    m_error.clear();
    QPromise<Overview> promise;
    promise.start();  // running from now on, so a second Refresh waits its turn
    m_reading.setFuture(promise.future());
    QThread* thread = QThread::create(
        [attachment, error, session, today, params](QPromise<Overview> promise) {
            try {
                // A connection that is missing or no longer attached is replaced by a new attach.
                if (!*attachment || !(*attachment)->isAttached())
                    *attachment = db::Database::attach(params);
                promise.addResult(ReadOverview(**attachment, session, today));
            } catch (const db::DbError& e) {
                // After a database error a detached connection is dropped so the next reading
                // attaches again; a connection that is still attached is kept.
                if (*attachment && !(*attachment)->isAttached()) attachment->reset();
                *error = e.message();
            } catch (const std::exception& e) {
                *error = QString::fromUtf8(e.what());
            }
            // finish is reached on every path, so the watcher finishes even when an error left no
            // result.
            promise.finish();
        },
        std::move(promise));
    // The thread deletes itself once its function returns.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void TfmParskats::WaitForReading() {
    if (!m_reading.isRunning()) return;
    m_reading.waitForFinished();
    // Delivers the watcher's posted events now, so its finished notification is handled here
    // instead of staying queued.
    QCoreApplication::sendPostedEvents(&m_reading);
}

void TfmParskats::ReadingDone() {
    // An error text or a missing result counts as failure; the tiles then keep what they showed
    // before.
    if (!m_error.isEmpty() || m_reading.future().resultCount() == 0) {
        m_state->setText(QStringLiteral("Sistēmas kļūda: ") + m_error);
    } else {
        Show(m_reading.result());
        m_state->setText(
            QStringLiteral("Atjaunots %1").arg(util::Clock::now().toString("dd.MM.yyyy hh:mm")));
    }
    // Read is emitted after success and failure alike.
    emit Read();
}

void TfmParskats::Show(const Overview& o) {
    // Kept for the click handlers and Print, which work on the last shown data; Print stays
    // disabled until a first successful reading.
    m_overview = o;
    m_print->setEnabled(true);
    // A part that is absent leaves its tile's previous content untouched.
    if (o.service) {
        m_ages->setChart(AgesChart(*o.service));
        m_overdue->setText(OverdueText(*o.service));
        m_overdue->setStyleSheet(o.service->overdueVisits
                                     ? QStringLiteral("color: #c00000; font-weight: bold;")
                                     : QStringLiteral("font-weight: bold;"));
    }
    if (o.hours) m_hours->setChart(HoursChart(*o.hours, o.today));
    if (o.sales) {
        m_sales->setChart(SalesChart(*o.sales));
        m_offers->setText(OffersText(*o.sales));
    }
    if (o.endings) m_endings->setText(EndingsLines(*o.endings).join('\n'));
}

void TfmParskats::AgesClicked(int series, int category) {
    if (!m_overview || !m_overview->service || !m_navigation.serviceRequestList) return;
    const ServiceAges& ages = *m_overview->service;
    // category indexes the executors, one per chart category; clicks outside that range are
    // ignored.
    if (category < 0 || category >= int(ages.executors.size())) return;
    kit::ServiceRequestChoice choice;
    const QDate today = m_overview->today;
    // A series inside the age groups selects that group's dates; any other series covers from the
    // oldest group's start up to today.
    if (series >= 0 && series < kAgeGroups) {
        const DateRange range = AgeGroupDates(series, today);
        choice.from = range.from;
        choice.to = range.to;
    } else {
        choice.from = AgeGroupDates(kAgeGroups - 1, today).from;
        choice.to = today;
    }
    choice.executor = ages.executors[category];
    m_navigation.serviceRequestList(choice);
}

void TfmParskats::OverdueClicked() {
    if (!m_overview || !m_navigation.serviceRequestList) return;
    kit::ServiceRequestChoice choice;
    choice.from = AgeGroupDates(kAgeGroups - 1, m_overview->today).from;
    choice.to = m_overview->today;
    choice.planned = true;
    // Planned dates up to yesterday, so only visits planned before today are listed.
    choice.plannedTo = m_overview->today.addDays(-1);
    m_navigation.serviceRequestList(choice);
}

void TfmParskats::SalesClicked(int category) {
    if (!m_overview || !m_overview->sales || !m_navigation.salesRequestList) return;
    const SalesState& sales = *m_overview->sales;
    if (category < 0 || category >= sales.statuses.size()) return;
    // The list covers the sales period start to the overview's day, with the clicked category's
    // status.
    m_navigation.salesRequestList({sales.from, m_overview->today, sales.statuses[category]});
}

void TfmParskats::Print() {
    if (!m_overview) return;
    // Prints the overview last shown, without reading the data again.
    widgets::PreviewReport(this, OverviewReport(*m_overview, m_session.OrgName), OverviewRows());
}

}  // namespace dx::overview
