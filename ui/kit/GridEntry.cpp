/*
 * CancelOnEnteringGrid installs a GridEntry filter on a grid. The filter is a child of the grid,
 * so it lives as long as the grid does. It calls the cancel callback when the user moves the focus
 * into the grid, and, when asked, on every key press.
 */
#include "kit/GridEntry.h"

#include <QAbstractItemView>
#include <QFocusEvent>

namespace dx::kit {
namespace {

class GridEntry : public QObject {
public:
    GridEntry(QAbstractItemView& grid, std::function<void()> cancel, bool onKeys)
        : QObject(&grid), m_cancel(std::move(cancel)), m_onKeys(onKeys) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the grid, the filter runs before the grid's own handling. Returning the
        // base result passes the event on, so the grid still moves to the clicked row or handles
        // the key.
        if (Entered(*event) || (m_onKeys && event->type() == QEvent::KeyPress)) m_cancel();
        return QObject::eventFilter(watched, event);
    }

private:
    // The user's own entering only: the focus coming back when a message or
    // a window closes leaves the edit alone.
    static bool Entered(const QEvent& event) {
        if (event.type() != QEvent::FocusIn) return false;
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
        // Focus from popups, window activation or other reasons leaves the edit alone.
        return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
               reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    }

    std::function<void()> m_cancel;
    bool m_onKeys;
};

}  // namespace

void CancelOnEnteringGrid(QAbstractItemView& grid, std::function<void()> cancel, bool onKeys) {
    // Each call adds a further filter, so calling twice on one grid runs both callbacks.
    grid.installEventFilter(new GridEntry(grid, std::move(cancel), onKeys));
}

}  // namespace dx::kit
