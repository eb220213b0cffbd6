/*
 * Draws a prepared GanttLayout on a graphics scene and handles clicks and printing. BuildScene
 * turns the hour lines, headers, date rows and job bars into scene items, and tags each bar with
 * its row and job index. GanttView reads those tags back on a click and emits BarClicked, and
 * OpenJob maps that click to a request or execution-sheet callback according to the layout's time
 * mode. m_bars mirrors the layout rows, so Bar(row, job) finds an item by the same two indices.
 * The printout is built from the same layout.
 */
#include "planning/TLaikaGrafiksPrew.h"

#include <QAction>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QToolBar>

#include "core/Organisation.h"
#include "core/TData.h"
#include "kit/Navigation.h"
#include "planning/logic/GanttData.h"
#include "planning/logic/GanttPrint.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/ReportPreview.h"

namespace dx::planning {

namespace {

// These are data keys on the graphics items: only bars carry them, which is how a click tells a
// bar from text or lines.
constexpr int kRowRole = 1;
constexpr int kJobRole = 2;

QGraphicsSimpleTextItem* addText(QGraphicsScene& scene, const GanttLabel& label, const QFont& font,
                                 const QColor& colour = Qt::black,
                                 Qt::Alignment align = Qt::AlignLeft) {
    auto* item = scene.addSimpleText(label.text, font);
    item->setBrush(colour);
    QPointF at = label.rect.topLeft();
    if (align & Qt::AlignHCenter)
        at.rx() += (label.rect.width() - item->boundingRect().width()) / 2;
    item->setPos(at);
    return item;
}

}  // namespace

void GanttView::mousePressEvent(QMouseEvent* event) {
    // items() lists the topmost item first, so where bars overlap, the raised one with a red frame
    // takes the click.
    for (QGraphicsItem* item : items(event->position().toPoint())) {
        const QVariant row = item->data(kRowRole);
        if (row.isValid()) {
            emit BarClicked(row.toInt(), item->data(kJobRole).toInt());
            return;
        }
    }
    // A click that hits no bar gets the view's default handling.
    QGraphicsView::mousePressEvent(event);
}

TLaikaGrafiksPrew::TLaikaGrafiksPrew(core::TData& app, const kit::Navigation& navigation,
                                     GanttLayout layout, const QDate& from, const QDate& to,
                                     QWidget* parent)
    : QMainWindow(parent),
      m_app(app),
      m_navigation(navigation),
      m_layout(std::move(layout)),
      m_from(from),
      m_to(to) {
    setObjectName("TLaikaGrafiksPrew");
    setWindowFlag(Qt::Window);
    // The window is deleted when closed, so pointers to it must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(GanttTitle(m_layout.mode));

    auto* bar = addToolBar("Rīki");
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    QAction* print = bar->addAction("Parādīt izdruku");
    print->setObjectName("tbShowPrintout");
    connect(print, &QAction::triggered, this, [this] { show_printout(); });
    QAction* close = bar->addAction("Aizvērt");
    close->setObjectName("tbClose");
    connect(close, &QAction::triggered, this, &QWidget::close);

    m_scene = new QGraphicsScene(this);
    m_view = new GanttView(m_scene, this);
    m_view->setObjectName("ScrollBox1");
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setBackgroundBrush(Qt::white);
    setCentralWidget(m_view);
    connect(m_view, &GanttView::BarClicked, this, &TLaikaGrafiksPrew::OpenJob);

    m_status = new QLabel(GanttPeriodText(m_from, m_to), this);
    m_status->setObjectName("StatusText");
    statusBar()->addWidget(m_status, 1);

    BuildScene();
    resize(1100, 700);
}

QString TLaikaGrafiksPrew::StatusText() const { return m_status->text(); }

void TLaikaGrafiksPrew::BuildScene() {
    QFont plain = font();
    plain.setPointSize(8);
    QFont bold = plain;
    bold.setBold(true);
    // A pen width of 0 is cosmetic: it stays one pixel wide at any scale.
    const QPen linePen(QColor(160, 160, 160), 0);
    for (int x : m_layout.hourLineX) m_scene->addLine(x, 0, x, m_layout.hourLineHeight, linePen);
    for (const GanttHeader& h : m_layout.headers) {
        m_scene->addLine(0, h.y, h.lineWidth, h.y, QPen(Qt::black, 0));
        // The two lines, 14 units apart, bound the header band in which the hour labels sit.
        m_scene->addLine(0, h.y + 14, h.lineWidth, h.y + 14, QPen(Qt::black, 0));
        for (const GanttLabel& l : h.hours) addText(*m_scene, l, bold);
    }
    // Fill colours are random, so the same job gets a different colour each time a chart is built.
    QRandomGenerator* random = QRandomGenerator::global();
    // m_bars has an entry for every layout row; date rows keep an empty list so the indices stay
    // aligned with m_layout.rows.
    m_bars.resize(m_layout.rows.size());
    for (int r = 0; r < int(m_layout.rows.size()); ++r) {
        const GanttRow& row = m_layout.rows[size_t(r)];
        if (row.kind == GanttRow::DateRow) {
            addText(*m_scene, row.caption, bold, QColor(0, 128, 0), Qt::AlignHCenter);
            continue;
        }
        addText(*m_scene, row.caption, plain);
        addText(*m_scene, row.rightCaption, plain);
        for (int j = 0; j < int(row.jobs.size()); ++j) {
            const GanttJob& job = row.jobs[size_t(j)];
            // A job overlapping another of the agent's jobs gets a thick red
            // frame and says so in its hint.
            const QPen pen = job.overlaps ? QPen(Qt::red, 3) : QPen(Qt::black, 0);
            auto* item = m_scene->addRect(
                job.bar, pen,
                QColor(random->bounded(255), random->bounded(255), random->bounded(255)));
            item->setToolTip(job.hint);
            // Raising overlapping bars keeps their red frame on top and gives them the click
            // first.
            if (job.overlaps) item->setZValue(1);
            item->setData(kRowRole, r);
            item->setData(kJobRole, j);
            item->setCursor(Qt::PointingHandCursor);
            m_bars[size_t(r)].push_back(item);
        }
    }
    // The scene gets a 20-unit margin on the right and bottom, and the union with a 10x10 rect
    // keeps it non-empty even for an empty layout.
    m_scene->setSceneRect(m_layout.bounds().adjusted(0, 0, 20, 20) | QRect(0, 0, 10, 10));
}

QGraphicsRectItem* TLaikaGrafiksPrew::Bar(int row, int job) const {
    if (row < 0 || row >= int(m_bars.size())) return nullptr;
    if (job < 0 || job >= int(m_bars[size_t(row)].size())) return nullptr;
    return m_bars[size_t(row)][size_t(job)];
}

void TLaikaGrafiksPrew::OpenJob(int row, int job) {
    // OpenJob is public, so both indices are checked again against the layout.
    if (row < 0 || row >= int(m_layout.rows.size())) return;
    const GanttRow& r = m_layout.rows[size_t(row)];
    if (job < 0 || job >= int(r.jobs.size())) return;
    const int isn = r.jobs[size_t(job)].isn;
    // Planned time opens the service request and real time opens the service sheet; an unset
    // callback shows a notice instead.
    const auto& open = m_layout.mode == TimeMode::Planned ? m_navigation.serviceRequest
                                                          : m_navigation.serviceSheet;
    if (!open) {
        widgets::Dialogs::information(this, "Servisa pieteikumu logs nav pieejams.");
        return;
    }
    open(isn);
}

bool TLaikaGrafiksPrew::show_printout() {
    GanttPrintInput input = GanttPrintOf(m_layout, windowTitle(), m_from, m_to);
    // The window title becomes the print title; if reading the organisation fails, false is
    // returned and no preview opens.
    if (!widgets::TryDataAction(
            this, [&] { input.organisation = core::ReadOrganisation(m_app.Database()); }))
        return false;
    // The result is whatever PreviewReport reports.
    return widgets::PreviewReport(this, GanttPrintDefinition(input), GanttPrintRows(input));
}

}  // namespace dx::planning
