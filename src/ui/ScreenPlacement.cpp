#include "ui/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace ScreenPlacement {
namespace {

qint64 overlapArea(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

// Squared length of the gap between two rectangles; 0 when they touch.
qint64 gap(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max({qint64(b.left()) - a.right(), qint64(a.left()) - b.right(), qint64(0)});
    const qint64 dy = std::max({qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom(), qint64(0)});
    return dx * dx + dy * dy;
}

QRect nearest(const QRect &window, const QList<QRect> &screens)
{
    QRect best = screens.first();
    qint64 bestArea = -1;
    qint64 bestGap = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        const qint64 area = overlapArea(window, screen);
        const qint64 distance = gap(window, screen);
        if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestGap)) {
            best = screen;
            bestArea = area;
            bestGap = distance;
        }
    }
    return best;
}

bool gripOnScreen(const QRect &window, const QList<QRect> &screens)
{
    const int wanted = std::min(kGripWidth, window.width());
    return std::any_of(screens.begin(), screens.end(), [&](const QRect &screen) {
        const int from = std::max(window.left(), screen.left());
        const int to = std::min(window.right(), screen.right());
        return window.top() >= screen.top() && window.top() + kGripHeight <= screen.bottom() + 1
            && to - from + 1 >= wanted;
    });
}

// Starts at `start` unless that puts [start, start + length) past the end of
// the range; the range's start when it cannot hold the length.
int placedWithin(int start, int length, int rangeStart, int rangeLength)
{
    return std::max(rangeStart, std::min(start, rangeStart + rangeLength - length));
}

} // namespace

QRect fitted(const QRect &window, const QSize &minimum, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return window;
    const QRect screen = nearest(window, screens);
    const QSize size(std::max(minimum.width(), std::min(window.width(), screen.width())),
        std::max(minimum.height(), std::min(window.height(), screen.height())));
    QRect result(window.topLeft(), size);
    if (gripOnScreen(result, screens))
        return result;
    result.moveTo(placedWithin(window.left(), size.width(), screen.left(), screen.width()),
        placedWithin(window.top(), size.height(), screen.top(), screen.height()));
    return result;
}

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

QRect place(QWidget *window, const QRect &wanted)
{
    // The frame counts, as far as the platform knows it yet.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize()) + frame;
    const QRect r = fitted(QRect(wanted.topLeft(), wanted.size() + frame), minimum, availableAreas());
    window->resize(r.size() - frame);
    moveFrameTo(window, r.topLeft());
    return {r.topLeft(), r.size() - frame};
}

QRect frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return window->frameGeometry();
    const QMargins frame = handle->frameMargins();
    return window->geometry().adjusted(-frame.left(), -frame.top(), frame.right(), frame.bottom());
}

void moveFrameTo(QWidget *window, const QPoint &corner)
{
    // A window with a native handle but no frame yet would take the corner
    // for its inside, and come up a title bar lower than asked (a window
    // manager keeps the inside where the program put it): the handle says
    // the corner is the frame's, which the window manager honours.
    // The widget is told the same place first, so that showing it later
    // finds nothing to correct.
    window->move(corner);
    if (QWindow *handle = window->windowHandle(); handle && !window->isVisible())
        handle->setFramePosition(corner);
}

namespace {

// A window manager reads whose a window is when it maps it: a window shown
// before its owner names one the manager does not know yet, and is then
// never kept above it. Such a window is shown once more when the owner first
// comes on the screen.
class ShownAfterOwner : public QObject
{
public:
    ShownAfterOwner(QWidget *window, QWindow *owner)
        : QObject(window)
        , m_window(window)
        , m_owner(owner)
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_owner && event->type() == QEvent::Expose && m_owner->isExposed()) {
            m_owner->removeEventFilter(this);
            if (m_window->isVisible() && m_window->windowHandle()->transientParent() == m_owner) {
                m_window->hide();
                m_window->show();
            }
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    QWindow *m_owner;
};

} // namespace

void standOver(QWidget *window, QWidget *owner)
{
    // Both need their native windows before one can name the other.
    window->winId();
    owner->window()->winId();
    QWindow *ownerHandle = owner->window()->windowHandle();
    window->windowHandle()->setTransientParent(ownerHandle);
    if (!ownerHandle->isExposed())
        new ShownAfterOwner(window, ownerHandle);
}

} // namespace ScreenPlacement
