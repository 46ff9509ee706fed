#pragma once

#include <QPointer>
#include <QPushButton>

class QKeyEvent;

// The default button of a window that has none of its own (a main window):
// the one button drawn as default, pressed by Enter.
class DefaultButton
{
public:
    // Makes `button` the default one (null: none).
    void set(QPushButton *button);
    QPushButton *button() const { return m_button; }

    // Enter or Return presses the default button when it is enabled; true
    // when the key was taken.
    bool press(const QKeyEvent *event) const;

private:
    QPointer<QPushButton> m_button;
};
