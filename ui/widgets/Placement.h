#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

namespace dx::widgets {

/// Where a window goes on its first use: below `owner` (the frame of the
/// window it belongs to, e.g. the main window's strip; empty when none),
/// inside `available` (the screen's free area), at `wanted` size shrunk to
/// what fits, centred across. `frame` is what the window's frame adds
/// (left, top, right, bottom as a QRect's margins would). Returns the
/// client geometry.
QRect FirstPlacement(const QRect& available, const QRect& owner, QSize wanted,
                     const QMargins& frame);

/// The windows cascaded below `owner`, each kept within `available` (the
/// client geometries, in the order of `sizes`).
QList<QRect> Cascade(const QRect& available, const QRect& owner, const QList<QSize>& sizes,
                     const QMargins& frame);

/// What a window's frame adds around it: measured on `shown` (a window
/// already on the screen) or an estimate for the title bar.
QMargins FrameMargins(const QWidget* shown);

/// Keeps `window` (placed, not necessarily shown) within its screen's free
/// area: shrunk to fit, then moved in.
void KeepOnScreen(QWidget& window);

/// Before a window of the program's own is first shown: below the main
/// window's strip (its topmost owner), within the screen, at its size made to
/// fit; a window placed before is only kept on the screen.
void PlaceOnFirstShow(QWidget& window);

/// Widens `window` so its title is not cut (a small dialog's title bar).
void FitTitle(QWidget& window);

}  // namespace dx::widgets
