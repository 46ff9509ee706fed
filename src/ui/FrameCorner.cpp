#include "ui/FrameCorner.h"

#include "ui/ScreenPlacement.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

FrameCorner::FrameCorner(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_corner(ScreenPlacement::frameOf(window).topLeft())
    , m_watch(new QTimer(this))
{
    window->installEventFilter(this);
    // The frame may arrive without any event for the window itself.
    m_watch->setInterval(kWatchMs);
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (!m_pending || ++m_watched > kWatchTicks)
            m_watch->stop();
        else
            correct();
    });
}

void FrameCorner::restore(const QPoint &corner)
{
    m_corner = corner;
    ScreenPlacement::moveFrameTo(m_window, corner);
    // Until the frame is seen there: the window manager may still move it.
    m_pending = !(framedInNormalState() && ScreenPlacement::frameOf(m_window).topLeft() == corner);
    m_corrections = 0;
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

QPoint FrameCorner::corner() const
{
    if (m_pending)
        return m_corner;
    if (framedInNormalState())
        return ScreenPlacement::frameOf(m_window).topLeft();
    if (m_framed && m_window->isVisible())
        return m_window->normalGeometry().topLeft() - m_margins;
    return m_corner;
}

void FrameCorner::correct()
{
    // One correction at a time: the window manager has not answered yet.
    if (!m_pending || m_correcting || !framedInNormalState())
        return;
    // The place may have been taken for the inside; the frame is known now.
    // A few tries, so as never to fight the reader.
    if (ScreenPlacement::frameOf(m_window).topLeft() == m_corner || ++m_corrections > kMaxCorrections) {
        m_pending = false;
        return;
    }
    m_window->move(m_corner);
    m_correcting = true;
    // The window manager answers in its own time, and may move it once more.
    QTimer::singleShot(kSettleMs, this, [this] {
        m_correcting = false;
        correct();
    });
}

bool FrameCorner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && m_pending) {
        m_watched = 0;
        m_watch->start();
    }
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && framedInNormalState()) {
        m_framed = true;
        m_margins = m_window->geometry().topLeft() - ScreenPlacement::frameOf(m_window).topLeft();
        correct();
        // Kept for when the window is hidden.
        if (!m_pending)
            m_corner = ScreenPlacement::frameOf(m_window).topLeft();
    }
    return QObject::eventFilter(watched, event);
}
