/*
 * Works out window geometry on the screen's free area, given the frame margins a window adds
 * around its client area. AreaBelow is the shared step: it shrinks the free area by the frame and,
 * when an owner window is known, starts it just under that owner. FirstPlacement centres one
 * window there, and Cascade steps several down and right. FrameMargins measures a shown window's
 * frame or falls back to an estimate. KeepOnScreen and PlaceOnFirstShow apply these results to
 * real widgets, and FitTitle widens a window so its caption fits.
 */
#include "widgets/Placement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace dx::widgets {
namespace {

// Room the cascade steps down and right for each further window.
constexpr int kCascadeStep = 28;
// A title bar's buttons and margins beside the title's text.
constexpr int kTitleBarExtra = 140;

// The client area a window can take once its frame must also fit inside `available`.
QRect Shrunk(const QRect& available, const QMargins& frame) {
    return available.marginsRemoved(frame);
}

// The client area free below the owner's frame.
QRect AreaBelow(const QRect& available, const QRect& owner, const QMargins& frame) {
    // Example: available 0,0 to 1919,1039 with frame (4,30,4,4) gives top 30 and bottom 1035; an
    // owner whose bottom is 99 moves the top to 99+1+30 = 130. An owner reaching past the area's
    // bottom, or lying above it, leaves the area whole.
    QRect area = Shrunk(available, frame);
    if (!owner.isEmpty() && owner.bottom() + 1 + frame.top() > area.top() &&
        owner.bottom() + 1 + frame.top() < area.bottom())
        area.setTop(owner.bottom() + 1 + frame.top());
    return area;
}

}  // namespace

// The size is only ever shrunk to the area, never grown to it.
QRect FirstPlacement(const QRect& available, const QRect& owner, QSize wanted,
                     const QMargins& frame) {
    const QRect area = AreaBelow(available, owner, frame);
    const QSize size = wanted.boundedTo(area.size());
    // Continuing the AreaBelow example with wanted 800x600: the area is 1912 wide from x=4, so
    // left = 4 + (1912-800)/2 = 560, and the result is 560,130 at 800x600.
    const int left = area.left() + (area.width() - size.width()) / 2;
    return QRect(QPoint(left, area.top()), size);
}

// Each window's offset is step times kCascadeStep from the area's top-left, so the third window
// sits 56 px right and 56 px down.
QList<QRect> Cascade(const QRect& available, const QRect& owner, const QList<QSize>& sizes,
                     const QMargins& frame) {
    const QRect area = AreaBelow(available, owner, frame);
    QList<QRect> out;
    int step = 0;
    for (const QSize& wanted : sizes) {
        QPoint at = area.topLeft() + QPoint(step, step) * kCascadeStep;
        // Because the size is bounded by the area, a window restarted at the top-left always fits.
        QSize size = wanted.boundedTo(area.size());
        // A step that would push the window off the area starts over at the top.
        if (at.x() + size.width() - 1 > area.right() ||
            at.y() + size.height() - 1 > area.bottom()) {
            // After a restart the next window again gets step 1, since step is incremented below.
            step = 0;
            at = area.topLeft();
        }
        out << QRect(at, size);
        ++step;
    }
    return out;
}

// The margins are measured as the gap between frameGeometry and geometry on each side.
QMargins FrameMargins(const QWidget* shown) {
    if (shown && shown->isVisible()) {
        const QRect frame = shown->frameGeometry();
        const QRect inner = shown->geometry();
        const QMargins measured(inner.left() - frame.left(), inner.top() - frame.top(),
                                frame.right() - inner.right(), frame.bottom() - inner.bottom());
        // A top margin of zero means no title bar has been measured yet, so the estimate below is
        // used instead.
        if (measured.top() > 0) return measured;
    }
    return QMargins(4, 30, 4, 4);
}

// A window without a screen is left as it is.
void KeepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QMargins frame = FrameMargins(window.isVisible() ? &window : nullptr);
    const QRect area = Shrunk(screen->availableGeometry(), frame);
    QRect r = window.geometry();
    // Shrinking first makes the moves below enough. Once the size fits, moving the right and
    // bottom edges in and then the left and top cannot push an edge back out.
    r.setSize(r.size().boundedTo(area.size()));
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    // setGeometry is only called when something changed.
    if (r != window.geometry()) window.setGeometry(r);
}

void PlaceOnFirstShow(QWidget& window) {
    // A shown window, or one whose position was set explicitly (WA_Moved), is only kept on screen
    // and not placed again.
    if (window.isVisible() || window.testAttribute(Qt::WA_Moved)) {
        KeepOnScreen(window);
        return;
    }
    // Walks up through the parents' windows to the topmost one, so a dialog opened from a dialog
    // is still placed below the main window.
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    while (owner && owner->parentWidget()) owner = owner->parentWidget()->window();
    const QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen) return;
    // An owner that is not shown gives an empty rect, so the window goes to the top of the free
    // area, centred across.
    const bool ownerShown = owner && owner->isVisible();
    window.setGeometry(FirstPlacement(screen->availableGeometry(),
                                      ownerShown ? owner->frameGeometry() : QRect(),
                                      window.size().expandedTo(window.minimumSizeHint()),
                                      FrameMargins(ownerShown ? owner : nullptr)));
}

void FitTitle(QWidget& window) {
    // Title bars set their titles in bold, mostly.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int wanted = metrics.horizontalAdvance(window.windowTitle()) + kTitleBarExtra;
    // Only ever widens; a window already wide enough keeps its width.
    if (window.minimumWidth() < wanted) window.setMinimumWidth(wanted);
}

}  // namespace dx::widgets
