/*
 * Turns mouse, keyboard and tool tip events on a list of references into requests: go to an entry,
 * open the popup or start a drag. These actions work on the selected entry, which is read afresh
 * from the selection model each time, and do nothing when it is empty. A left press lets the base
 * view select first and then arms the drag helper, which calls back into beginDrag; a release
 * disarms it. The current entry is reported separately, through currentEntryChanged.
 */
#include "lists/ReferenceList.h"

#include "ui/DragStart.h"
#include "ui/EntryKeys.h"
#include "ui/PlainText.h"

#include <QDrag>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace {

QPixmap referenceDragIcon(const QWidget *list)
{
    QPixmap icon(24, 24);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setPen(list->palette().color(QPalette::Text));
    painter.setBrush(list->palette().color(QPalette::Base));
    painter.drawRect(3, 1, 17, 21);
    // Draws three text lines, at y = 6, 10 and 14; the next would be 18, past the limit of 17.
    for (int y = 6; y <= 17; y += 4)
        painter.drawLine(6, y, 17, y);
    return icon;
}

} // namespace

ReferenceList::ReferenceList(const Names &names, QWidget *parent)
    : QListView(parent)
    , m_entries(new ReferenceListModel(this))
    , m_dragStart(new DragStart(this, names.dragTimer, [this] { beginDrag(); }))
    , m_popup(new QMenu(this))
{
    setObjectName(names.list);
    setModel(m_entries);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would stay with the old one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) { Q_EMIT currentEntryChanged(m_entries->entry(current.row())); });
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one short line; measuring each of thousands of search
    // results one by one would hold up the first paint of the list.
    setUniformItemSizes(true);
    // Drags start from the timer or a move, as the reader expects, not from
    // the view's own drag detection.
    setDragEnabled(false);

    m_popup->setObjectName(names.popupMenu);
    QAction *go = m_popup->addAction(tr("Go to this reference"));
    go->setObjectName(names.goAction);
    connect(go, &QAction::triggered, this, &ReferenceList::goToSelected);

    // Enter here follows the entry rather than pressing the window's default button.
    EntryKeys::install(this,
        {[this] { goToSelected(); },
            [this](const QPoint &at) {
                if (!selectedEntry().isEmpty())
                    m_popup->popup(at);
            },
            {}});
}

QTimer *ReferenceList::dragTimer() const
{
    return m_dragStart->timer();
}

// Selected and current are different things in Qt: a Ctrl+click can deselect the entry that stays
// current. Go, popup and drag go by the selection.
QModelIndex ReferenceList::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

QString ReferenceList::selectedEntry() const
{
    const QModelIndex selected = selectedIndex();
    return selected.isValid() ? m_entries->entry(selected.row()) : QString();
}

void ReferenceList::setEntries(const QStringList &entries)
{
    // A reset moves the current entry away without a word: say so.
    const bool hadCurrent = currentIndex().isValid();
    m_entries->setEntries(entries);
    if (hadCurrent)
        Q_EMIT currentEntryChanged(QString());
}

QRect ReferenceList::entryRect(int row) const
{
    return visualRect(m_entries->index(row, 0));
}

void ReferenceList::setCurrentRow(int row)
{
    selectionModel()->setCurrentIndex(m_entries->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

int ReferenceList::currentRow() const
{
    // An invalid index has row -1, so this is -1 when nothing is current.
    return currentIndex().row();
}

void ReferenceList::mousePressEvent(QMouseEvent *event)
{
    // A right click must not change which entry the popup acts on.
    if (event->button() != Qt::LeftButton)
        return;
    // The base class goes first so that the entry just pressed is already selected when the next
    // line looks for one to drag.
    QListView::mousePressEvent(event);
    if (!selectedEntry().isEmpty())
        m_dragStart->arm(event->position().toPoint());
}

void ReferenceList::mouseMoveEvent(QMouseEvent *event)
{
    // Once the drag helper has taken the move, the base view must not see it, or it could move the
    // selection during the drag.
    if (m_dragStart->move(event))
        return;
    QListView::mouseMoveEvent(event);
}

void ReferenceList::mouseReleaseEvent(QMouseEvent *event)
{
    // Comes before the button test, so that the early return for the right button cannot skip it.
    m_dragStart->disarm();
    if (event->button() == Qt::RightButton) {
        if (!selectedEntry().isEmpty())
            m_popup->popup(event->globalPosition().toPoint());
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void ReferenceList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        goToSelected();
}

bool ReferenceList::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    // Over empty space the index is invalid and its data is empty, so the tip falls back to the
    // list's own.
    const QModelIndex entry = indexAt(help->pos());
    const QString tip = entry.data(Qt::ToolTipRole).toString();
    // Without a tip of its own the entry shows the list's.
    if (tip.isEmpty())
        return QListView::viewportEvent(event);
    // The rectangle makes Qt hide the tip as soon as the pointer leaves this entry.
    QToolTip::showText(help->globalPos(), plainToolTip(tip), viewport(), visualRect(entry));
    return true;
}

void ReferenceList::goToSelected()
{
    const QString entry = selectedEntry();
    if (!entry.isEmpty())
        Q_EMIT goToRequested(entry);
}

void ReferenceList::beginDrag()
{
    if (!selectedEntry().isEmpty() && m_dragStarter)
        m_dragStarter(this);
}

QMimeData *ReferenceList::dragData() const
{
    // With nothing selected the index is invalid, and the model then returns data with empty text
    // rather than null.
    return m_entries->mimeData({selectedIndex()});
}

void ReferenceList::dragWithIcon(ReferenceList *list)
{
    // Not deleted here: Qt disposes of the drag object when the drag is over, and the drag owns
    // its mime data. exec() returns only after the drop or a cancel.
    auto *drag = new QDrag(list);
    drag->setMimeData(list->dragData());
    drag->setPixmap(referenceDragIcon(list));
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}
