#pragma once

#include "xref/XRefValue.h"

#include <QWidget>

#include <functional>
#include <optional>

class Catalogue;
class ReadingPlace;
class frmLookup;
class QAction;
class QMenu;
class QMenuBar;
class DragStart;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The cross-reference window: the rows of the chapter being read, each a
// reference with its comment. It is the working copy of the chapter's value:
// every change is made to the rows and then announced, and the reading
// window writes the rows back. The reader's close box only hides it.
class frmXRef : public QWidget
{
    Q_OBJECT

public:
    explicit frmXRef(QWidget *owner);

    // The rows of the current chapter, replacing all.
    void setRows(const QList<XRefRow> &rows);
    // The same rows shown again: as setRows() leaves them, none selected and
    // the first in view, without making them anew.
    void showRowsAgain();
    QList<XRefRow> rows() const;

    // -1 when no row is selected.
    int selectedRow() const;
    void selectRow(int row);

    // What a drop target reads from this list: the selected row's text and
    // comment; nothing when no row is selected.
    std::optional<XRefRow> selectedRowData() const;

    // Rows are checked against the books before they are followed or edited.
    void setCatalogue(Catalogue *catalogue) { m_catalogue = catalogue; }
    // Where the reader is, for the dialog's first choice.
    void setReadingPlace(const ReadingPlace *place) { m_place = place; }
    // Asked before a row is added or changed to refer to chapter `chapter`
    // of `book`: false refuses it (the check has said why), and the rows
    // stay as they were.
    using LinkCheck = std::function<bool(int book, int chapter)>;
    void setLinkCheck(LinkCheck check) { m_linkCheck = std::move(check); }
    // The create-reference dialog, in its comment layout.
    void setLookup(frmLookup *lookup) { m_lookup = lookup; }

    // Bookmarks dragged from this tree are dropped as their passages; the
    // function gives the dragged bookmark's data, or nothing when there is
    // no dragged bookmark any more.
    using BookmarkData = std::function<std::optional<QString>()>;
    void acceptBookmarksFrom(const QObject *tree, BookmarkData draggedData);
    bool acceptsDropFrom(const QObject *source) const;

    QTreeWidget *lstRef() const { return m_lstRef; }
    QTimer *dragTimer() const;
    QMenu *popupMenu() const { return m_mnuPopup; }

    // Starts the drag of the list; tests replace it to watch when it happens.
    using DragStarter = std::function<void(frmXRef *)>;
    void setDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }

    // Something dragged from `source` was dropped on the list.
    void lstRef_DragDrop(QObject *source);

    // The exit sequence closes the window for good.
    void closeForGood();

    // Whether Edit > Undo has a change to take back.
    void setUndoEnabled(bool enabled);

Q_SIGNALS:
    // Show this passage.
    void followRequested(int book, int chapter, int verse);
    // A row was added or changed to refer to chapter `chapter` of `book`:
    // the reciprocal entry is due there.
    void referenceMade(int book, int chapter, const QString &comment);
    // A row was added (through the dialog or a drop), before referenceMade.
    void rowAdded(const XRefRow &row);
    // A row was edited from `before` into `after`, before referenceMade.
    void rowEdited(const XRefRow &before, const XRefRow &after);
    // The rows changed: write them back.
    void rowsChanged();
    // The reader begins a change of the rows (and of reciprocal entries):
    // what follows until the next one is taken back as one.
    void changeBegins();
    // Edit > Undo: take back the newest change.
    void undoRequested();
    // The reader closed the window with its close box.
    void hiddenByReader();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class XRefListView;
    void lstRef_MouseDown(QMouseEvent *event);
    // True when it started the drag.
    bool lstRef_MouseMove(QMouseEvent *event);
    void lstRef_MouseUp(QMouseEvent *event);
    void lstRef_DblClick();
    void tmrDrag_Timer();
    void mnuAdd_Click();
    void mnuEdit_Click();
    void mnuDelete_Click();
    void createMenu();
    void followSelected();
    bool askLookup();
    void reportRefused(const QStringList &refused);
    bool linkAllowed(int book, int chapter) const;

    // The row must be in the list.
    XRefRow rowAt(int row) const;
    void addRow(const XRefRow &row);
    void setRow(int row, const XRefRow &value);
    static void dragWithIcon(frmXRef *window);

    QTreeWidget *m_lstRef;
    DragStart *m_dragStart;
    QMenu *m_mnuPopup;
    QMenuBar *m_menuBar;
    QAction *m_mnuUndo = nullptr;
    Catalogue *m_catalogue = nullptr;
    const ReadingPlace *m_place = nullptr;
    frmLookup *m_lookup = nullptr;
    const QObject *m_bookmarkTree = nullptr;
    BookmarkData m_draggedBookmark;
    DragStarter m_dragStarter = &frmXRef::dragWithIcon;
    LinkCheck m_linkCheck;
    bool m_closingForGood = false;
};
