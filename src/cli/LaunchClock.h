#pragma once

#include <QByteArray>
#include <QtGlobal>

// The start-up trace's clock (QUILLMERE_TRACE_STARTUP=1). It starts in
// quillmere's main, before it becomes the reading window, so the trace also
// counts the exec and the loading of the window's libraries: the launcher
// hands its start to quillmere-window in the environment.
namespace LaunchClock {

// The variable that carries the launcher's start, in nanoseconds of the
// system's monotonic clock.
inline constexpr char kVariable[] = "QUILLMERE_LAUNCH_CLOCK";

// A launch older than this is not the start of this window (a variable
// inherited from elsewhere).
inline constexpr qint64 kLongestLaunchNs = qint64(60) * 1000 * 1000 * 1000;

// Now, in nanoseconds of the monotonic clock, which every process shares.
qint64 nowNs();

// The start handed over as `value`, if it is one: a number, not after `now`
// and not older than kLongestLaunchNs; otherwise `now`.
qint64 startFrom(const QByteArray &value, qint64 now);

// In the launcher, just before it replaces itself with the window.
void handOver(qint64 launcherStartNs);

// In the window, first thing: the launcher's start, or this process's when
// it was not started by the launcher. The variable is removed, so no program
// the window starts inherits it.
qint64 takeStart();

} // namespace LaunchClock
