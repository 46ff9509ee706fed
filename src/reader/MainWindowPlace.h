#pragma once

#include <QRect>
#include <QSizeF>

class FrameCorner;
class QMainWindow;
struct WindowPlaces;

// Where the settings keep the reading window: its outer size in twips (the
// client area plus the designed frame), the outer corner of its normal
// state, and whether it is maximized. The stored place is fitted onto the
// screens; twips that did not change are written back as they were read.
class MainWindowPlace
{
public:
    explicit MainWindowPlace(QMainWindow *window);

    QSizeF outerSizeTwips() const;
    void setOuterSizeTwips(double width, double height);

    void restore(const WindowPlaces &places);
    // Only a shown window knows its frame: one that does not fit, frame and
    // all, is fitted once more.
    void fitShownFrame();
    void store(WindowPlaces &places) const;

private:
    int menuBarHeight() const;

    QMainWindow *m_window;
    QRect m_restored; // pixels, as the stored places gave them
    // The outer corner of the normal window, where the settings keep it.
    FrameCorner *m_corner = nullptr;
};
