#pragma once

#include <QListWidget>

#include <functional>

class QMenu;
class QMimeData;
class DragStart;
class QTimer;

// A list of single-verse references (the history and the search results).
// A double-click, Enter or the popup's "Go to this reference" asks to go to
// the selected entry; the popup opens on a right-click or from the keyboard
// (Menu key, Shift+F10); holding the left button on an entry, or moving
// away with it held, drags the list (DragStart).
class ReferenceList : public QListWidget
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

    // Empty when nothing is selected.
    QString selectedEntry() const;

    void setEntries(const QStringList &entries);
    QStringList entries() const;

    QTimer *dragTimer() const;
    QMenu *popupMenu() const { return m_popup; }

    // An entry's tool tip, asked for only when it is about to show, as plain
    // text; the list's own tool tip when it gives an empty text.
    using EntryToolTip = std::function<QString(const QString &entry)>;
    void setEntryToolTip(EntryToolTip tip) { m_entryToolTip = std::move(tip); }

    // What a drag of the list carries: the selected entry as it stands.
    QMimeData *dragData() const;

    // Starts the drag of the list; tests replace it to watch when it happens.
    using DragStarter = std::function<void(ReferenceList *)>;
    void setDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }

Q_SIGNALS:
    void goToRequested(const QString &entry);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void goToSelected();
    void beginDrag();
    static void dragWithIcon(ReferenceList *list);

    DragStart *m_dragStart;
    QMenu *m_popup;
    DragStarter m_dragStarter = &ReferenceList::dragWithIcon;
    EntryToolTip m_entryToolTip;
};
