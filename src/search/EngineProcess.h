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
// finished, could not be found or started, crashed or been killed at the
// timeout. Its standard output and error are kept in memory.
//
// The engine runs under an address-space limit, so no query can exhaust the
// machine, and it is killed when the program ends, however it ends.
class EngineProcess : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMemoryLimitBytes = qint64(1) << 30; // 1 GiB

    struct Request
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
        bool feedsInput = false; // write() and closeInput() give its standard input; else it reads nothing
        int timeoutMs = 30000;
        qint64 memoryLimitBytes = kMemoryLimitBytes; // 0: no limit
    };

    struct Result
    {
        enum class End
        {
            Exited, // exitCode is valid
            NotFound,
            FailedToStart,
            Crashed,
            TimedOut
        };

        End end = End::FailedToStart;
        int exitCode = -1;
        QString failure; // for every end but Exited: what happened, in a sentence for the reader
        QByteArray standardOutput;
        QByteArray standardError;
        qint64 memoryLimitBytes = 0;

        bool exited() const { return end == End::Exited; }
        // swish-e says so when an allocation fails, which under the limit
        // means the limit was reached.
        bool memoryLimitHit() const;
    };

    explicit EngineProcess(QObject *parent = nullptr);
    // A run still going is killed; ended() does not come.
    ~EngineProcess() override;

    // Starts the run; false (and nothing happens) while one is still going.
    bool start(const Request &request);
    bool isRunning() const { return m_running; }

    // The engine's standard input, for a request that feeds it. Written as
    // the engine reads, while the event loop runs.
    void write(const QByteArray &bytes);
    void closeInput();

    // Whether the program is found (on the PATH, for a bare name).
    static bool isInstalled(const QString &program);
    // The message for a program that is not installed.
    static QString notInstalledMessage(const QString &program);

Q_SIGNALS:
    void ended(const EngineProcess::Result &result);
    // Bytes of the standard input the engine has taken so far, in total.
    void inputTaken(qint64 bytes);

private:
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);
    void onTimeout();
    void end(Result result);
    Result resultOf(Result::End how);

    QProcess m_process;
    QTimer m_timer;
    QString m_program;
    int m_timeoutMs = 0;
    qint64 m_memoryLimit = 0;
    qint64 m_inputTaken = 0;
    bool m_running = false;
    bool m_timedOut = false;
};
Q_DECLARE_METATYPE(EngineProcess::Result)
