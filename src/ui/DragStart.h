#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QMouseEvent;
class QTimer;
class QWidget;

// When a press of the left button on a control becomes a drag: once the
// pointer, with the button still held, has left the platform's drag distance
// (QApplication::startDragDistance) around the press, or once the button has
// been held for kHoldMs. A release before either is a plain click, even when
// the hand shook a little in between.
class DragStart : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHoldMs = 250;

    // `start` begins the drag; the hold timer is a child named `timerName`.
    DragStart(QWidget *control, const QString &timerName, std::function<void()> start);

    QTimer *timer() const { return m_timer; }
    bool isArmed() const;

    // A left-button press at `pos` that may become a drag.
    void arm(const QPoint &pos);
    // A move while armed: starts the drag once the pointer is far enough
    // from the press. True when the move belongs to the press (armed), so
    // the control should not treat it as its own.
    bool move(const QMouseEvent *event);
    // The button went up, or the press is no longer one to drag.
    void disarm();

private:
    void begin();

    QTimer *m_timer;
    std::function<void()> m_start;
    QPoint m_pressedAt;
};
