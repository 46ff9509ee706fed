/*
 * Puts a pane's caret on the first visible line when a plain movement key arrives while the caret
 * is out of view. The filter sees the key before the pane does and then passes it on, so the pane
 * moves the caret from its new place.
 */
#include "reader/PaneCaret.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

bool movesTheCaret(const QKeyEvent *key)
{
    // With Shift the reader extends a selection from where it is.
    if (key->modifiers() & Qt::ShiftModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

PaneCaret::PaneCaret(QPlainTextEdit *pane)
    : QObject(pane)
    , m_pane(pane)
{
    pane->installEventFilter(this);
}

bool PaneCaret::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast holds for key events only.
    if (event->type() == QEvent::KeyPress && movesTheCaret(static_cast<QKeyEvent *>(event))
        && !m_pane->viewport()->rect().intersects(m_pane->cursorRect())) {
        const QRect view = m_pane->viewport()->rect();
        m_pane->setTextCursor(m_pane->cursorForPosition(QPoint(view.left() + 1, view.top() + 1)));
    }
    return QObject::eventFilter(watched, event);
}
