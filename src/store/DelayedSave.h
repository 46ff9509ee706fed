#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Writes the reader's work (bookmarks, cross references) shortly after it
// changes, as well as at exit, so a crash or a kill costs at most the last
// moments. Every change restarts the delay, so typing does not write on each
// keystroke; a change waits no longer than the longest delay, so a steady
// typist is saved as well. The writer is the one the exit save uses, so both
// write the same bytes.
//
// A failed write leaves the change pending (the data stays in memory and the
// next change or flush() tries again) and is announced once: failed() comes
// on the first failure after a good write, recovered() on the next success.
class DelayedSave : public QObject
{
    Q_OBJECT

public:
    // Writes everything; false with "path: reason" when it could not.
    using Writer = std::function<bool(QString *error)>;

    static constexpr int kDefaultDelayMs = 1500;
    static constexpr int kDefaultLongestDelayMs = 5000;

    explicit DelayedSave(Writer writer, QObject *parent = nullptr);

    // The delays every DelayedSave made from now on starts with; tests of the
    // windows shorten them so they need not wait seconds for a write.
    static void setStartingDelaysMs(int delayMs, int longestDelayMs);
    static int startingDelayMs();
    static int startingLongestDelayMs();

    // The quiet time after the last change, and the longest a change waits
    // from the first one not yet written.
    void setDelayMs(int ms) { m_timer.setInterval(ms); }
    int delayMs() const { return m_timer.interval(); }
    void setLongestDelayMs(int ms) { m_deadline.setInterval(ms); }
    int longestDelayMs() const { return m_deadline.interval(); }

    // Something changed: write once the delay has passed without a change,
    // or once the longest delay has passed since the first unwritten change.
    void changed();
    bool isPending() const { return m_pending; }

    // Writes now if a change is pending. True when nothing was pending or the
    // write succeeded.
    bool flush();

    bool isFailing() const { return m_failing; }
    const QString &lastError() const { return m_lastError; }

Q_SIGNALS:
    void failed(const QString &error);
    void recovered();

private:
    Writer m_writer;
    QTimer m_timer;
    QTimer m_deadline;
    bool m_pending = false;
    bool m_failing = false;
    QString m_lastError;
};
