#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps top-level windows on the screens, whatever places and sizes the
// settings hold: a stored place may come from a larger or a second screen
// that is gone, or from hand editing.
namespace ScreenPlacement {

// A window stays where it is as long as this much of its top edge (where the
// title bar is, and so the handle to move it) lies on one screen: kGripWidth
// pixels along it (or its whole width, if narrower) and kGripHeight below it.
constexpr int kGripWidth = 100;
constexpr int kGripHeight = 20;

// The window rectangle brought onto the screens whose available areas are
// given: no larger than the nearest screen (but never below the minimum),
// and, unless its top edge is on a screen already, moved the least distance
// that puts it wholly on the nearest screen (at its top left corner when it
// cannot fit). The nearest screen is the one it overlaps most, or, when it
// overlaps none, the one closest to it. Without screens nothing changes.
QRect fitted(const QRect &window, const QSize &minimum, const QList<QRect> &screens);

// The available areas (without panels and docks) of the desktop's screens.
QList<QRect> availableAreas();

// Gives a top-level window the geometry `wanted` (the position of its frame
// and the size inside it) fitted, frame and all, onto the screens; returns
// the place given (the frame's corner and the size inside).
QRect place(QWidget *window, const QRect &wanted);

// A top-level window's outer rectangle, frame included, as the platform
// knows it now (a widget's own may lag behind a new frame).
QRect frameOf(const QWidget *window);

// Puts a top-level window's outer top-left corner (its frame's) at `corner`,
// also before the window manager has framed it.
void moveFrameTo(QWidget *window, const QPoint &corner);

// Keeps a top-level window above its owner's window, as the desktop stacks
// a dialog over its program, without making it the owner's child.
void standOver(QWidget *window, QWidget *owner);

} // namespace ScreenPlacement
