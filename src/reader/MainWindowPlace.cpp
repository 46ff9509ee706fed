#include "reader/MainWindowPlace.h"

#include "reader/MainLayout.h"
#include "reader/Session.h"
#include "ui/FrameCorner.h"
#include "ui/ScreenPlacement.h"
#include "ui/Twips.h"

#include <QMainWindow>
#include <QMenuBar>

MainWindowPlace::MainWindowPlace(QMainWindow *window)
    : m_window(window)
{
}

int MainWindowPlace::menuBarHeight() const
{
    return m_window->menuBar()->sizeHint().height();
}

QSizeF MainWindowPlace::outerSizeTwips() const
{
    const QWidget *client = m_window->centralWidget();
    return {Twips::fromPixelsX(client, client->width()) + MainLayout::kFrameWidth,
        Twips::fromPixelsY(client, client->height()) + MainLayout::kFrameHeight};
}

void MainWindowPlace::setOuterSizeTwips(double width, double height)
{
    const QWidget *client = m_window->centralWidget();
    m_window->resize(Twips::toPixelsX(client, width - MainLayout::kFrameWidth),
        Twips::toPixelsY(client, height - MainLayout::kFrameHeight) + menuBarHeight());
}

void MainWindowPlace::restore(const WindowPlaces &places)
{
    setOuterSizeTwips(places.formWidth, places.formHeight);
    // The stored place, before it is fitted onto the screens: a corrected
    // place or size differs from it and so is written back at exit.
    m_restored = QRect(QPoint(Twips::toPixelsX(m_window, places.mainLeft), Twips::toPixelsY(m_window, places.mainTop)),
        m_window->size());
    if (!m_corner)
        m_corner = new FrameCorner(m_window);
    m_corner->restore(ScreenPlacement::place(m_window, m_restored).topLeft());
}

void MainWindowPlace::fitShownFrame()
{
    const QRect frame = m_window->frameGeometry();
    if (!m_window->isMaximized() && frame != m_window->geometry()
        && ScreenPlacement::fitted(frame, QSize(), ScreenPlacement::availableAreas()) != frame)
        m_corner->restore(ScreenPlacement::place(m_window, QRect(m_corner->corner(), m_window->size())).topLeft());
}

void MainWindowPlace::store(WindowPlaces &places) const
{
    const bool maximized = m_window->isMaximized();
    const bool minimized = m_window->isMinimized();
    places.formState = maximized && !minimized ? 2 : 0;
    // The normal window's size and place, also when maximized or minimized.
    const QRect inner = (maximized || minimized) ? m_window->normalGeometry() : m_window->geometry();
    const QRect normal(m_corner ? m_corner->corner() : m_window->frameGeometry().topLeft(), inner.size());
    // Twips that did not change keep their stored value rather than a
    // pixel-rounded one, so the store does not creep from run to run.
    if (normal.size() != m_restored.size()) {
        places.formWidth = Twips::fromPixelsX(m_window, normal.width()) + static_cast<int>(MainLayout::kFrameWidth);
        places.formHeight = Twips::fromPixelsY(m_window, normal.height() - menuBarHeight())
            + static_cast<int>(MainLayout::kFrameHeight);
    }
    if (normal.topLeft() != m_restored.topLeft()) {
        places.mainLeft = Twips::fromPixelsX(m_window, normal.left());
        places.mainTop = Twips::fromPixelsY(m_window, normal.top());
    }
}
