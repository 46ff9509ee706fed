#include "ui/EntryKeys.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace {

// Enter, Return and the keypad's Enter, without other modifiers.
bool isEnter(const QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The Menu key, or Shift+F10.
bool isPopupKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace

EntryKeys::EntryKeys(QAbstractItemView *view, Actions actions)
    : QObject(view)
    , m_view(view)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("entryKeys"));
}

EntryKeys *EntryKeys::install(QAbstractItemView *view, Actions actions)
{
    auto *keys = new EntryKeys(view, std::move(actions));
    view->installEventFilter(keys);
    return keys;
}

QModelIndex EntryKeys::selectedEntry() const
{
    const QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection)
        return {};
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && selection->isSelected(current))
        return current;
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

QPoint EntryKeys::popupPosition() const
{
    QWidget *viewport = m_view->viewport();
    const QModelIndex entry = selectedEntry();
    if (!entry.isValid())
        return viewport->mapToGlobal(QPoint(0, 0));
    m_view->scrollTo(entry);
    const QRect rect = m_view->visualRect(entry).intersected(viewport->rect());
    // Over the entry's text, below its first letters, as a right-click there would be.
    return viewport->mapToGlobal(QPoint(rect.left() + rect.height() / 2, rect.center().y()));
}

void EntryKeys::openPopup()
{
    if (m_actions.popup)
        m_actions.popup(popupPosition());
}

bool EntryKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    if (event->type() == QEvent::KeyPress) {
        // A key an in-place editor left unused comes up to the view: it is the editor's.
        const QWidget *focus = m_view->window()->focusWidget();
        if (focus && focus != m_view && m_view->isAncestorOf(focus))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (isPopupKey(key)) {
            openPopup();
            return true;
        }
        if (isEnter(key) && m_actions.follow && selectedEntry().isValid()) {
            m_actions.follow();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && m_actions.remove
            && selectedEntry().isValid()) {
            m_actions.remove();
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        // Where the window system turns the Menu key into a popup request of
        // its own, the key press above may never come. Mouse requests are the
        // view's, which opens its popup when the button is released.
        auto *request = static_cast<QContextMenuEvent *>(event);
        if (request->reason() == QContextMenuEvent::Mouse)
            return false;
        openPopup();
        return true;
    }
    return false;
}
