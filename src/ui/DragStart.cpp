#include "ui/DragStart.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

DragStart::DragStart(QWidget *control, const QString &timerName, std::function<void()> start)
    : QObject(control)
    , m_timer(new QTimer(control))
    , m_start(std::move(start))
{
    m_timer->setObjectName(timerName);
    m_timer->setInterval(kHoldMs);
    m_timer->setSingleShot(true);
    // A coarse timer may fire a twentieth early; the hold is a quarter second.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &DragStart::begin);
}

bool DragStart::isArmed() const
{
    return m_timer->isActive();
}

void DragStart::arm(const QPoint &pos)
{
    m_pressedAt = pos;
    m_timer->start();
}

bool DragStart::move(const QMouseEvent *event)
{
    if (!isArmed())
        return false;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release was lost (it happened outside, say): no drag.
        disarm();
        return false;
    }
    if ((event->position().toPoint() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance())
        begin();
    return true;
}

void DragStart::disarm()
{
    m_timer->stop();
}

void DragStart::begin()
{
    m_timer->stop();
    if (m_start)
        m_start();
}
