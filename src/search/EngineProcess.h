#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// One run of the engine program, started with an argument list (never
// through a shell, so nothing in an argument can change what runs). It
// never blocks the event loop; ended() comes once, after the process has
// finished, failed to start, crashed or been killed at the timeout.
class EngineProcess : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
        QString standardOutputFile; // empty: standard output is discarded
        int timeoutMs = 30000;
    };

    struct Result
    {
        bool finished = false; // exited on its own; exitCode is valid
        int exitCode = -1;
        QString failure; // why it did not finish, for the reader
        QByteArray standardError;
    };

    explicit EngineProcess(QObject *parent = nullptr);
    // A run still going is killed; ended() does not come.
    ~EngineProcess() override;

    // Starts the run; false (and nothing happens) while one is still going.
    bool start(const Request &request);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void ended(const EngineProcess::Result &result);

private:
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);
    void onTimeout();
    void end(Result result);

    QProcess m_process;
    QTimer m_timer;
    QString m_program;
    int m_timeoutMs = 0;
    bool m_running = false;
    bool m_timedOut = false;
};
Q_DECLARE_METATYPE(EngineProcess::Result)
