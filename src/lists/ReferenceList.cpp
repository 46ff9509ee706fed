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
    for (int y = 6; y <= 17; y += 4)
        painter.drawLine(6, y, 17, y);
    return icon;
}

} // namespace

ReferenceList::ReferenceList(const Names &names, QWidget *parent)
    : QListWidget(parent)
    , m_dragStart(new DragStart(this, names.dragTimer, [this] { beginDrag(); }))
    , m_popup(new QMenu(this))
{
    setObjectName(names.list);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one short line; measuring each of a few thousand search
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

QString ReferenceList::selectedEntry() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void ReferenceList::setEntries(const QStringList &entries)
{
    clear();
    addItems(entries);
}

QStringList ReferenceList::entries() const
{
    QStringList all;
    all.reserve(count());
    for (int i = 0; i < count(); ++i)
        all << item(i)->text();
    return all;
}

void ReferenceList::mousePressEvent(QMouseEvent *event)
{
    // A right click must not change which entry the popup acts on.
    if (event->button() != Qt::LeftButton)
        return;
    QListWidget::mousePressEvent(event);
    if (!selectedEntry().isEmpty())
        m_dragStart->arm(event->position().toPoint());
}

void ReferenceList::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragStart->move(event))
        return;
    QListWidget::mouseMoveEvent(event);
}

void ReferenceList::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragStart->disarm();
    if (event->button() == Qt::RightButton) {
        if (!selectedEntry().isEmpty())
            m_popup->popup(event->globalPosition().toPoint());
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void ReferenceList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        goToSelected();
}

bool ReferenceList::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !m_entryToolTip)
        return QListWidget::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QListWidgetItem *entry = itemAt(help->pos());
    const QString tip = entry ? m_entryToolTip(entry->text()) : QString();
    // Without a tip of its own the entry shows the list's.
    if (tip.isEmpty())
        return QListWidget::viewportEvent(event);
    QToolTip::showText(help->globalPos(), plainToolTip(tip), viewport(), visualItemRect(entry));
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
    auto *data = new QMimeData;
    data->setText(selectedEntry());
    return data;
}

void ReferenceList::dragWithIcon(ReferenceList *list)
{
    auto *drag = new QDrag(list);
    drag->setMimeData(list->dragData());
    drag->setPixmap(referenceDragIcon(list));
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}
