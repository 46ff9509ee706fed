#pragma once

#include <QPoint>

class FrameCorner;
class QWidget;

// Where the settings keep a tool window: its outer corner in twips. The
// stored place is fitted onto the screens when it is restored, and written
// back only when the window stands elsewhere at exit, so that a corrected
// place is stored and an unchanged one keeps its twips.
class ToolWindowPlace
{
public:
    void restore(QWidget *window, int left, int top);
    // Leaves `left` and `top` as they are when the window did not move.
    void store(const QWidget *window, int &left, int &top) const;

private:
    QPoint m_restored; // pixels, as the stored place gave them
    FrameCorner *m_corner = nullptr;
};
