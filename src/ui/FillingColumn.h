#pragma once

#include <QObject>

class QTreeView;

// The last column of a list view takes the width the others leave, however
// wide the view is made, so the columns never need a horizontal scroll bar.
class FillingColumn : public QObject
{
    Q_OBJECT

public:
    explicit FillingColumn(QTreeView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();

    QTreeView *m_view;

    // Its viewport, compared without asking the view: its events still come

    // while the view is being destroyed.

    QObject *m_viewport;
};
