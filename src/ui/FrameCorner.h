#pragma once

#include <QObject>
#include <QPoint>

class QTimer;
class QWidget;

// The outer top-left corner (frame included) of a top-level window in its
// normal state, the place the settings keep. It puts the window there, also
// when the window manager frames the window only once it is shown, and
// follows where the reader moves it; while the window is maximized or
// minimized it keeps the corner of the normal window.
class FrameCorner : public QObject
{
public:
    explicit FrameCorner(QWidget *window);

    // Puts the frame's corner at `corner` (pixels), now and again once the
    // window manager has framed the window.
    void restore(const QPoint &corner);

    // The corner of the normal window: where it stands now, or, while it is
    // maximized, minimized or hidden, where it stood (or was restored).
    QPoint corner() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool framedInNormalState() const;
    void watch();
    void moveShownFrame();

    QWidget *m_window;
    QPoint m_corner;
    QPoint m_margins; // from the frame's corner to the inside's
    bool m_framed = false; // m_margins known
    // The restored corner is not yet seen to hold: the window manager may
    // still place the window by its inside, or move it once more.
    bool m_pending = false;
    // The restored corner was seen at least once: from then on a move is
    // the reader's (or the program's), not the window manager's placement.
    bool m_heldOnce = false;
    QTimer *m_watch;
    int m_ticks = 0;
    int m_steadyTicks = 0;
    int m_corrections = 0;
    static constexpr int kWatchMs = 50;
    static constexpr int kMaxTicks = 200; // ten seconds at most
    static constexpr int kSteadyTicks = 20; // there for this long: it holds
    static constexpr int kMaxCorrections = 5; // never fight the reader
};
