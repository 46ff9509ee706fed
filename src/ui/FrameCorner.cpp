#include "ui/FrameCorner.h"

#include "ui/ScreenPlacement.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

FrameCorner::FrameCorner(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_corner(ScreenPlacement::frameOf(window).topLeft())
    , m_watch(new QTimer(this))
{
    window->installEventFilter(this);
    // The frame may come without any event for the window itself, and the
    // window manager answers a move in its own time: it is watched a while.
    m_watch->setInterval(kWatchMs);
    connect(m_watch, &QTimer::timeout, this, &FrameCorner::watch);
}

void FrameCorner::restore(const QPoint &corner)
{
    m_corner = corner;
    if (framedInNormalState())
        moveShownFrame();
    else
        ScreenPlacement::moveFrameTo(m_window, corner);
    m_pending = true;
    m_heldOnce = false;
    m_ticks = 0;
    m_steadyTicks = 0;
    m_corrections = 0;
    if (m_window->isVisible())
        m_watch->start();
}

bool FrameCorner::framedInNormalState() const
{
    const Qt::WindowStates abnormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    // Until the window manager has framed it, the frame is the window itself
    // (or, for a moment, one of an older size).
    const QRect frame = ScreenPlacement::frameOf(m_window);
    const QRect inside = m_window->geometry();
    return m_window->isVisible() && !(m_window->windowState() & abnormal) && frame.contains(inside)
        && frame.top() < inside.top();
}

void FrameCorner::moveShownFrame()
{
    // The widget's own idea of its frame may still be the unframed one, and
    // a move through it would put the inside at the corner: the native
    // window is given the inside's place under the frame as it is now.
    QWindow *handle = m_window->windowHandle();
    const QMargins frame = handle->frameMargins();
    handle->setPosition(m_corner + QPoint(frame.left(), frame.top()));
}

QPoint FrameCorner::corner() const
{
    // Until the restored corner has been seen once, wherever the window
    // manager puts the window in between (the inside at the corner, or for a
    // moment the screen's corner) is no move of the reader's.
    if (m_pending && !m_heldOnce)
        return m_corner;
    if (framedInNormalState()) {
        const QRect frame = ScreenPlacement::frameOf(m_window);
        const QPoint insideOffset = m_window->geometry().topLeft() - frame.topLeft();
        if (m_pending && frame.topLeft() == m_corner - insideOffset)
            return m_corner;
        return frame.topLeft();
    }
    if (m_pending)
        return m_corner;
    if (m_framed && m_window->isVisible())
        return m_window->normalGeometry().topLeft() - m_margins;
    return m_corner;
}

void FrameCorner::watch()
{
    if (!m_pending || ++m_ticks > kMaxTicks) {
        m_pending = false;
        m_watch->stop();
        return;
    }
    if (!framedInNormalState())
        return;
    if (ScreenPlacement::frameOf(m_window).topLeft() == m_corner) {
        m_heldOnce = true;
        if (++m_steadyTicks >= kSteadyTicks) {
            m_pending = false;
            m_watch->stop();
        }
        return;
    }
    m_steadyTicks = 0;
    if (++m_corrections > kMaxCorrections) {
        m_pending = false;
        m_watch->stop();
        return;
    }
    // Taken for the inside's place, or moved by the window manager after.
    moveShownFrame();
}

bool FrameCorner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && m_pending) {
        m_ticks = 0;
        m_watch->start();
    }
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && framedInNormalState()) {
        m_framed = true;
        m_margins = m_window->geometry().topLeft() - ScreenPlacement::frameOf(m_window).topLeft();
        if (m_pending && ScreenPlacement::frameOf(m_window).topLeft() == m_corner)
            m_heldOnce = true;
        // Kept for when the window is hidden.
        if (!m_pending)
            m_corner = ScreenPlacement::frameOf(m_window).topLeft();
    }
    return QObject::eventFilter(watched, event);
}
