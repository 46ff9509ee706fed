/*
 * Two timers lead to one flush(): m_timer restarts on each changed(), m_deadline runs from the
 * first unwritten change, and whichever fires first writes. The pending flag alone decides whether
 * flush() calls the writer.
 */
#include "store/DelayedSave.h"

namespace {
int s_startingDelayMs = DelayedSave::kDefaultDelayMs;
int s_startingLongestDelayMs = DelayedSave::kDefaultLongestDelayMs;
} // namespace

void DelayedSave::setStartingDelaysMs(int delayMs, int longestDelayMs)
{
    s_startingDelayMs = delayMs;
    s_startingLongestDelayMs = longestDelayMs;
}

int DelayedSave::startingDelayMs()
{
    return s_startingDelayMs;
}

int DelayedSave::startingLongestDelayMs()
{
    return s_startingLongestDelayMs;
}

DelayedSave::DelayedSave(Writer writer, QObject *parent)
    : QObject(parent)
    , m_writer(std::move(writer))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(s_startingDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &DelayedSave::flush);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(s_startingLongestDelayMs);
    connect(&m_deadline, &QTimer::timeout, this, &DelayedSave::flush);
}

void DelayedSave::changed()
{
    m_pending = true;
    m_timer.start();
    // A running deadline is left alone: with the default delays, a change every second keeps
    // m_timer from firing, yet the write comes 5 s after the first.
    if (!m_deadline.isActive())
        m_deadline.start();
}

bool DelayedSave::flush()
{
    m_timer.stop();
    m_deadline.stop();
    if (!m_pending)
        return true;
    QString error;
    if (m_writer(&error)) {
        m_pending = false;
        m_lastError.clear();
        if (m_failing) {
            m_failing = false;
            Q_EMIT recovered();
        }
        return true;
    }
    // Both timers are stopped by now and m_pending stays set, so nothing retries until changed()
    // or flush() is called again.
    m_lastError = error;
    if (!m_failing) {
        m_failing = true;
        Q_EMIT failed(error);
    }
    return false;
}
