/*
 * Filters the events of a pane and its viewport and turns them into signals about verses. A
 * pointer position becomes a text position through the pane's cursor, and the verse map turns that
 * into a verse. m_hovered keeps the last verse told, so moving within one verse emits nothing
 * more.
 */
#include "reader/VerseHover.h"

#include "reader/PaneVerses.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

VerseHover::VerseHover(PaneVerses &verses)
    : QObject(&verses)
    , m_verses(verses)
{
    QPlainTextEdit *pane = verses.pane();
    // Mouse events arrive at the viewport and keys at the pane, hence a filter on both. Without
    // tracking, moves would come only while a button is held.
    pane->viewport()->setMouseTracking(true);
    pane->viewport()->installEventFilter(this);
    pane->installEventFilter(this);
    // A new text has other verses under the pointer.
    connect(pane, &QPlainTextEdit::textChanged, this, [this] { setHovered(0); });
}

int VerseHover::verseAt(const QPoint &point)
{
    QPlainTextEdit *pane = m_verses.pane();
    const QTextCursor at = pane->cursorForPosition(point);
    // Below the last line the pointer is over no verse.
    if (pane->cursorRect(at).bottom() < point.y() && at.atEnd())
        return 0;
    return m_verses.map().verseAt(at.position());
}

void VerseHover::setHovered(int verse)
{
    if (verse == m_hovered)
        return;
    m_hovered = verse;
    Q_EMIT hovered(verse);
}

bool VerseHover::eventFilter(QObject *watched, QEvent *event)
{
    QPlainTextEdit *pane = m_verses.pane();
    if (watched == pane) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
            && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            bool accepted = false;
            // The receiver answers through the reference, so it must run before the emit returns,
            // as a direct connection does. An accepted Space is kept from the pane.
            Q_EMIT spacePressed(accepted);
            return accepted;
        }
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        setHovered(verseAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        break;
    case QEvent::Leave:
        setHovered(0);
        break;
    case QEvent::MouseButtonPress:
        m_pressedAt = static_cast<QMouseEvent *>(event)->position().toPoint();
        break;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        // With a drag distance of 10, a release 3 across and 4 down from the press (7) is a click;
        // 6 and 4 (10) is not.
        if (mouse->button() == Qt::LeftButton
            && (at - m_pressedAt).manhattanLength() < QApplication::startDragDistance()) {
            if (const int verse = verseAt(at))
                Q_EMIT clicked(verse);
        }
        break;
    }
    default:
        break;
    }
    // Mouse events are passed on, so the pane still selects text and places its cursor.
    return QObject::eventFilter(watched, event);
}
