#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace dx::widgets {

/// A surface to sign on with the mouse, a pen (tablet events; the pen's
/// pressure sets the stroke's width) or a finger (touch events). Draws in
/// black on white into a picture of the pad's size.
class SignaturePad : public QWidget {
    Q_OBJECT
public:
    explicit SignaturePad(QWidget* parent = nullptr);

    /// What was drawn, white where nothing was; the pad's size.
    QImage picture() const { return m_picture; }
    /// Nothing drawn since the start or the last clear().
    bool isEmpty() const { return m_empty; }
    void clear();

    QSize sizeHint() const override { return {520, 200}; }

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// A stroke from `from` to `to`; `pressure` 0..1.
    void stroke(const QPointF& from, const QPointF& to, double pressure);

    QImage m_picture;
    bool m_empty = true;
    bool m_drawing = false;
    QPointF m_last;
};

}  // namespace dx::widgets
