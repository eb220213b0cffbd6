#pragma once

#include <QWidget>
#include <optional>

#include "report/Chart.h"

namespace dx::widgets {

/// A chart on screen: laid out by `report::LayChart` for the widget's size
/// (text measured in the widget's fonts) and drawn by `report::PaintChart`,
/// as a printed chart is. A click on a bar, a line's point or a category's
/// label says which (`clicked`); the pointer turns into a hand over them.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    void setChart(report::Chart chart);
    const report::Chart& chart() const { return m_chart; }
    /// The drawing for the widget's present size.
    const report::ChartGeometry& chartGeometry();
    /// Whether clicks on bars and points are offered.
    void setClickable(bool clickable) { m_clickable = clickable; }

    QSize sizeHint() const override { return {360, 220}; }

signals:
    /// A bar or point (`series` >= 0) or a category's label (`series` -1).
    void clicked(int series, int category);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    report::Chart m_chart;
    std::optional<report::ChartGeometry> m_geometry;
    bool m_clickable = true;
};

}  // namespace dx::widgets
