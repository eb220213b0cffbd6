/*
 * Lays out and draws a report chart inside a widget, and keeps that layout until it no longer
 * fits. chartGeometry builds the layout only when none is cached, measuring text in the widget's
 * own fonts. setChart and resizeEvent discard the cache, so the next paint or mouse event lays the
 * chart out again. Mouse moves and releases hit-test that same layout to set the cursor and to
 * emit clicked.
 */
#include "widgets/ChartView.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "report/Layout.h"

namespace dx::widgets {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    // Without tracking, mouseMoveEvent would come only while a button is held, so the hand cursor
    // would never show on hover.
    setMouseTracking(true);
    setMinimumSize(200, 140);
    report::EnsureFonts();
}

void ChartView::setChart(report::Chart chart) {
    m_chart = std::move(chart);
    m_geometry.reset();
    update();
}

const report::ChartGeometry& ChartView::chartGeometry() {
    if (!m_geometry) {
        const report::ChartMeasure measure{
            [this](const report::FontSpec& f, const QString& t) {
                return QFontMetricsF(f.font(), this).horizontalAdvance(t);
            },
            [this](const report::FontSpec& f) { return QFontMetricsF(f.font(), this).height(); },
            logicalDpiX() / 25.4};
        m_geometry = report::LayChart(m_chart, QSizeF(size()), measure);
    }
    return *m_geometry;
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    report::PaintChart(painter, chartGeometry());
}

void ChartView::resizeEvent(QResizeEvent* event) {
    // The cached layout was made for the old size; the next paint lays out again.
    m_geometry.reset();
    QWidget::resizeEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    const bool over = m_clickable && report::ChartHitAt(chartGeometry(), event->position());
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_clickable && event->button() == Qt::LeftButton)
        if (const auto hit = report::ChartHitAt(chartGeometry(), event->position()))
            emit clicked(hit->series, hit->category);
    QWidget::mouseReleaseEvent(event);
}

}  // namespace dx::widgets
