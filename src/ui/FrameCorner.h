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
    void correct();

    QWidget *m_window;
    QPoint m_corner;
    QPoint m_margins; // from the frame's corner to the inside's
    bool m_framed = false; // m_margins known
    bool m_pending = false; // m_corner not yet seen on the screen
    int m_corrections = 0;
    bool m_correcting = false;
    static constexpr int kMaxCorrections = 5;
    static constexpr int kSettleMs = 150;
    QTimer *m_watch; // looks for the frame after a show
    int m_watched = 0;
    static constexpr int kWatchMs = 50;
    static constexpr int kWatchTicks = 60;
};
