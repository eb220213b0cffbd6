#pragma once

#include <QDate>
#include <QGraphicsView>
#include <QMainWindow>
#include <vector>

#include "planning/logic/GanttLayout.h"

class QGraphicsRectItem;
class QGraphicsScene;
class QLabel;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::planning {

/// The chart's view: a click on a bar opens its job.
class GanttView : public QGraphicsView {
    Q_OBJECT
public:
    using QGraphicsView::QGraphicsView;

signals:
    void BarClicked(int row, int job);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

/// A Gantt chart of one selection: a day's hour header and date line, then
/// a line per agent with a bar per job, drawn on a graphics scene from the
/// window-free layout. A click on a bar opens the request (planned time) or
/// the execution sheet (real time) in the service window; "Parādīt izdruku"
/// prints the same rows. Each chart is a window of its own, deleted when
/// closed.
class TLaikaGrafiksPrew : public QMainWindow {
    Q_OBJECT
public:
    TLaikaGrafiksPrew(core::TData& app, const kit::Navigation& navigation, GanttLayout layout,
                      const QDate& from, const QDate& to, QWidget* parent = nullptr);

    const GanttLayout& Layout() const { return m_layout; }
    GanttView* View() const { return m_view; }
    /// The bar of a job, for a click in tests; nullptr when there is none.
    QGraphicsRectItem* Bar(int row, int job) const;
    QString StatusText() const;

    /// "Parādīt izdruku": the printout's preview; false when it did not show.
    bool show_printout();
    /// Opens the job of a bar.
    void OpenJob(int row, int job);

private:
    void BuildScene();

    core::TData& m_app;
    const kit::Navigation& m_navigation;
    GanttLayout m_layout;
    QDate m_from;
    QDate m_to;
    QGraphicsScene* m_scene = nullptr;
    GanttView* m_view = nullptr;
    QLabel* m_status = nullptr;
    std::vector<std::vector<QGraphicsRectItem*>> m_bars;
};

}  // namespace dx::planning
