/*
 * Runs the bookmark window: a tree of bookmarks above two boxes that edit the passages and the
 * comment of the selected one. Selecting a node fills the boxes, and typing in them writes back to
 * that node through the model. The model's edited() then starts the delayed save, which ends in
 * writeFile(). The flag m_filling separates filling from typing, and endTyping() marks where one
 * undo step stops and the next begins. Menu commands, drops and undo change the model first, then
 * select the node concerned and refresh the images and boxes.
 */
#include "bookmarks/FrmBookmarks.h"

#include "store/UserFile.h"

#include "bookmarks/BookmarkModel.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/FrmLookup.h"
#include "bookmarks/LastBookmark.h"
#include "bookmarks/NodeImages.h"
#include "bookmarks/PassageList.h"
#include "settings/SettingsStore.h"
#include "store/BookFiles.h"
#include "store/DelayedSave.h"
#include "ui/AnchoredLayout.h"
#include "ui/Described.h"
#include "ui/DesignFont.h"
#include "ui/Dialogs.h"
#include "ui/EntryKeys.h"
#include "ui/ReadingPlace.h"
#include "ui/ScreenPlacement.h"
#include "ui/Twips.h"
#include "ui/UndoMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The passage box: a double-click, once it has selected the word under the
// pointer, follows the passage there.
class PassageBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> doubleClicked;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QLineEdit::mouseDoubleClickEvent(event);
        if (doubleClicked)
            doubleClicked();
    }
};

} // namespace

