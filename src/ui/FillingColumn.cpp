/*
 * Gives a view's last column the width its visible neighbours leave, whenever the viewport or
 * another column is resized.
 */
#include "ui/FillingColumn.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

FillingColumn::FillingColumn(QTreeView *view)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
{
    // Qt's own stretching would compete with fill() for the same section.
    view->header()->setStretchLastSection(false);
    view->viewport()->installEventFilter(this);
    // The reader widening another column narrows the last one.
    connect(view->header(), &QHeaderView::sectionResized, this, [this](int section) {
        // fill() resizes the last section, which emits this signal again; skipping it avoids
        // re-entry.
        if (section != m_view->header()->count() - 1)
            fill();
    });
}

bool FillingColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        fill();
    return QObject::eventFilter(watched, event);
}

void FillingColumn::fill()
{
    QHeaderView *header = m_view->header();
    const int last = header->count() - 1;
    if (last < 0)
        return;
    int others = 0;
    for (int i = 0; i < last; ++i)
        others += header->isSectionHidden(i) ? 0 : header->sectionSize(i);
    // A 300 wide viewport with others of 120 and 80 leaves 100; the header's minimum is the floor.
    const int width = std::max(m_view->viewport()->width() - others, header->minimumSectionSize());
    if (header->sectionSize(last) != width)
        header->resizeSection(last, width);
}
