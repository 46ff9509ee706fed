#pragma once

#include <QObject>

class QSocketNotifier;

// While it lives, SIGINT, SIGTERM and SIGHUP no longer end the process at
// once but come as interrupted(), from the event loop, so a long command can
// stop its child processes and remove its temporary files first. One at a
// time; the previous handlers come back with its end.
class Interruption : public QObject
{
    Q_OBJECT

public:
    Interruption();
    ~Interruption() override;

    // The exit code of a process ended by the signal, as a shell reports it.
    static int exitCodeFor(int signal) { return 128 + signal; }

Q_SIGNALS:
    void interrupted(int signal);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};
