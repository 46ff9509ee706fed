/*
 * Marks one button as default and holds it through a guarded pointer, so a deleted button counts
 * as none.
 */
#include "ui/DefaultButton.h"

#include <QKeyEvent>
#include <QPushButton>

void DefaultButton::set(QPushButton *button)
{
    if (m_button)
        m_button->setDefault(false);
    m_button = button;
    if (button)
        button->setDefault(true);
}

bool DefaultButton::press(const QKeyEvent *event) const
{
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || !m_button)
        return false;
    // A disabled button still takes the key.
    if (m_button->isEnabled())
        m_button->click();
    return true;
}
