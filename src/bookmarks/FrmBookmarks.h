#pragma once

#include "bookmarks/BookmarkData.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarkNode.h"

#include <QPersistentModelIndex>
#include <QWidget>

#include <functional>
#include <vector>

class BookmarkModel;
class BookmarkTreeView;
class DelayedSave;
class NodeImageList;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class ReadingPlace;
class SettingsStore;
class frmLookup;

// The bookmarks window: the reader's tree of bookmarks under the root
// "Bookmarks", and the passages and comment of the selected one. Its load
// reads the bookmark file; every change is written back shortly after it is
// made, and the unload at exit writes it once more. Closing it by its close
// box only hides it.
class frmBookmarks : public QWidget
{
    Q_OBJECT

public:
    // What a list gives when one of its entries is dropped on the tree: a
    // passage reference and, from the cross-reference list, its comment.
    struct DroppedPassage
    {
        QString text;
        QString comment;
    };
    // Reads the dropped entry from its source at the moment of the drop.
    using PassageSource = std::function<DroppedPassage(const QMimeData *data)>;

    // The format of a bookmark's drag; the dragged node is nodX().
    static QString bookmarkMimeType() { return QStringLiteral("application/x-quillmere-bookmark"); }

    explicit frmBookmarks(const QString &dataDir, QWidget *parent = nullptr);
    ~frmBookmarks() override;

    // The window's load: reads the bookmark file.
    void load();
    // The window's unload at exit: writes the bookmark file and closes.
    void unload();

    void ReadBookmarks();
    bool WriteBookmarks();
    void RefreshNodeImages();
    void tvBM_NodeClick(BookmarkNode *node);
    void RestoreLastBookmark(const SettingsStore &store);
    void SaveLastBookmark(SettingsStore &store) const;
    // Brings the window to the front at the bookmark of this path (as
    // SaveLastBookmark writes it).
    void showBookmark(const QString &path);

    void setReadingPlace(ReadingPlace *place) { m_place = place; }
    void setLookup(frmLookup *lookup) { m_lookup = lookup; }
    // The window it stays above, without a task-bar entry of its own.
    void setOwner(QWidget *owner);

    // Drops from this source (a list of the reading or cross-reference
    // window) make a bookmark of the entry the reader function gives. The
    // tree's own drags move nodes; any other source is refused.
    void acceptPassagesFrom(const QObject *source, PassageSource read);

    // The node whose drag was started last; nullptr once it is deleted.
    BookmarkNode *nodX() const;
    BookmarkTreeView *tvBM() const { return m_tvBM; }
    BookmarkModel *model() const { return m_model; }
    BookmarkNode *selectedNode() const;
    DelayedSave *delayedSave() const { return m_save; }
    // Why the bookmarks' last changes could not be written; empty when they were.
    QString unsavedError() const;
    const NodeImageList &images() const { return *m_imgTV; }

    // Starts the drag of the tree with its icon; tests replace it.
    using DragStarter = std::function<void(frmBookmarks *, const QPixmap &icon)>;
    void setDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }

    void mnuAdd_Click();
    void mnuRename_Click();
    void mnuDelete_Click();
    // Edit > Undo: takes back the newest change to the tree of this run.
    void mnuUndo_Click();
    void AppendPassage();
    void FollowPassage();
    // Enter on a node: its first passage, as a double-click there would follow it.
    void followFirstPassage();
    // A drop on the node at target (invalid: below the last node).
    void tvBM_DragDrop(const QModelIndex &target, const QMimeData *data, const QObject *source);

Q_SIGNALS:
    // The close box hid the window.
    void closedByUser();
    // "Export..." of the popup menu: the node and everything under it.
    void exportRequested(const BookmarkNode *node);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createPopup();
    void createMenu();
    void showPopup(const QPoint &globalPos);
    void currentChanged(const QModelIndex &current);
    void clearBoxes();
    void txtRef_Change();
    void txtComment_Change();
    void typingInto(const QWidget *box);
    QString commentInBox() const;
    void select(BookmarkNode *node);
    void scrollIntoView(BookmarkNode *node);
    void beginDrag();
    static void dragTree(frmBookmarks *window, const QPixmap &icon);
    void moveDragged(BookmarkNode *onto);
    void addDropped(BookmarkNode *onto, const DroppedPassage &passage);
    bool acceptsDrop(const QObject *source) const;
    const PassageSource *sourceReader(const QObject *source) const;
    QString storable(const QString &text, BookmarkField field);
    void reportUnstorable(BookmarkField field, const QStringList &refused);
    bool writeFile(QString *error);

    BookmarkFile m_file;
    BookmarkModel *m_model;
    DelayedSave *m_save;
    NodeImageList *m_imgTV;
    ReadingPlace *m_place = nullptr;
    frmLookup *m_lookup = nullptr;
    std::vector<std::pair<const QObject *, PassageSource>> m_sources;
    QPersistentModelIndex m_nodX;
    DragStarter m_dragStarter = &frmBookmarks::dragTree;
    bool m_filling = false; // the boxes are being filled from a node
    bool m_unloading = false;
    bool m_backupReported = false;
    QString m_announcedBackup; // named when a damaged file was read

    const QWidget *m_typingInto = nullptr; // the box typed into last
    QWidget *m_client = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QAction *m_mnuUndo = nullptr;
    BookmarkTreeView *m_tvBM = nullptr;
    QLineEdit *m_txtRef = nullptr;
    QPushButton *m_cmdLookup = nullptr;
    QPlainTextEdit *m_txtComment = nullptr;
    QMenu *m_mnuPopup = nullptr;
    QAction *m_mnuAdd = nullptr;
    QAction *m_mnuSep = nullptr;
    QAction *m_mnuRename = nullptr;
    QAction *m_mnuDelete = nullptr;
};
