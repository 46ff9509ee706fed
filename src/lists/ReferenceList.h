#pragma once

#include "lists/ReferenceListModel.h"

#include <QListView>

#include <functional>

class QMenu;
class QMimeData;
class DragStart;
class QTimer;

// A list of single-verse references (the history and the search results),
// one row per entry of its model (ReferenceListModel).
// A double-click, Enter or the popup's "Go to this reference" asks to go to
// the selected entry; the popup opens on a right-click or from the keyboard
// (Menu key, Shift+F10); holding the left button on an entry, or moving
// away with it held, drags the list (DragStart).
class ReferenceList : public QListView
{
    Q_OBJECT

public:
    struct Names
    {
        QString list; // e.g. "lstHistory"
        QString dragTimer; // e.g. "tmrDragHist"
        QString popupMenu; // e.g. "mnuPopupHist"
        QString goAction; // e.g. "mnuGoHist"
    };

    ReferenceList(const Names &names, QWidget *parent = nullptr);

    ReferenceListModel *entriesModel() const { return m_entries; }

    // Empty when nothing is selected.
    QString selectedEntry() const;

    // Replaces the entries; none is current or selected afterwards.
    void setEntries(const QStringList &entries);
    const QStringList &entries() const { return m_entries->entries(); }
    void clear() { setEntries({}); }
    int count() const { return int(entries().size()); }
    // The entry of a row; empty outside the list.
    QString entry(int row) const { return m_entries->entry(row); }
    // The first row whose entry is exactly `entry`; -1 when none is.
    int rowOf(const QString &entry) const { return m_entries->rowOf(entry); }
    // Where the row stands in the viewport (an invalid rectangle for none).
    QRect entryRect(int row) const;

    // Makes the row current and selects it alone; -1 leaves none.
    void setCurrentRow(int row);
    int currentRow() const;

    QTimer *dragTimer() const;
    QMenu *popupMenu() const { return m_popup; }

    // An entry's tool tip, asked for only when it is about to show, as plain
    // text; the list's own tool tip when it gives an empty text.
    using EntryToolTip = ReferenceListModel::EntryToolTip;
    void setEntryToolTip(EntryToolTip tip) { m_entries->setEntryToolTip(std::move(tip)); }

    // What a drag of the list carries: the selected entry as it stands.
    QMimeData *dragData() const;

    // Starts the drag of the list; tests replace it to watch when it happens.
    using DragStarter = std::function<void(ReferenceList *)>;
    void setDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }

Q_SIGNALS:
    void goToRequested(const QString &entry);
    // Another entry is current, by a click, a key or the program; empty when
    // none is (the list was emptied, refilled or the entry hidden).
    void currentEntryChanged(const QString &entry);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QModelIndex selectedIndex() const;
    void goToSelected();
    void beginDrag();
    static void dragWithIcon(ReferenceList *list);

    ReferenceListModel *m_entries;
    DragStart *m_dragStart;
    QMenu *m_popup;
    DragStarter m_dragStarter = &ReferenceList::dragWithIcon;
};
