#pragma once

// For DESKTOP tests only: windows on a real X server with a window manager
// (scripts/desktop-tests.sh), driven by real pointer events from xdotool.

#include "ui/ScreenPlacement.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace Desktop {

// Skips the calling test function (call it from initTestCase) anywhere but
// on the X11 platform.
#define QUILLMERE_REQUIRE_DESKTOP()                                                                                    \
    do {                                                                                                               \
        if (QGuiApplication::platformName() != QLatin1String("xcb"))                                                   \
            QSKIP("needs a real X server with a window manager (scripts/desktop-tests.sh)");                           \
    } while (false)

// Runs xdotool with the given commands while the event loop keeps running, so
// that a drag's own loop sees the pointer move; true when it ran to its end.
inline bool xdotool(const QStringList &commands, int timeoutMs = 20000)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), commands);
    if (!tool.waitForStarted(5000))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (tool.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

inline QString number(int n)
{
    return QString::number(n);
}

// The commands that take the pointer to a point of the screen.
inline QStringList moveTo(const QPoint &at)
{
    return {
        QStringLiteral("mousemove"), number(at.x()), number(at.y()), QStringLiteral("sleep"), QStringLiteral("0.1")};
}

// A press at `from`, moves through `path` (each followed by a short pause,
// so that every step reaches the program as a motion of its own), and the
// release at the last point.
inline bool pressMoveRelease(const QPoint &from, const QList<QPoint> &path)
{
    QStringList commands = moveTo(from);
    commands << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.1");
    for (const QPoint &step : path)
        commands << moveTo(step);
    commands << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1")
             << QStringLiteral("sleep") << QStringLiteral("0.2");
    return xdotool(commands);
}

// A drag from one point to another: the pointer moves in several steps, as a
// hand does, so that the drop target sees it arrive.
inline bool dragTo(const QPoint &from, const QPoint &to)
{
    QList<QPoint> path;
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i)
        path << from + (to - from) * i / kSteps;
    path << to + QPoint(1, 0) << to;
    return pressMoveRelease(from, path);
}

// A click at `at`, held `holdMs` and moved by `jitter` before the release.
inline bool clickWithJitter(const QPoint &at, const QPoint &jitter, int holdMs)
{
    QStringList commands = moveTo(at);
    commands << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("mousemove")
             << number(at.x() + jitter.x()) << number(at.y() + jitter.y()) << QStringLiteral("sleep")
             << QString::number(holdMs / 1000.0) << QStringLiteral("mouseup") << QStringLiteral("1")
             << QStringLiteral("sleep") << QStringLiteral("0.2");
    return xdotool(commands);
}

// A point of a widget on the screen.
inline QPoint onScreen(const QWidget *widget, const QPoint &local)
{
    return widget->mapToGlobal(local);
}

// Waits until the window is shown and framed by the window manager, so that
// its frame and place are known.
inline bool settled(QWidget *window)
{
    return QTest::qWaitForWindowExposed(window, 5000)
        && QTest::qWaitFor(
            [window] {
                const QRect frame = ScreenPlacement::frameOf(window);
                return frame.contains(window->geometry()) && frame.top() < window->geometry().top();
            },
            5000);
}

// Waits until the window's frame has stayed in one place for a while.
inline bool atRest(QWidget *window, int quietMs = 500)
{
    QRect last = ScreenPlacement::frameOf(window);
    QElapsedTimer quiet;
    quiet.start();
    return QTest::qWaitFor(
        [&] {
            const QRect now = ScreenPlacement::frameOf(window);
            if (now != last) {
                last = now;
                quiet.restart();
            }
            return quiet.elapsed() >= quietMs;
        },
        10000);
}

} // namespace Desktop
