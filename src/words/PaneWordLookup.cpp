/*
 * Turns mouse, menu, shortcut and tool tip events of a text pane into requests about the word
 * under them. The pointer paths start in eventFilter() and the shortcut in an action added to the
 * pane; they find their word through wordOfCursor(). A look-up leaves as lookUpRequested(), while
 * the tool tip text comes from the callback given to the constructor.
 */
#include "words/PaneWordLookup.h"

#include "ui/PlainText.h"
#include "words/WordStudy.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

PaneWordLookup::PaneWordLookup(QPlainTextEdit *pane, ShortForm shortForm, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
    , m_viewport(pane->viewport())
    , m_shortForm(std::move(shortForm))
{
    // The viewport, not the pane, receives the mouse, context menu and tool tip events of the text
    // area, so the filter has to sit there.
    pane->viewport()->installEventFilter(this);
    auto *lookUp = new QAction(tr("Look up word"), pane);
    lookUp->setObjectName(QStringLiteral("actLookUpWord"));
    lookUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // The shortcut fires only while the pane itself has the focus, so other widgets can use the
    // same keys without ambiguity.
    lookUp->setShortcutContext(Qt::WidgetShortcut);
    connect(lookUp, &QAction::triggered, this, [this] { Q_EMIT lookUpRequested(wordAtCaret()); });
    pane->addAction(lookUp);
}

namespace {

QString wordOfCursor(const QTextCursor &cursor)
{
    return wordAt(cursor.block().text(), cursor.positionInBlock());
}

} // namespace

QString PaneWordLookup::wordAtPoint(const QPoint &point) const
{
    // The cursor is the one nearest to the point, so a point past the end of a line can still give
    // its last word.
    return wordOfCursor(m_pane->cursorForPosition(point));
}

QString PaneWordLookup::wordAtCaret() const
{
    return wordOfCursor(m_pane->textCursor());
}

QMenu *PaneWordLookup::popupMenu(const QPoint &point)
{
    // The standard menu belongs to whoever asks for it, so the caller of popupMenu() must see to
    // its deletion.
    QMenu *menu = m_pane->createStandardContextMenu(m_pane->viewport()->mapToGlobal(point));
    const QString word = wordAtPoint(point);
    if (!word.isEmpty()) {
        auto *item = new QAction(tr("Look up %1").arg(word), menu);
        item->setObjectName(QStringLiteral("mnuLookUpWord"));
        connect(item, &QAction::triggered, this, [this, word] { Q_EMIT lookUpRequested(word); });
        menu->insertAction(menu->actions().value(0), item);
        menu->insertSeparator(menu->actions().value(1));
    }
    return menu;
}

bool PaneWordLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ControlModifier))
            return false;
        const QString word = wordAtPoint(mouse->position().toPoint());
        if (word.isEmpty())
            return false;
        Q_EMIT lookUpRequested(word);
        return true;
    }
    case QEvent::ContextMenu: {
        const auto *context = static_cast<QContextMenuEvent *>(event);
        QMenu *menu = popupMenu(context->pos());
        // popup() returns at once and no pointer to the menu is kept, so it must delete itself on
        // closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(context->globalPos());
        return true;
    }
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        // An empty callback must be ruled out here, because calling an empty std::function throws.
        if (!(QGuiApplication::keyboardModifiers() & Qt::ControlModifier) || !m_shortForm)
            return false;
        const QString word = wordAtPoint(help->pos());
        if (word.isEmpty())
            return false;
        QToolTip::showText(help->globalPos(), plainToolTip(m_shortForm(word)), m_pane->viewport());
        return true;
    }
    default:
        return false;
    }
}
