/*
 * Shows a chapter's cross references as a two-column list and lets the reader follow, add, edit,
 * delete, drag and drop them. The list hands its mouse and drop events to the window, which alters
 * the rows and reports by signals; no file is written here. A new or edited reference must first
 * pass the link check. Then changeBegins goes out while the old rows still stand, the rows are
 * altered, and rowsChanged closes the change. Rows count from 0, books and chapters from 1.
 */
#include "xref/FrmXRef.h"

#include "bookmarks/FrmLookup.h"
#include "lists/ReferenceList.h"
#include "store/Catalogue.h"
#include "ui/DesignFont.h"
#include "ui/Dialogs.h"
#include "ui/DragStart.h"
#include "ui/EntryKeys.h"
#include "ui/FillingColumn.h"
#include "ui/PlainText.h"
#include "ui/ReadingPlace.h"
#include "ui/Twips.h"
#include "ui/UndoMenu.h"
#include "xref/StorableText.h"
#include "xref/XRefParsing.h"

#include <QCloseEvent>
#include <QDrag>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Where a row's tag is kept: on the item's first column, out of the reader's sight.
constexpr int kTagRole = Qt::UserRole;

// The outer 2370 x 2280 twips less the frame and the small title bar.
constexpr double kClientWidth = 2280;
constexpr double kClientHeight = 1920;

// Draws a small two-column list: a frame, a dividing line at x = 8 and three rows at y = 9, 12 and
// 15. The colours come from the list's palette, so the icon matches a dark or light display.
QPixmap rowDragIcon(const QWidget *list)
{
    QPixmap icon(24, 24);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setPen(list->palette().color(QPalette::Text));
    painter.setBrush(list->palette().color(QPalette::Base));
    painter.drawRect(1, 4, 21, 15);
    painter.drawLine(8, 4, 8, 19);
    for (int y = 9; y <= 15; y += 3) {
        painter.drawLine(3, y, 6, y);
        painter.drawLine(10, y, 20, y);
    }
    return icon;
}

} // namespace

