#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QAbstractScrollArea;

// Calls back once, right after the first paint of one of the passage's views
// (the two panes, or the verses side by side) that shows text: the moment
// the reader first sees the passage. Before that, a window system may not
// have drawn the window at all, however far the start sequence has run.
class FirstPassagePaint : public QObject
{
public:
    FirstPassagePaint(const QList<QAbstractScrollArea *> &views, std::function<void()> then);

    // The start sequence is over: a view without text (a book that has none)
    // counts from now on, and a view not painted yet is asked to paint.
    void startDone();
    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool showsText(const QAbstractScrollArea *view) const;

    QList<QAbstractScrollArea *> m_views;
    std::function<void()> m_then;
    bool m_startDone = false;
    bool m_done = false;
};
