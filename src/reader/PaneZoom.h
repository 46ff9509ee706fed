#pragma once

#include <QObject>

class PaneSync;
class QAction;
class QWidget;

// One zoom for both panes: Ctrl+plus, Ctrl+minus and Ctrl+wheel over a pane
// change the point size of both by one, Ctrl+0 returns to the size the
// options gave them. The size is the FontSize option's in-memory value, so
// the exit sequence stores it; it stays within the sizes the options
// dialog offers. The verse at the top stays at the top.
class PaneZoom : public QObject
{
    Q_OBJECT

public:
    // The actions go to the window, so their shortcuts work wherever the
    // focus is in it.
    PaneZoom(PaneSync &sync, int &fontSize, QWidget *window);

    // The size Ctrl+0 returns to.
    void setStoredSize(int size) { m_storedSize = size; }

    void zoomBy(int steps);
    void reset();

    QAction *zoomIn() const { return m_zoomIn; }
    QAction *zoomOut() const { return m_zoomOut; }
    QAction *zoomReset() const { return m_zoomReset; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(int size);

    PaneSync &m_sync;
    int &m_fontSize;
    int m_storedSize;
    int m_wheelDelta = 0; // a fine-grained wheel sends parts of a step
    QAction *m_zoomIn;
    QAction *m_zoomOut;
    QAction *m_zoomReset;
};
