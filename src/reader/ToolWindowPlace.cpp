#include "reader/ToolWindowPlace.h"

#include "ui/FrameCorner.h"
#include "ui/ScreenPlacement.h"
#include "ui/Twips.h"

#include <QRect>
#include <QWidget>

void ToolWindowPlace::restore(QWidget *window, int left, int top)
{
    // The stored place, before it is fitted onto the screens, so that a
    // corrected one is written back at exit.
    m_restored = QPoint(Twips::toPixelsX(window, left), Twips::toPixelsY(window, top));
    if (!m_corner)
        m_corner = new FrameCorner(window);
    m_corner->restore(ScreenPlacement::place(window, QRect(m_restored, window->size())).topLeft());
}

void ToolWindowPlace::store(const QWidget *window, int &left, int &top) const
{
    if (const QPoint at = m_corner ? m_corner->corner() : window->pos(); at != m_restored) {
        left = Twips::fromPixelsX(window, at.x());
        top = Twips::fromPixelsY(window, at.y());
    }
}
