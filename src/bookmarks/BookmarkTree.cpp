/*
 * Turns mouse, key and drag events on the tree into selection changes and signals, and leaves the
 * tree's content to whoever receives them. A press selects and arms DragStart, which may then ask
 * for a drag until the release disarms it. During a drag each accepted move sets m_dropHighlight,
 * which the delegate paints as selected and a one-shot timer opens. Leaving or dropping ends in
 * endDragOver(), which stops the timer and the scrolling and clears the highlight.
 */
#include "bookmarks/BookmarkTree.h"

#include "ui/DragStart.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Shows the drop highlight as the tree shows a selection, and guards the
// in-place label editor.
class BookmarkDelegate : public QStyledItemDelegate
{
public:
    explicit BookmarkDelegate(BookmarkTreeView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    TypingGuard::Check check;
    TypingGuard::Report report;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Until setLabelGuard() has supplied a check, labels are edited unguarded.
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && check)
            TypingGuard::guard(line, check, report);
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.isValid() && index == m_view->dropHighlight())
            option->state |= QStyle::State_Selected;
    }

private:
    BookmarkTreeView *m_view;
};

} // namespace

BookmarkTreeView::BookmarkTreeView(QWidget *parent)
    : QTreeView(parent)
    , m_dragStart(new DragStart(this, QStringLiteral("tmrDragNode"), [this] { Q_EMIT dragWanted(); }))
    , m_tmrDragOver(new QTimer(this))
{
    setObjectName(QStringLiteral("tvBM"));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Labels are edited only when asked for (menu, F2, a new bookmark).
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Drags start from the timer or a move, not from the view's own detection.
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setItemDelegate(new BookmarkDelegate(this));

    m_tmrDragOver->setObjectName(QStringLiteral("tmrDragOver"));
    m_tmrDragOver->setInterval(kDragOverMs);
    m_tmrDragOver->setSingleShot(true);
    connect(m_tmrDragOver, &QTimer::timeout, this, &BookmarkTreeView::expandDropHighlight);
}

QTimer *BookmarkTreeView::dragNodeTimer() const
{
    return m_dragStart->timer();
}

// The cast relies on the constructor having installed a BookmarkDelegate; setting another delegate
// on this view would break it. Editors created after this call use the new functions.
void BookmarkTreeView::setLabelGuard(TypingGuard::Check check, TypingGuard::Report report)
{
    auto *delegate = static_cast<BookmarkDelegate *>(itemDelegate());
    delegate->check = std::move(check);
    delegate->report = std::move(report);
}

void BookmarkTreeView::setDropHighlight(const QModelIndex &index)
{
    if (index == m_dropHighlight)
        return;
    // The old row is copied before the member is overwritten, and both rows are repainted
    // afterwards, so the delegate compares against the new highlight.
    const QModelIndex old = m_dropHighlight;
    m_dropHighlight = index;
    if (old.isValid())
        update(old);
    if (index.isValid())
        update(index);
}

// The arrow lies in the indentation left of the item: if the item's rectangle starts at x 40, a
// press at 25 is on the arrow and one at 40 is not.
bool BookmarkTreeView::onExpandArrow(const QModelIndex &index, const QPoint &pos) const
{
    return index.isValid() && pos.x() < visualRect(index).left();
}

void BookmarkTreeView::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so the selection made below has the last word. It is made for
    // every button, which is why a right press selects the node that the popup is about.
    QTreeView::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    const QModelIndex at = indexAt(pos);
    if (!at.isValid())
        selectionModel()->clear();
    else if (!onExpandArrow(at, pos) && currentIndex() != at)
        setCurrentIndex(at);
    if (event->button() == Qt::LeftButton)
        m_dragStart->arm(pos);
}

void BookmarkTreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragStart->move(event))
        return;
    QTreeView::mouseMoveEvent(event);
}

void BookmarkTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragStart->disarm();
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && currentIndex().isValid())
        Q_EMIT popupWanted(event->globalPosition().toPoint());
}

void BookmarkTreeView::keyReleaseEvent(QKeyEvent *event)
{
    // While a label is being edited F2 goes to the base class and asks for no second rename.
    if (event->key() == Qt::Key_F2 && state() != EditingState) {
        Q_EMIT renameWanted();
        event->accept();
        return;
    }
    QTreeView::keyReleaseEvent(event);
}

void BookmarkTreeView::focusInEvent(QFocusEvent *event)
{
    // A view makes its first item current when it takes the focus; here a
    // bookmark is selected only by the reader (or the last one restored).
    const bool hadCurrent = currentIndex().isValid();
    {
        // Blocking the selection model keeps the base class's passing choice of a first item from
        // reaching listeners of currentChanged. The view misses those signals too, hence the full
        // repaint at the end.
        const QSignalBlocker blocker(selectionModel());
        QTreeView::focusInEvent(event);
        if (!hadCurrent)
            selectionModel()->clearCurrentIndex();
    }
    viewport()->update();
}

void BookmarkTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!accepts(event->source())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void BookmarkTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!accepts(event->source())) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QModelIndex at = indexAt(pos);
    setDropHighlight(at);
    // The strips at the top and bottom scroll the tree: in a viewport 300 pixels high with a
    // margin of 16, that is y below 16 or above 283.
    const QRect inner = viewport()->rect().adjusted(0, autoScrollMargin(), 0, -autoScrollMargin());
    if (!inner.contains(pos))
        startAutoScroll();
    if (!at.isValid()) {
        event->ignore(); // nothing to drop onto below the last node
        return;
    }
    // A running timer is left alone; restarting it with each move would put off the opening for as
    // long as the pointer moves.
    if (!m_tmrDragOver->isActive())
        m_tmrDragOver->start();
    event->acceptProposedAction();
}

void BookmarkTreeView::expandDropHighlight()
{
    m_tmrDragOver->stop();
    const QModelIndex at = m_dropHighlight;
    if (!at.isValid() || model()->rowCount(at) == 0)
        return;
    expand(at);
    scrollTo(model()->index(0, 0, at));
}

void BookmarkTreeView::endDragOver()
{
    m_tmrDragOver->stop();
    stopAutoScroll();
    setDropHighlight({});
}

void BookmarkTreeView::dragLeaveEvent(QDragLeaveEvent *)
{
    endDragOver();
}

void BookmarkTreeView::dropEvent(QDropEvent *event)
{
    m_tmrDragOver->stop();
    stopAutoScroll();
    if (!accepts(event->source())) {
        event->ignore();
        endDragOver();
        return;
    }
    const QModelIndex target = indexAt(event->position().toPoint());
    // The highlight stays on the target while the receivers of dropWanted() work and is cleared
    // after them. The target is invalid for a drop below the last node.
    setDropHighlight(target);
    event->acceptProposedAction();
    Q_EMIT dropWanted(target, event->mimeData(), event->source());
    endDragOver();
}
