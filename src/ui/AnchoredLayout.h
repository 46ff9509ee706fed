#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps placed controls where they were designed relative to the edges of
// their container as it grows: a control held by both left and right edges
// widens, one held by the right only moves with it; the same for top and
// bottom. The container's size when the first control is added is its
// designed size.
class AnchoredLayout : public QObject
{
    Q_OBJECT

public:
    enum Edge
    {
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8
    };

    explicit AnchoredLayout(QWidget *container);

    // The control's present geometry is its designed one.
    void add(QWidget *control, int edges);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Anchored
    {
        QWidget *control;
        QRect designed;
        int edges;
    };

    void arrange();

    QWidget *m_container;
    QSize m_designed;
    QList<Anchored> m_controls;
};
