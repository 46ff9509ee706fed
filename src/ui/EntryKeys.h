#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QAbstractItemView;
class QModelIndex;

// The keyboard's way into a list, tree or table whose entries are followed
// and have a popup menu: Enter follows the selected entry, the Menu key or
// Shift+F10 opens the popup at it, Delete deletes it. Enter and Delete with
// no entry selected are left to the window (Enter then presses its default
// button), the popup key always belongs to the view.
class EntryKeys : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> follow;
        // Where the popup stands, in global coordinates: at the selected
        // entry, or at the view's top left when none is selected.
        std::function<void(const QPoint &globalPos)> popup;
        // Empty: Delete is left to the view.
        std::function<void()> remove;
    };

    // Watches the view's keys for its lifetime.
    static EntryKeys *install(QAbstractItemView *view, Actions actions);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EntryKeys(QAbstractItemView *view, Actions actions);

    QModelIndex selectedEntry() const;
    QPoint popupPosition() const;
    void openPopup();

    QAbstractItemView *m_view;
    Actions m_actions;
};
