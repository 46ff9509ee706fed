/*
 * Measures a launch across two processes: the launcher's start time travels in an environment
 * variable as steady-clock nanoseconds.
 */
#include "cli/LaunchClock.h"

#include <chrono>

namespace LaunchClock {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 startFrom(const QByteArray &value, qint64 now)
{
    bool ok = false;
    const qint64 start = value.toLongLong(&ok);
    if (!ok || start > now || now - start > kLongestLaunchNs)
        return now;
    return start;
}

void handOver(qint64 launcherStartNs)
{
    qputenv(kVariable, QByteArray::number(launcherStartNs));
}

qint64 takeStart()
{
    const qint64 start = startFrom(qgetenv(kVariable), nowNs());
    // Removed once read, so that processes started from here do not inherit an outdated start.
    qunsetenv(kVariable);
    return start;
}

} // namespace LaunchClock