frmBookmarks::frmBookmarks(const QString &dataDir, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_file(dataDir + QStringLiteral("/bookmarks"))
    , m_model(new BookmarkModel(this))
    , m_save(new DelayedSave([this](QString *error) { return writeFile(error); }, this))
    , m_imgTV(new NodeImageList(this))
{
    setObjectName(QStringLiteral("frmBookmarks"));
    setWindowTitle(tr("Bookmarks"));
    // Shown beside the reading window, it does not take the focus from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(DesignFont::font(8.25));
    m_model->setImages(m_imgTV->decorations());
    createControls();
    createPopup();
    createMenu();
    // Nothing is selected yet, so the boxes start empty and locked, as they are whenever the tree
    // has no current node.
    clearBoxes();

    connect(m_model, &BookmarkModel::edited, m_save, &DelayedSave::changed);
    connect(m_save, &DelayedSave::failed, this, [this](const QString &error) {
        // At exit the reading window lists what could not be saved.
        if (m_unloading)
            return;
        Dialogs::message(this, Dialogs::kTitle,
            tr("The bookmarks could not be saved:\n%1\nThey are kept while Quillmere runs, and saving is tried again "
               "after the next change.")
                .arg(error),
            Dialogs::Icon::Warning);
    });
}

frmBookmarks::~frmBookmarks()
{
    // The tree commits an open editor while it is destroyed, after this
    // window's own members are gone: the model must not call back here then.
    disconnect(m_model, nullptr, this, nullptr);
}

void frmBookmarks::createControls()
{
    // The controls fill the designed 2370 x 5880 edge to edge: that is the
    // client area below the menu bar, the window system adds its frame. It
    // is also the smallest: the tree takes what the window grows by, the
    // boxes below it widen.
    m_client = new QWidget(this);
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and the minimum comes to
    // 158 x 392 pixels.
    m_client->setMinimumSize(Twips::toPixelsX(this, 2370), Twips::toPixelsY(this, 5880));
    m_client->resize(m_client->minimumSize());

    m_tvBM = new BookmarkTreeView(m_client);
    m_tvBM->setModel(m_model);
    Twips::place(m_tvBM, 0, 0, 2375, 3735);
    m_tvBM->setAcceptedSources([this](const QObject *source) { return acceptsDrop(source); });
    m_tvBM->setLabelGuard([](const QString &text) { return unstorableCharacters(text, BookmarkField::Name); },
        [this](const QStringList &refused) { reportUnstorable(BookmarkField::Name, refused); });
    // This has to follow setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(m_tvBM->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) { currentChanged(current); });
    connect(m_tvBM, &BookmarkTreeView::dragWanted, this, &frmBookmarks::beginDrag);
    connect(m_tvBM, &BookmarkTreeView::popupWanted, this, &frmBookmarks::showPopup);
    connect(m_tvBM, &BookmarkTreeView::renameWanted, this, &frmBookmarks::mnuRename_Click);
    connect(m_tvBM, &BookmarkTreeView::dropWanted, this, &frmBookmarks::tvBM_DragDrop);
    EntryKeys::install(m_tvBM,
        {[this] { followFirstPassage(); }, [this](const QPoint &at) { showPopup(at); }, [this] { mnuDelete_Click(); }});

    auto *txtRef = new PassageBox(m_client);
    m_txtRef = txtRef;
    m_txtRef->setObjectName(QStringLiteral("txtRef"));
    QFont bold = m_txtRef->font();
    bold.setBold(true);
    m_txtRef->setFont(bold);
    Twips::place(m_txtRef, 0, 3840, 2040, 345);
    txtRef->doubleClicked = [this] { FollowPassage(); };
    // Enter follows the passage at the caret, as a double-click there does.
    connect(m_txtRef, &QLineEdit::returnPressed, this, [this] {
        // An empty box is passed over, so Enter in it does not bring up the message about an
        // invalid reference.
        if (!m_txtRef->text().trimmed().isEmpty())
            FollowPassage();
    });
    // textChanged also fires for text set by code, and AppendPassage() relies on that to get its
    // passage stored. Filling the boxes is told apart by m_filling.
    connect(m_txtRef, &QLineEdit::textChanged, this, &frmBookmarks::txtRef_Change);
    TypingGuard::guard(
        m_txtRef, [](const QString &text) { return unstorableCharacters(text, BookmarkField::Passages); },
        [this](const QStringList &refused) { reportUnstorable(BookmarkField::Passages, refused); });

    m_cmdLookup = new QPushButton(tr("..."), m_client);
    m_cmdLookup->setObjectName(QStringLiteral("cmdLookup"));
    Twips::place(m_cmdLookup, 2070, 3945, 300, 270);
    connect(m_cmdLookup, &QPushButton::clicked, this, &frmBookmarks::AppendPassage);

    m_txtComment = new QPlainTextEdit(m_client);
    m_txtComment->setObjectName(QStringLiteral("txtComment"));
    m_txtComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::place(m_txtComment, 0, 4200, 2375, 1695);
    connect(m_txtComment, &QPlainTextEdit::textChanged, this, &frmBookmarks::txtComment_Change);
    auto *anchors = new AnchoredLayout(m_client);
    anchors->add(m_tvBM, AnchoredLayout::Left | AnchoredLayout::Top | AnchoredLayout::Right | AnchoredLayout::Bottom);
    anchors->add(m_txtRef, AnchoredLayout::Left | AnchoredLayout::Right | AnchoredLayout::Bottom);
    anchors->add(m_cmdLookup, AnchoredLayout::Right | AnchoredLayout::Bottom);
    anchors->add(m_txtComment, AnchoredLayout::Left | AnchoredLayout::Right | AnchoredLayout::Bottom);
    TypingGuard::guard(
        m_txtComment, [](const QString &text) { return unstorableCharacters(text, BookmarkField::Comment); },
        [this](const QStringList &refused) { reportUnstorable(BookmarkField::Comment, refused); });

    describe(m_tvBM, tr("Bookmarks"),
        tr("Your bookmarks. Enter goes to a bookmark's first passage, F2 renames it, Delete deletes it; the Menu key "
           "or a right-click opens the menu."));
    describe(m_txtRef, tr("Passages"),
        tr("The bookmark's passages, separated by \" ; \". Enter or a double-click goes to the one at the caret."));
    describe(m_cmdLookup, tr("Add a passage"), tr("Add a passage to the bookmark"));
    describe(m_txtComment, tr("Comment"), tr("Your comment on the bookmark"));
}

void frmBookmarks::createPopup()
{
    m_mnuPopup = new QMenu(tr("Popup"), this);
    m_mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    m_mnuAdd = m_mnuPopup->addAction(tr("&Add a bookmark"));
    m_mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    m_mnuSep = m_mnuPopup->addSeparator();
    m_mnuSep->setObjectName(QStringLiteral("mnuSep"));
    m_mnuRename = m_mnuPopup->addAction(tr("&Rename"));
    m_mnuRename->setObjectName(QStringLiteral("mnuRename"));
    m_mnuDelete = m_mnuPopup->addAction(tr("&Delete bookmark"));
    m_mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    connect(m_mnuAdd, &QAction::triggered, this, &frmBookmarks::mnuAdd_Click);
    connect(m_mnuRename, &QAction::triggered, this, &frmBookmarks::mnuRename_Click);
    connect(m_mnuDelete, &QAction::triggered, this, &frmBookmarks::mnuDelete_Click);
    // This separator and the export entry stay visible for the root too, unlike the entries that
    // showPopup() hides.
    QAction *exportSep = m_mnuPopup->addSeparator();
    exportSep->setObjectName(QStringLiteral("mnuSepExport"));
    QAction *exportAction = m_mnuPopup->addAction(tr("&Export..."));
    exportAction->setObjectName(QStringLiteral("mnuExport"));
    connect(exportAction, &QAction::triggered, this, [this] { Q_EMIT exportRequested(selectedNode()); });
}

void frmBookmarks::createMenu()
{
    m_menuBar = new QMenuBar(this);
    m_mnuUndo = addUndoMenu(m_menuBar);
    connect(m_mnuUndo, &QAction::triggered, this, &frmBookmarks::mnuUndo_Click);
    // An edit may add or use up an undo step. Replacing the tree forgets the steps without being
    // an edit, so modelReset is watched as well; otherwise the entry could stay enabled with
    // nothing to take back.
    connect(m_model, &BookmarkModel::edited, this, [this] { m_mnuUndo->setEnabled(m_model->canUndo()); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_mnuUndo->setEnabled(m_model->canUndo()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_client);
    // The window's minimum size follows the layout's, which carries the minimum of m_client over
    // to the window with the menu bar added.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

void frmBookmarks::setOwner(QWidget *owner)
{
    ScreenPlacement::standOver(this, owner);
}

// Goes by the view's current index, not by its selection; currentChanged() keeps the two together.
// Callers must expect nullptr, as after a press below the last node.
BookmarkNode *frmBookmarks::selectedNode() const
{
    return m_model->nodeAt(m_tvBM->currentIndex());
}

// The node that beginDrag() noted, looked up again at the drop because the tree may have changed
// while the drag was under way.
BookmarkNode *frmBookmarks::nodX() const
{
    return m_model->nodeAt(m_nodX);
}

// ---- the file ---------------------------------------------------------------

void frmBookmarks::load()
{
    ReadBookmarks();
}

void frmBookmarks::ReadBookmarks()
{
    BookmarkTree tree = m_file.read();
    const bool damaged = tree.damaged;
    // This replaces the whole tree, so node pointers obtained earlier must not be used after it.
    // It does not count as an edit, so reading by itself starts no save.
    m_model->resetTree(std::move(tree.root));
    m_tvBM->expand(m_model->indexOf(m_model->root()));
    RefreshNodeImages();
    // An unreadable file is reported in place of damage: nothing will be written over it, so the
    // promise of a kept copy would not apply.
    if (m_file.isUnreadable()) {
        Dialogs::message(this, Dialogs::kTitle,
            tr("The bookmarks could not be read:\n%1\nThe file is left as it is, and changes to the bookmarks are not "
               "saved in this session.")
                .arg(m_file.error()),
            Dialogs::Icon::Warning);
    } else if (damaged) {
        // Said now, while the reader can still look at the file, and once: the
        // tree shown may lack what the file holds (a file whose lines do not
        // end in CR LF reads as none).
        m_announcedBackup = nextBackupPath(m_file.path());
        Dialogs::message(this, Dialogs::kTitle,
            tr("Part of the bookmark file %1 could not be read, so bookmarks it holds may be missing from the "
               "tree. Before the bookmarks are saved, the file as it is now is kept as %2.")
                .arg(m_file.path(), m_announcedBackup),
            Dialogs::Icon::Warning);
    }
}

// Saves at once instead of after the delay, whether or not anything was edited: the change is
// announced first so that flush() has a save to carry out.
bool frmBookmarks::WriteBookmarks()
{
    m_save->changed();
    return m_save->flush();
}

bool frmBookmarks::writeFile(QString *error)
{
    // What another window added meanwhile comes into the tree as any new
    // bookmark does, so the views show it.
    const bool written
        = m_file.write(*m_model->root(), error, [this](BookmarkNode *parent, const QString &text, const QString &data) {
              return m_model->addBookmark(parent, text, data);
          });
    if (written && !m_file.conflictPath().isEmpty()) {
        Dialogs::message(this, Dialogs::kTitle,
            tr("The bookmark file was changed by another program since Quillmere read it, and not only by new "
               "bookmarks. Its version is kept as %1; the bookmarks of this window are saved in %2.")
                .arg(m_file.conflictPath(), m_file.path()),
            Dialogs::Icon::Warning);
    }
    // The flag is raised before the names are compared, so a backup under the announced name also
    // counts as reported and later saves stay quiet about it.
    if (!m_file.backupPath().isEmpty() && !m_backupReported) {
        m_backupReported = true;
        // Announced when the file was read; only another name is news.
        if (m_file.backupPath() == m_announcedBackup)
            return written;
        Dialogs::message(this, Dialogs::kTitle,
            tr("Part of the bookmark file could not be read. The file as it was is kept as %1.")
                .arg(m_file.backupPath()),
            Dialogs::Icon::Information);
    }
    return written;
}

// An empty result means there is nothing to report. The unreadable file is looked at first,
// because its bookmarks are not saved whatever m_save says.
QString frmBookmarks::unsavedError() const
{
    // An unreadable file gave the root alone: any bookmark is this run's.
    if (m_file.isUnreadable() && m_model->root()->childCount() > 0)
        return tr("%1 (it could not be read, so it was left as it was)").arg(m_file.error());
    return m_save->isPending() ? m_save->lastError() : QString();
}

void frmBookmarks::unload()
{
    // Set before the save and the close: it silences the failure message, and it makes
    // closeEvent() really close the window instead of hiding it.
    m_unloading = true;
    WriteBookmarks();
    close();
}

void frmBookmarks::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        QWidget::closeEvent(event);
        return;
    }
    // The close box only hides the window: the tree and its edits stay.
    event->ignore();
    hide();
    Q_EMIT closedByUser();
}

// ---- showing a bookmark -------------------------------------------------------

void frmBookmarks::RefreshNodeImages()
{
    m_model->refreshImages();
    // The boxes are reloaded as well. After an undo the node may already have been the current
    // one, in which case no currentChanged arrives and they would go on showing the data from
    // before.
    if (BookmarkNode *node = selectedNode())
        tvBM_NodeClick(node);
}

void frmBookmarks::tvBM_NodeClick(BookmarkNode *node)
{
    // Data without a separator gets one before it is split. The reader did not ask for this, so it
    // leaves no undo step.
    if (!hasBookmarkSeparator(node->data))
        m_model->setNodeData(node, QString(kSeparator), false);
    // The boxes show the node's own data; filling them stores nothing back.
    m_filling = true;
    m_txtRef->setText(bookmarkPassages(node->data));
    m_txtComment->setPlainText(bookmarkComment(node->data));
    m_filling = false;
    // The root has no passages or comment to edit. The change handlers of both boxes refuse it
    // too, so a text set by code is not stored in it either.
    const bool readOnly = node->isRoot();
    m_txtRef->setReadOnly(readOnly);
    m_txtComment->setReadOnly(readOnly);
    m_cmdLookup->setEnabled(!readOnly);
}

void frmBookmarks::clearBoxes()
{
    // Clearing fires the change handlers like any other fill. Without the flag they could store
    // the emptied text in a node that is still current.
    m_filling = true;
    m_txtRef->clear();
    m_txtComment->clear();
    m_filling = false;
    m_txtRef->setReadOnly(true);
    m_txtComment->setReadOnly(true);
    m_cmdLookup->setEnabled(false);
}

void frmBookmarks::currentChanged(const QModelIndex &current)
{
    BookmarkNode *node = m_model->nodeAt(current);
    if (!node) {
        clearBoxes();
        return;
    }
    m_tvBM->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    // Ends the typing step even if the reader comes back to the same node: typing in A, a visit to
    // B and more typing in A give two steps, not one.
    m_model->endTyping();
    tvBM_NodeClick(node);
}

// Setting the index that is already current emits no currentChanged, so callers that need fresh
// boxes must also call RefreshNodeImages() or tvBM_NodeClick().
void frmBookmarks::select(BookmarkNode *node)
{
    m_tvBM->setCurrentIndex(m_model->indexOf(node));
}

// Opens the ancestors from the parent up to the root, but not the node itself. For the root the
// loop does nothing.
void frmBookmarks::scrollIntoView(BookmarkNode *node)
{
    for (const BookmarkNode *up = node->parent(); up; up = up->parent())
        m_tvBM->expand(m_model->indexOf(up));
    m_tvBM->scrollTo(m_model->indexOf(node));
}

void frmBookmarks::RestoreLastBookmark(const SettingsStore &store)
{
    // The search takes a const tree, but the node it finds belongs to this window's own model, so
    // casting the const away is allowed.
    auto *node = const_cast<BookmarkNode *>(findLastBookmark(store, *m_model->root()));
    if (!node)
        return;
    select(node);
    scrollIntoView(node);
    // select() fills the boxes only if the current node changes; this call covers a node that was
    // current before.
    tvBM_NodeClick(node);
}

void frmBookmarks::SaveLastBookmark(SettingsStore &store) const
{
    saveLastBookmark(store, selectedNode());
}

// The path goes into a settings store held in memory, so the stored last bookmark is not touched.
// If no node matches, the selection stays as it is and the window is shown all the same.
void frmBookmarks::showBookmark(const QString &path)
{
    // Found by its path, as the bookmark of the last run is.
    SettingsStore store = SettingsStore::inMemory();
    store.setText(QStringLiteral("Options"), QStringLiteral("BMLast"), path);
    RestoreLastBookmark(store);
    show();
    raise();
}

// ---- the boxes ----------------------------------------------------------------

QString frmBookmarks::commentInBox() const
{
    // The comment's lines end with CR LF; the box ends them with paragraph
    // (and Shift+Enter line) separators. The raw text keeps non-breaking spaces.
    QString text = m_txtComment->document()->toRawText();
    // Two lines "a" and "b" come out as four characters: a, CR, LF, b.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

// Combines the passages from the box with the comment stored in the node, not the one in the other
// box, so an edit replaces just its own half of the data. txtComment_Change() does the reverse.
void frmBookmarks::txtRef_Change()
{
    BookmarkNode *node = selectedNode();
    if (m_filling || !node || node->isRoot())
        return;
    // This comes before the data is set; the other way round, the first character typed after a
    // change of box would join the previous box's undo step.
    typingInto(m_txtRef);
    m_model->setNodeData(node, bookmarkData(m_txtRef->text(), bookmarkComment(node->data)));
}

void frmBookmarks::txtComment_Change()
{
    BookmarkNode *node = selectedNode();
    if (m_filling || !node || node->isRoot())
        return;
    typingInto(m_txtComment);
    m_model->setNodeData(node, bookmarkData(bookmarkPassages(node->data), commentInBox()));
}

// The pointer is compared and not followed. Typing in the passages, then the comment, then the
// passages again gives three undo steps.
void frmBookmarks::typingInto(const QWidget *box)
{
    // Typing into one box is one change; turning to the other starts the next.
    if (box != m_typingInto)
        m_model->endTyping();
    m_typingInto = box;
}

QString frmBookmarks::storable(const QString &text, BookmarkField field)
{
    const QStringList refused = unstorableCharacters(text, field);
    if (refused.isEmpty())
        return text;
    // The message waits for the event loop, so the caller can finish adding and selecting before a
    // dialog appears. With this window as the context object, the call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this, field, refused] { reportUnstorable(field, refused); });
    return TypingGuard::without(text, refused);
}

void frmBookmarks::reportUnstorable(BookmarkField field, const QStringList &refused)
{
    QStringList quoted;
    for (const QString &character : refused)
        quoted << QStringLiteral("\"%1\"").arg(character);
    const QString where = field == BookmarkField::Name ? tr("name")
        : field == BookmarkField::Passages             ? tr("passages")
                                                       : tr("comment");
    const QString text = refused.size() == 1
        ? tr("The bookmark file cannot hold %1 in a bookmark's %2, so it was left out.")
        : tr("The bookmark file cannot hold %1 in a bookmark's %2, so they were left out.");
    // Both values go in with one arg() call. Chained calls would search the first value for place
    // markers too, and it can contain a percent sign.
    Dialogs::message(
        this, Dialogs::kTitle, text.arg(quoted.join(QStringLiteral(", ")), where), Dialogs::Icon::Information);
}

void frmBookmarks::AppendPassage()
{
    BookmarkNode *node = selectedNode();
    if (!node || node->isRoot() || !m_lookup)
        return;
    // Without a reading place, or with a number below 1, the dialog opens at book 1, chapter 1.
    // Its setters count from 0: book 40, chapter 5 is passed as 39 and 4.
    const int book = m_place ? std::max(m_place->currentBook(), 1) : 1;
    const int chapter = m_place ? std::max(m_place->currentChapter(), 1) : 1;
    m_lookup->setDialogLayout(frmLookup::Layout::ReferenceOnly);
    m_lookup->setBook(book - 1);
    m_lookup->setChapter(chapter - 1);
    m_lookup->setVerse(QString());
    // The marker is set to OK beforehand and read again after the dialog; any other value by then
    // means that nothing is added.
    m_lookup->setResultMarker(QStringLiteral("OK"));
    m_lookup->showModal(this);
    if (m_lookup->resultMarker() != QLatin1String("OK"))
        return;
    const QString reference = storable(m_lookup->referenceText(), BookmarkField::Passages);
    // A passage added from the dialog is a change of its own.
    m_model->endTyping();
    // Setting the text runs txtRef_Change(), which stores it in the node. The endTyping() calls on
    // either side keep typing before and after it out of this step.
    m_txtRef->setText(appendedPassages(m_txtRef->text(), reference));
    m_model->endTyping();
}

void frmBookmarks::FollowPassage()
{
    // A double-click leaves the caret behind the word it selected, so the start of the selection
    // is used: with "Gen" selected at the front of the box that is 0, not 3.
    const int caret = m_txtRef->hasSelectedText() ? m_txtRef->selectionStart() : m_txtRef->cursorPosition();
    const FollowedPassage passage = followedPassage(m_txtRef->text(), caret);
    if (!passage.valid) {
        Dialogs::message(this, Dialogs::kTitle,
            tr("The reference ") + QLatin1Char('\n') + passage.passage + QLatin1Char('\n') + tr("is not valid."));
        return;
    }
    // Without a reading place the passage is just highlighted in the box.
    if (m_place)
        m_place->ShowVerse(passage.book, passage.chapter, passage.verse);
    // The reading window finishes its update before the passage is highlighted.
    QApplication::processEvents();
    m_txtRef->setSelection(passage.highlightStart, passage.highlightLength);
}

void frmBookmarks::followFirstPassage()
{
    const BookmarkNode *node = selectedNode();
    if (!node || bookmarkPassages(node->data).trimmed().isEmpty())
        return;
    // Moving the caret also drops any selection, so FollowPassage() works from position 0. Blank
    // passages were turned away above and bring up no message.
    m_txtRef->setCursorPosition(0);
    FollowPassage();
}

// ---- editing the tree -----------------------------------------------------------

void frmBookmarks::showPopup(const QPoint &globalPos)
{
    const BookmarkNode *node = selectedNode();
    if (!node)
        return;
    // The root offers just the add and export entries, since it can be neither renamed nor
    // deleted.
    const bool bookmark = !node->isRoot();
    m_mnuSep->setVisible(bookmark);
    m_mnuRename->setVisible(bookmark);
    m_mnuDelete->setVisible(bookmark);
    m_mnuPopup->popup(globalPos);
}

void frmBookmarks::mnuAdd_Click()
{
    BookmarkNode *parent = selectedNode();
    if (!parent) {
        Dialogs::message(this, Dialogs::kTitle, tr("error mnuadd_click"));
        return;
    }
    // The data starts as a bare separator, so selecting the node finds nothing to repair. The
    // images are refreshed because a first child turns its parent from a note sheet into an open
    // book.
    BookmarkNode *added = m_model->addBookmark(parent, tr("New bookmark"), QString(kSeparator));
    select(added);
    RefreshNodeImages();
    scrollIntoView(added);
    // The editor opens last, once the row is selected and its ancestors are expanded. An explicit
    // edit() works although the view has no edit triggers.
    m_tvBM->edit(m_model->indexOf(added));
}

void frmBookmarks::mnuRename_Click()
{
    const BookmarkNode *node = selectedNode();
    if (!node)
        return;
    if (node->isRoot()) {
        Dialogs::message(this, Dialogs::kTitle, tr("You can't rename the root bookmark."));
        return;
    }
    m_tvBM->edit(m_model->indexOf(node));
}

void frmBookmarks::mnuDelete_Click()
{
    BookmarkNode *node = selectedNode();
    if (!node) {
        Dialogs::message(this, Dialogs::kTitle, tr("error mnudelete_click"));
        return;
    }
    if (node->isRoot()) {
        Dialogs::message(this, Dialogs::kTitle, tr("You can't delete the root bookmark."));
        return;
    }
    // A bookmark without children goes without a question; the question is asked when a whole
    // subtree would go with it.
    if (node->childCount() > 0
        && !Dialogs::askYesNo(this, Dialogs::kTitle, tr("Are you sure you want to delete all these bookmarks?"), false,
            Dialogs::Icon::Question)) {
        return;
    }
    // The node pointer is not used after this. RefreshNodeImages() asks for the current node
    // afresh, which is by then another one or none.
    m_model->removeBookmark(node);
    RefreshNodeImages();
}

void frmBookmarks::mnuUndo_Click()
{
    // A label being edited is finished first, so that its rename is what
    // goes back.
    if (m_tvBM->isEditingLabel())
        m_tvBM->setFocus();
    BookmarkNode *node = m_model->undo();
    // The next keystroke in either box then counts as a change of box and starts a step of its
    // own, instead of joining one from before the undo.
    m_typingInto = nullptr;
    if (!node)
        return;
    // For an addition taken back this is the parent, as the added node is gone. The refresh at the
    // end loads the restored data even when the node was current already.
    select(node);
    scrollIntoView(node);
    RefreshNodeImages();
}

// ---- dragging and dropping --------------------------------------------------------

void frmBookmarks::beginDrag()
{
    const BookmarkNode *node = selectedNode();
    if (!node || node->isRoot())
        return;
    // The drag itself carries no node; moveDragged() finds it through this index.
    m_nodX = m_model->indexOf(node);
    const QPixmap icon = m_imgTV->picture(nodeImage(*node));
    QApplication::processEvents();
    // The drag is started by a replaceable function, and with none set nothing happens.
    if (m_dragStarter)
        m_dragStarter(this, icon);
}

void frmBookmarks::dragTree(frmBookmarks *window, const QPixmap &icon)
{
    // The tree is the drag's source, and tvBM_DragDrop() recognises a move by comparing that
    // source with its own tree.
    auto *drag = new QDrag(window->m_tvBM);
    auto *data = new QMimeData;
    // The data is empty because the format alone marks the drag as a bookmark.
    data->setData(bookmarkMimeType(), QByteArray());
    drag->setMimeData(data);
    drag->setPixmap(icon);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void frmBookmarks::acceptPassagesFrom(const QObject *source, PassageSource read)
{
    m_sources.emplace_back(source, std::move(read));
    // The entry goes when its source is destroyed; otherwise a new object at the same address
    // would be taken for the old source. The captured pointer is compared and not followed.
    connect(source, &QObject::destroyed, this, [this, source] {
        m_sources.erase(std::remove_if(m_sources.begin(), m_sources.end(),
                            [source](const auto &entry) { return entry.first == source; }),
            m_sources.end());
    });
}

// The result points into m_sources and holds until an entry is added or removed. A drag from
// another application has a null source and finds no reader.
const frmBookmarks::PassageSource *frmBookmarks::sourceReader(const QObject *source) const
{
    for (const auto &entry : m_sources) {
        if (source && entry.first == source)
            return &entry.second;
    }
    return nullptr;
}

bool frmBookmarks::acceptsDrop(const QObject *source) const
{
    return source == m_tvBM || sourceReader(source);
}

void frmBookmarks::tvBM_DragDrop(const QModelIndex &target, const QMimeData *data, const QObject *source)
{
    m_tvBM->dragOverTimer()->stop();
    // A drop below the last node has no target and changes nothing. On a node, the window's own
    // tree means a move, and a registered source means a new bookmark.
    BookmarkNode *onto = m_model->nodeAt(target);
    if (onto) {
        if (source == m_tvBM)
            moveDragged(onto);
        else if (const PassageSource *read = sourceReader(source))
            addDropped(onto, (*read)(data));
    }
    m_tvBM->setDropHighlight({});
}

void frmBookmarks::moveDragged(BookmarkNode *onto)
{
    BookmarkNode *dragged = nodX();
    // Let go where it was picked up: a click that became a drag, not a move.
    if (!dragged || dragged == onto)
        return;
    // Dragging A onto its own child A1 ends here. moveBookmark() would refuse it too, but without
    // telling the reader. The highlight is cleared first so that it does not stay on behind the
    // message.
    if (dragged->contains(onto)) {
        m_tvBM->setDropHighlight({});
        Dialogs::message(this, Dialogs::kTitle,
            tr("A bookmark can't be moved into itself or into one of its own bookmarks."), Dialogs::Icon::Warning);
        return;
    }
    // The node becomes the last child, even of the parent it already has: with children A, B, C,
    // dropping A on their parent gives B, C, A.
    m_model->moveBookmark(dragged, onto);
    RefreshNodeImages();
}

void frmBookmarks::addDropped(BookmarkNode *onto, const DroppedPassage &passage)
{
    if (passage.text.isEmpty())
        return;
    // The dropped text serves as both name and passages. Each is filtered by the rules of its own
    // field, so the two can end up different.
    const QString name = storable(passage.text, BookmarkField::Name);
    const QString passages = storable(passage.text, BookmarkField::Passages);
    const QString comment = storable(passage.comment, BookmarkField::Comment);
    BookmarkNode *added = m_model->addBookmark(onto, name, bookmarkData(passages, comment));
    select(added);
    RefreshNodeImages();
    scrollIntoView(added);
    // The drag came from another window: the name is typed here.
    activateWindow();
    m_tvBM->setFocus();
    // Last again, after the focus has moved to the tree: a later change of focus would close the
    // editor before a name was typed.
    m_tvBM->edit(m_model->indexOf(added));
}