// lstRef: a two-column list whose mouse and drop events are the window's.
class XRefListView : public QTreeWidget
{
public:
    explicit XRefListView(frmXRef *window)
        : QTreeWidget(window)
        , m_window(window)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The view goes first because it selects the row under the pointer; the window then arms a
        // drag only if a row is selected.
        QTreeWidget::mousePressEvent(event);
        m_window->lstRef_MouseDown(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // When the window has used the move for a drag, the view must not see it, or it would go
        // on selecting rows under the pointer.
        if (!m_window->lstRef_MouseMove(event))
            QTreeWidget::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QTreeWidget::mouseReleaseEvent(event);
        m_window->lstRef_MouseUp(event);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Only the left button follows a reference; other double-clicks end with the view.
        QTreeWidget::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton)
            m_window->lstRef_DblClick();
    }

    bool viewportEvent(QEvent *event) override
    {
        // The tool tip is the list's own, set as the pointer moves.
        if (event->type() == QEvent::ToolTip) {
            // Returning true stops the view from showing a tip of its own. With no comment under
            // the pointer, a tip still on screen is hidden.
            const auto *help = static_cast<QHelpEvent *>(event);
            if (toolTip().isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), toolTip(), viewport());
            return true;
        }
        return QTreeWidget::viewportEvent(event);
    }

    void dragEnterEvent(QDragEnterEvent *event) override { acceptFrom(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { acceptFrom(event); }

    void dropEvent(QDropEvent *event) override
    {
        // The window gets the source of the drag, not its data: what was dropped is asked of that
        // source.
        event->acceptProposedAction();
        m_window->lstRef_DragDrop(event->source());
    }

private:
    // Entering and moving use the same test, so the pointer shows throughout whether a drop would
    // be taken. A drag from another program has no source object and is refused.
    void acceptFrom(QDropEvent *event)
    {
        if (m_window->acceptsDropFrom(event->source()))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    frmXRef *m_window;
};

frmXRef::frmXRef(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_lstRef(new XRefListView(this))
    , m_dragStart(new DragStart(m_lstRef, QStringLiteral("tmrDrag"), [this] { tmrDrag_Timer(); }))
    , m_mnuPopup(new QMenu(this))
    , m_menuBar(new QMenuBar(this))
{
    setObjectName(QStringLiteral("frmXRef"));
    setWindowTitle(tr("Cross References"));
    setFont(DesignFont::font(8.25));

    m_lstRef->setObjectName(QStringLiteral("lstRef"));
    // The list is the designed client area, and its smallest; the menu bar
    // comes above it. The comment column takes whatever width is left.
    m_lstRef->setMinimumSize(Twips::toPixelsX(this, kClientWidth), Twips::toPixelsY(this, kClientHeight));
    m_lstRef->setColumnCount(2);
    m_lstRef->setHeaderLabels({tr("Ref."), tr("Comment")});
    m_lstRef->setColumnWidth(0, Twips::toPixelsX(this, 900));
    m_lstRef->setColumnWidth(1, Twips::toPixelsX(this, 1440));
    m_lstRef->header()->setMinimumSectionSize(Twips::toPixelsX(this, 450));
    new FillingColumn(m_lstRef);
    m_lstRef->setRootIsDecorated(false);
    m_lstRef->setItemsExpandable(false);
    m_lstRef->setUniformRowHeights(true);
    m_lstRef->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstRef->setAllColumnsShowFocus(true);
    // Without tracking, moves would arrive only with a button held, and the tool tip could not
    // follow the pointer.
    m_lstRef->setMouseTracking(true);
    m_lstRef->setAcceptDrops(true);
    m_lstRef->viewport()->setAcceptDrops(true);
    // Drags start from the timer or a move, not from the view's own detection.
    m_lstRef->setDragEnabled(false);
    // The list's tool tip is the comment under the pointer: what the list is
    // for is told to screen readers in its description instead.
    m_lstRef->setAccessibleName(tr("Cross references"));
    m_lstRef->setAccessibleDescription(
        tr("The cross references of the chapter being read, with their comments. Enter or a double-click goes to "
           "one, Delete deletes it; the Menu key or a right-click opens the menu."));

    m_mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    m_mnuPopup->setTitle(tr("Popup"));
    QAction *add = m_mnuPopup->addAction(tr("&Add reference..."));
    add->setObjectName(QStringLiteral("mnuAdd"));
    connect(add, &QAction::triggered, this, &frmXRef::mnuAdd_Click);
    QAction *edit = m_mnuPopup->addAction(tr("&Edit reference"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    connect(edit, &QAction::triggered, this, &frmXRef::mnuEdit_Click);
    QAction *remove = m_mnuPopup->addAction(tr("&Delete reference"));
    remove->setObjectName(QStringLiteral("mnuDelete"));
    connect(remove, &QAction::triggered, this, &frmXRef::mnuDelete_Click);

    // The menu bar is built here along with the layout that holds the list.
    createMenu();

    // As with the mouse, the popup opens whether or not a row is selected.
    EntryKeys::install(m_lstRef,
        {[this] { lstRef_DblClick(); }, [this](const QPoint &at) { m_mnuPopup->popup(at); },
            [this] { mnuDelete_Click(); }});
}

void frmXRef::createMenu()
{
    m_mnuUndo = addUndoMenu(m_menuBar);
    // The window undoes nothing itself; it passes the wish on, and setUndoEnabled() lets its owner
    // say when there is something to undo.
    connect(m_mnuUndo, &QAction::triggered, this, &frmXRef::undoRequested);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_lstRef);
    // Keeps the window from being made smaller than the list's smallest size plus the menu bar.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

void frmXRef::setUndoEnabled(bool enabled)
{
    m_mnuUndo->setEnabled(enabled);
}

// ---- rows -------------------------------------------------------------------

void frmXRef::setRows(const QList<XRefRow> &rows)
{
    // The tip belongs to a row about to go. No signal is sent from here, so filling the list is
    // not taken for a change by the reader.
    m_lstRef->setToolTip(QString());
    m_lstRef->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const XRefRow &row : rows) {
        auto *item = new QTreeWidgetItem({row.text, row.comment});
        item->setData(0, kTagRole, row.tag);
        items << item;
    }
    m_lstRef->addTopLevelItems(items);
}

void frmXRef::showRowsAgain()
{
    // The rows stay as they are; only what the reader did to the view is reset: tip, current row,
    // selection and scroll position.
    m_lstRef->setToolTip(QString());
    m_lstRef->setCurrentItem(nullptr);
    m_lstRef->clearSelection();
    m_lstRef->scrollToTop();
}

QList<XRefRow> frmXRef::rows() const
{
    QList<XRefRow> rows;
    rows.reserve(m_lstRef->topLevelItemCount());
    // Taken from top to bottom, so the result has the order shown and can be given back to
    // setRows().
    for (int i = 0; i < m_lstRef->topLevelItemCount(); ++i)
        rows << rowAt(i);
    return rows;
}

XRefRow frmXRef::rowAt(int row) const
{
    // The row must exist: there is no check for a missing item, so callers test the index first.
    const QTreeWidgetItem *item = m_lstRef->topLevelItem(row);
    return {item->text(0), item->text(1), item->data(0, kTagRole).toString()};
}

int frmXRef::selectedRow() const
{
    // Single selection makes the first item the only one. The result is -1 when nothing is
    // selected, which callers use as their guard.
    const QList<QTreeWidgetItem *> selected = m_lstRef->selectedItems();
    return selected.isEmpty() ? -1 : m_lstRef->indexOfTopLevelItem(selected.first());
}

void frmXRef::selectRow(int row)
{
    // An index outside the list gives no item, and the selection stays as it was.
    QTreeWidgetItem *item = m_lstRef->topLevelItem(row);
    if (!item)
        return;
    m_lstRef->setCurrentItem(item);
    m_lstRef->scrollToItem(item);
}

std::optional<XRefRow> frmXRef::selectedRowData() const
{
    const int row = selectedRow();
    if (row < 0)
        return std::nullopt;
    return rowAt(row);
}

void frmXRef::addRow(const XRefRow &row)
{
    // The empty item is filled through setRow(), so that new and edited rows are written in one
    // place. rowAdded goes out for each row; rowsChanged is left to the caller, so a drop of three
    // references sends it once.
    m_lstRef->addTopLevelItem(new QTreeWidgetItem);
    setRow(m_lstRef->topLevelItemCount() - 1, row);
    Q_EMIT rowAdded(row);
}

QTimer *frmXRef::dragTimer() const
{
    return m_dragStart->timer();
}

void frmXRef::setRow(int row, const XRefRow &value)
{
    // As in rowAt(), the row must exist. Text, comment and tag are all replaced, so an empty tag
    // in value clears the old one.
    QTreeWidgetItem *item = m_lstRef->topLevelItem(row);
    item->setText(0, value.text);
    item->setText(1, value.comment);
    item->setData(0, kTagRole, value.tag);
}

// ---- mouse ------------------------------------------------------------------

void frmXRef::lstRef_MouseDown(QMouseEvent *event)
{
    // A press on empty space, with no row selected, has nothing to drag.
    if (event->button() == Qt::LeftButton && selectedRow() >= 0)
        m_dragStart->arm(event->position().toPoint());
}

bool frmXRef::lstRef_MouseMove(QMouseEvent *event)
{
    const QTreeWidgetItem *item = m_lstRef->itemAt(event->position().toPoint());
    // The comment is the reader's own text, so it goes through plainToolTip() before it becomes a
    // tip. Off the rows the tip is emptied.
    m_lstRef->setToolTip(item ? plainToolTip(item->text(1)) : QString());
    // A drag needs the left button alone and a selected row. Otherwise it is disarmed before
    // move() is asked, so a press whose release was missed starts nothing later.
    if (event->buttons() != Qt::LeftButton || selectedRow() < 0)
        m_dragStart->disarm();
    return m_dragStart->move(event);
}

void frmXRef::lstRef_MouseUp(QMouseEvent *event)
{
    // A release before the drag began means it was a plain click.
    m_dragStart->disarm();
    if (event->button() == Qt::RightButton)
        m_mnuPopup->popup(event->globalPosition().toPoint());
}

void frmXRef::lstRef_DblClick()
{
    // followSelected() reads the selected row without a check, so the test belongs here. Enter
    // comes this way too.
    if (selectedRow() >= 0)
        followSelected();
}

void frmXRef::tmrDrag_Timer()
{
    // Disarmed before the starter runs, since a drag can block in an event loop of its own until
    // the drop. With no starter set, nothing is dragged.
    m_dragStart->disarm();
    if (m_dragStarter)
        m_dragStarter(this);
}

void frmXRef::dragWithIcon(frmXRef *window)
{
    const std::optional<XRefRow> row = window->selectedRowData();
    if (!row)
        return;
    // The list is the drag's source, which is what a drop target sees. Only the reference text
    // travels, neither the comment nor the tag. The drag takes ownership of the data, and exec()
    // returns when the drag is over.
    auto *drag = new QDrag(window->m_lstRef);
    auto *data = new QMimeData;
    data->setText(row->text);
    drag->setMimeData(data);
    drag->setPixmap(rowDragIcon(window->m_lstRef));
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

// ---- adding and editing ---------------------------------------------------------

// Shows the create-reference dialog, set up by the caller, in its comment
// layout; true when it was confirmed.
bool frmXRef::askLookup()
{
    // The marker is set before the dialog opens and read after it has closed; anything but "OK" by
    // then counts as cancelled.
    m_lookup->setResultMarker(QStringLiteral("OK"));
    m_lookup->setTypingRules(
        &StorableText::unstorableInField, [this](const QStringList &refused) { reportRefused(refused); });
    m_lookup->showModal(this);
    return m_lookup->resultMarker() == QLatin1String("OK");
}

void frmXRef::reportRefused(const QStringList &refused)
{
    QStringList quoted;
    for (const QString &character : refused) {
        // Carriage return and line feed are both shown as "a line break" and listed once. A pasted
        // CR LF thus gives two refused characters but one entry, which is why the sentence is
        // chosen by quoted and not by refused.
        const bool lineBreak = character == QLatin1String("\r") || character == QLatin1String("\n");
        const QString shown = lineBreak ? tr("a line break") : QStringLiteral("\"%1\"").arg(character);
        if (!quoted.contains(shown))
            quoted << shown;
    }
    const QString text = quoted.size() == 1
        ? tr("A cross reference cannot hold %1 in its verse or comment, so it was left out.")
        : tr("A cross reference cannot hold %1 in its verse or comment, so they were left out.");
    Dialogs::message(this, Dialogs::kTitle, text.arg(quoted.join(QStringLiteral(", "))), Dialogs::Icon::Information);
}

bool frmXRef::linkAllowed(int book, int chapter) const
{
    // With no check set, every link is allowed.
    return !m_linkCheck || m_linkCheck(book, chapter);
}

void frmXRef::mnuAdd_Click()
{
    if (!m_lookup)
        return;
    m_lookup->setDialogLayout(frmLookup::Layout::WithComment);
    m_lookup->setComment(QString());
    // The dialog counts from 0 and the reading place from 1: book 5 becomes 4. A place of 0, with
    // nothing being read, is lifted to 1 first and so gives the first entry, as does having no
    // place at all.
    m_lookup->setBook(m_place ? std::max(m_place->currentBook(), 1) - 1 : 0);
    m_lookup->setChapter(m_place ? std::max(m_place->currentChapter(), 1) - 1 : 0);
    m_lookup->setVerse(QString());
    if (!askLookup())
        return;
    const QString comment = m_lookup->comment();
    const int book = ResolveBook(m_lookup->bookAbbrev());
    const int chapter = m_lookup->chapterPosition() + 1;
    // Asked before changeBegins, so a refused link leaves no trace in the rows or with those who
    // listen.
    if (!linkAllowed(book, chapter))
        return;
    Q_EMIT changeBegins();
    addRow({m_lookup->referenceText(), comment, QString()});
    // The row is in the list before the reference is announced, and rowsChanged comes last, when
    // rows() gives the finished state.
    Q_EMIT referenceMade(book, chapter, comment);
    selectRow(m_lstRef->topLevelItemCount() - 1);
    Q_EMIT rowsChanged();
}

void frmXRef::mnuEdit_Click()
{
    const int row = selectedRow();
    if (row < 0 || !m_lookup || !m_catalogue)
        return;
    // A copy from before the edit, needed for the dialog and later as the old half of rowEdited.
    const XRefRow current = rowAt(row);
    const XRefParsing::RowTarget target = XRefParsing::parseRow(current.text);
    // Never into the dialog with a book or chapter that is not there.
    switch (XRefParsing::checkRow(*m_catalogue, target)) {
    case XRefParsing::RowProblem::NoBook:
        Dialogs::message(
            this, Dialogs::kTitle, tr("\"%1\" names no book of the Bible.").arg(current.text), Dialogs::Icon::Warning);
        return;
    case XRefParsing::RowProblem::NoChapter:
        Dialogs::message(this, Dialogs::kTitle,
            tr("%1 only has %2 chapters.").arg(bookName(target.book)).arg(m_catalogue->NumChaps(target.book)),
            Dialogs::Icon::Warning);
        return;
    case XRefParsing::RowProblem::None:
        break;
    }
    m_lookup->setDialogLayout(frmLookup::Layout::WithComment);
    m_lookup->setComment(current.comment);
    // The check above has made sure that book and chapter exist, so taking 1 off gives valid
    // positions in the dialog's lists.
    m_lookup->setBook(target.book - 1);
    m_lookup->setChapter(target.chapter - 1);
    m_lookup->setVerse(target.versePart);
    if (askLookup()) {
        // Book and chapter are read back from the dialog, as the reader may have pointed the row
        // at another chapter than target.
        const int book = ResolveBook(m_lookup->bookAbbrev());
        const int chapter = m_lookup->chapterPosition() + 1;
        if (linkAllowed(book, chapter)) {
            Q_EMIT changeBegins();
            // An edited reciprocal entry is the reader's own from now on.
            const QString comment = m_lookup->comment();
            const XRefRow edited {m_lookup->referenceText(), comment, QString()};
            setRow(row, edited);
            Q_EMIT rowEdited(current, edited);
            Q_EMIT referenceMade(book, chapter, comment);
        }
    }
    // Reached after a cancelled dialog or a refused link as well, so rowsChanged alone does not
    // prove that a row differs.
    selectRow(row);
    Q_EMIT rowsChanged();
}

// ---- following, deleting, dropping --------------------------------------------

void frmXRef::followSelected()
{
    // A row must be selected; lstRef_DblClick() sees to that.
    const QString text = rowAt(selectedRow()).text;
    const XRefParsing::RowTarget target = XRefParsing::parseRow(text);
    // A chapter the book lacks is answered by the passage display itself.
    if (target.book < 1) {
        Dialogs::message(
            this, Dialogs::kTitle, tr("\"%1\" names no book of the Bible.").arg(text), Dialogs::Icon::Warning);
        return;
    }
    Q_EMIT followRequested(target.book, target.chapter, target.verse);
}

void frmXRef::mnuDelete_Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Sent while the row is still in the list, so that a listener can take the rows as they were.
    Q_EMIT changeBegins();
    // Taking an item out of the tree hands it to the caller, who has to delete it.
    delete m_lstRef->takeTopLevelItem(row);
    Q_EMIT rowsChanged();
}

void frmXRef::acceptBookmarksFrom(const QObject *tree, BookmarkData draggedData)
{
    // The tree is only compared with a drag's source, never called. Its data is asked for through
    // the function at the moment of the drop.
    m_bookmarkTree = tree;
    m_draggedBookmark = std::move(draggedData);
}

bool frmXRef::acceptsDropFrom(const QObject *source) const
{
    // The test for a null source matters: before a tree is set, m_bookmarkTree may be null too,
    // and a drag from elsewhere would match it.
    return qobject_cast<const ReferenceList *>(source) || (source && source == m_bookmarkTree);
}

void frmXRef::lstRef_DragDrop(QObject *source)
{
    if (source && source == m_bookmarkTree) {
        // Either step can come back empty, with no bookmark being dragged or one that gives no
        // references; the drop then changes nothing.
        const std::optional<QString> data = m_draggedBookmark ? m_draggedBookmark() : std::nullopt;
        const std::optional<QList<XRefParsing::DroppedRef>> refs
            = data ? XRefParsing::droppedBookmark(*data) : std::nullopt;
        if (!refs)
            return;
        // Sent once for the whole bookmark, however many references it holds, so that they count
        // as one change.
        Q_EMIT changeBegins();
        for (const XRefParsing::DroppedRef &ref : *refs) {
            // A refused reference is passed over and the rest are still added.
            if (!linkAllowed(ref.book, ref.chapter))
                continue;
            addRow(ref.row);
            Q_EMIT referenceMade(ref.book, ref.chapter, ref.row.comment);
            selectRow(m_lstRef->topLevelItemCount() - 1);
        }
        Q_EMIT rowsChanged();
        return;
    }
    if (const auto *list = qobject_cast<ReferenceList *>(source)) {
        const std::optional<XRefParsing::DroppedRef> ref = XRefParsing::droppedListEntry(list->selectedEntry());
        // A single entry is checked before changeBegins, so an unusable or refused one sends no
        // signal.
        if (!ref || !linkAllowed(ref->book, ref->chapter))
            return;
        Q_EMIT changeBegins();
        addRow(ref->row);
        Q_EMIT referenceMade(ref->book, ref->chapter, QString());
        selectRow(m_lstRef->topLevelItemCount() - 1);
        Q_EMIT rowsChanged();
    }
}

// ---- closing ------------------------------------------------------------------

void frmXRef::closeEvent(QCloseEvent *event)
{
    // Two ways to close: the reader's close box only hides the window, so the rows and its place
    // survive, while closeForGood() lets the event through.
    if (m_closingForGood) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    hide();
    Q_EMIT hiddenByReader();
}

void frmXRef::closeForGood()
{
    // Set before close(), which runs closeEvent() at once; the other way round the window would
    // only hide.
    m_closingForGood = true;
    close();
}
