/*
 * Watches the paint events of several views and calls a function once, after the first paint that
 * counts. Until startDone is called only a visible view with text counts; after it an empty one
 * does too.
 */
#include "reader/FirstPassagePaint.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

FirstPassagePaint::FirstPassagePaint(const QList<QAbstractScrollArea *> &views, std::function<void()> then)
    : m_views(views)
    , m_then(std::move(then))
{
    // A scroll area paints its content on the viewport, so the filter has to sit there.
    for (QAbstractScrollArea *view : m_views)
        view->viewport()->installEventFilter(this);
}

void FirstPassagePaint::startDone()
{
    m_startDone = true;
    if (m_done)
        return;
    // An empty view may have been painted already and get no further paint by itself.
    for (QAbstractScrollArea *view : m_views)
        view->viewport()->update();
}

bool FirstPassagePaint::showsText(const QAbstractScrollArea *view) const
{
    if (const auto *pane = qobject_cast<const QPlainTextEdit *>(view))
        return !pane->document()->isEmpty();
    if (const auto *edit = qobject_cast<const QTextEdit *>(view))
        return !edit->document()->isEmpty();
    return false;
}

bool FirstPassagePaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || m_done)
        return false;
    for (QAbstractScrollArea *view : m_views) {
        if (view->viewport() != watched || !view->isVisible())
            continue;
        // The filters stay on, so a later paint can still count.
        if (!m_startDone && !showsText(view))
            return false;
        m_done = true;
        for (QAbstractScrollArea *v : m_views)
            v->viewport()->removeEventFilter(this);
        // Queued: the paint itself, and putting it on screen, come first.
        QMetaObject::invokeMethod(this, m_then, Qt::QueuedConnection);
        // False lets the paint go on to the view.
        return false;
    }
    return false;
}
