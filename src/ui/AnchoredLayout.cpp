/*
 * Watches the container for resizes and recomputes each control from its recorded design
 * rectangle, not from its current one, so repeated resizes add no drift.
 */
#include "ui/AnchoredLayout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

AnchoredLayout::AnchoredLayout(QWidget *container)
    : QObject(container)
    , m_container(container)
{
    container->installEventFilter(this);
}

void AnchoredLayout::add(QWidget *control, int edges)
{
    // Later controls share this size, so add them all before the container is resized.
    if (m_controls.isEmpty())
        m_designed = m_container->size();
    m_controls.append({control, control->geometry(), edges});
}

bool AnchoredLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        arrange();
    return QObject::eventFilter(watched, event);
}

void AnchoredLayout::arrange()
{
    // A container smaller than designed counts as no growth: designed 400 wide, 460 gives 60 and
    // 380 gives 0.
    const int dW = std::max(m_container->width() - m_designed.width(), 0);
    const int dH = std::max(m_container->height() - m_designed.height(), 0);
    for (const Anchored &a : std::as_const(m_controls)) {
        QRect r = a.designed;
        if (a.edges & Right) {
            if (a.edges & Left)
                r.setWidth(r.width() + dW);
            else
                r.moveLeft(r.left() + dW);
        }
        // With neither bottom nor right set, the designed rectangle is applied unchanged.
        if (a.edges & Bottom) {
            if (a.edges & Top)
                r.setHeight(r.height() + dH);
            else
                r.moveTop(r.top() + dH);
        }
        a.control->setGeometry(r);
    }
}
