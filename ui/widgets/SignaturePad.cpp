/*
 * A white drawing surface for a signature, filled from mouse, pen tablet and touch input. Every
 * input path calls stroke, which paints an antialiased black segment into m_picture with a width
 * set by pressure, repaints only the area around it, clears m_empty and emits changed. m_drawing
 * and m_last link mouse and tablet moves into continuous strokes. paintEvent shows the picture
 * with a dashed border and a signing line. The picture grows when the pad grows but never shrinks,
 * so clear is the only way to erase it.
 */
#include "widgets/SignaturePad.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>

namespace dx::widgets {

namespace {
// A mouse has no pressure: strokes as of a pen pressed half way.
constexpr double kMousePressure = 0.5;
}  // namespace

SignaturePad::SignaturePad(QWidget* parent) : QWidget(parent) {
    setObjectName("SignaturePad");
    // Touch events are taken so that fingers draw through event() below.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_StaticContents);
    setCursor(Qt::CrossCursor);
    setMinimumSize(320, 120);
    m_picture = QImage(sizeHint(), QImage::Format_RGB32);
    // The picture starts white at the size hint; resizeEvent enlarges it as needed.
    m_picture.fill(Qt::white);
}

// Listeners hear changed for a clear as well as for every stroke.
void SignaturePad::clear() {
    m_picture.fill(Qt::white);
    m_empty = true;
    update();
    emit changed();
}

void SignaturePad::resizeEvent(QResizeEvent* event) {
    // Grows with the pad, keeping what was drawn.
    if (width() > m_picture.width() || height() > m_picture.height()) {
        // Each side takes the larger of the pad and the picture, so making the pad smaller keeps
        // strokes that are now out of view.
        QImage larger(
            QSize(std::max(width(), m_picture.width()), std::max(height(), m_picture.height())),
            QImage::Format_RGB32);
        larger.fill(Qt::white);
        QPainter(&larger).drawImage(0, 0, m_picture);
        m_picture = larger;
    }
    QWidget::resizeEvent(event);
}

void SignaturePad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    // The border and the line are painted over the picture only, never into it, so they are not
    // part of the signature.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The line to sign on.
    p.drawLine(20, height() * 3 / 4, width() - 20, height() * 3 / 4);
}

void SignaturePad::stroke(const QPointF& from, const QPointF& to, double pressure) {
    QPainter p(&m_picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The width runs from 1 px at no pressure to 5 px at full pressure; the mouse's 0.5 gives 3
    // px.
    p.setPen(QPen(Qt::black, 1.0 + 4.0 * std::clamp(pressure, 0.0, 1.0), Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    m_empty = false;
    const int pad = 6;
    // The padding of 6 px covers the round caps and antialiasing past the segment's bounding box,
    // which at most half of 5 px needs.
    update(QRectF(from, to).normalized().toAlignedRect().adjusted(-pad, -pad, pad, pad));
    emit changed();
}

void SignaturePad::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_drawing = true;
    m_last = event->position();
    // A press draws a dot, a zero-length segment, so a single click leaves a mark.
    stroke(m_last, m_last, kMousePressure);
}

void SignaturePad::mouseMoveEvent(QMouseEvent* event) {
    // A move counts only while a stroke started by the left button is still held.
    if (!m_drawing || !(event->buttons() & Qt::LeftButton)) return;
    stroke(m_last, event->position(), kMousePressure);
    m_last = event->position();
}

void SignaturePad::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing any other button does not end the stroke.
    if (event->button() == Qt::LeftButton) m_drawing = false;
}

void SignaturePad::tabletEvent(QTabletEvent* event) {
    switch (event->type()) {
        case QEvent::TabletPress:
            m_drawing = true;
            m_last = event->position();
            // Tablet strokes use the pen's own pressure.
            stroke(m_last, m_last, event->pressure());
            break;
        case QEvent::TabletMove:
            if (m_drawing) {
                stroke(m_last, event->position(), event->pressure());
                m_last = event->position();
            }
            break;
        case QEvent::TabletRelease:
            m_drawing = false;
            break;
        default:
            break;
    }
    // Accepted: no mouse events are made from the pen's.
    event->accept();
}

// Touch events are handled here because QWidget has no dedicated handler for them; every other
// event goes to QWidget::event.
bool SignaturePad::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto* touch = static_cast<QTouchEvent*>(event);
            for (const QEventPoint& point : touch->points()) {
                // A finger has a pressure of 1 on most screens, none on some.
                const double pressure = point.pressure() > 0 ? point.pressure() * 0.6 : 0.6;
                // Released and stationary points draw nothing; each point carries its own last
                // position, so no m_last is needed.
                if (point.state() == QEventPoint::Pressed)
                    stroke(point.position(), point.position(), pressure);
                else if (point.state() == QEventPoint::Updated)
                    stroke(point.lastPosition(), point.position(), pressure);
            }
            // Accepting the touch keeps this widget receiving the touch updates that follow.
            event->accept();
            return true;
        }
        default:
            return QWidget::event(event);
    }
}

}  // namespace dx::widgets
