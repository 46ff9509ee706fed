/*
 * Runs the search engine as a child process, one run at a time, and reports its outcome through
 * ended(). A run begins with start(), may be fed by write() and closeInput(), and finishes in
 * end(), whether the program exited, crashed, timed out or never started. m_running is the guard:
 * it refuses a second start and makes handlers ignore signals that come when no run is on.
 */
#include "search/EngineProcess.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

bool EngineProcess::Result::memoryLimitHit() const
{
    // The message counts only when a limit was set for the run; without one, the answer is false
    // whatever the engine printed.
    return memoryLimitBytes > 0
        && (standardOutput.contains("Ran out of memory") || standardError.contains("Ran out of memory"));
}

EngineProcess::EngineProcess(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_process, &QProcess::finished, this, &EngineProcess::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &EngineProcess::onError);
    connect(&m_process, &QProcess::bytesWritten, this, [this](qint64 bytes) {
        // bytesWritten reports each portion, while inputTaken carries the total since the run
        // began.
        m_inputTaken += bytes;
        Q_EMIT inputTaken(m_inputTaken);
    });
    connect(&m_timer, &QTimer::timeout, this, &EngineProcess::onTimeout);
}

EngineProcess::~EngineProcess()
{
    if (!m_running)
        return;
    // Cleared before the kill, so that onFinished() returns early and ended() is not emitted from
    // an object being destroyed.
    m_running = false;
    m_process.kill();
    m_process.waitForFinished();
}

namespace {

// The program file to run; empty when there is none. Found once here, so
// that QProcess does not search the PATH a second time.
QString executableOf(const QString &program)
{
    // A name with a slash is taken as a path and must be executable; a bare name is looked up on
    // the PATH.
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).isExecutable() ? program : QString();
    return QStandardPaths::findExecutable(program);
}

} // namespace

bool EngineProcess::isInstalled(const QString &program)
{
    return !executableOf(program).isEmpty();
}

QString EngineProcess::notInstalledMessage(const QString &program)
{
    return QStringLiteral("The search engine \"%1\" is not installed: there is no such program on the PATH. "
                          "Install swish-e (sudo apt-get install swish-e).")
        .arg(program);
}

bool EngineProcess::start(const Request &request)
{
    if (m_running)
        return false;
    m_running = true;
    m_timedOut = false;
    m_inputTaken = 0;
    m_program = request.program;
    m_timeoutMs = request.timeoutMs;
    m_memoryLimit = request.memoryLimitBytes;

    const QString executable = executableOf(request.program);
    // m_running stays true until the delayed end, so another start() is refused in the meantime.
    if (executable.isEmpty()) {
        // Ends later, as a run that started would: the caller expects start() to return first.
        QTimer::singleShot(0, this, [this] {
            Result result = resultOf(Result::End::NotFound);
            result.failure = notInstalledMessage(m_program);
            end(result);
        });
        return true;
    }

    m_process.setWorkingDirectory(request.workingDirectory);
    // An empty file name leaves standard input a pipe for write(); the null device gives the
    // engine an immediate end of input.
    m_process.setStandardInputFile(request.feedsInput ? QString() : QProcess::nullDevice());
    // Taken before the fork: in the child, getpid() would give the child's own number, and the
    // check against getppid() would fail.
    const pid_t parent = ::getpid();
    const rlim_t limit = static_cast<rlim_t>(request.memoryLimitBytes);
    // Runs in the child between fork and exec: system calls only.
    m_process.setChildProcessModifier([parent, limit] {
        // Killed with the program, even when the program itself is killed;
        // a parent already gone before this line is caught by the check.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        // Zero sets no limit. A limit set here survives exec and so binds the engine, not this
        // program.
        if (limit > 0) {
            const struct rlimit bound
            {
                limit, limit
            };
            ::setrlimit(RLIMIT_AS, &bound);
        }
    });
    // Started before the process, so that a failure reported from within start() finds the timer
    // running and end() can stop it.
    m_timer.start(request.timeoutMs);
    m_process.start(executable, request.arguments);
    return true;
}

void EngineProcess::write(const QByteArray &bytes)
{
    // Bytes are dropped when no process is there to take them, as in a run whose program was not
    // found.
    if (m_running && m_process.state() != QProcess::NotRunning)
        m_process.write(bytes);
}

void EngineProcess::closeInput()
{
    if (m_running)
        m_process.closeWriteChannel();
}

EngineProcess::Result EngineProcess::resultOf(Result::End how)
{
    Result result;
    result.end = how;
    result.memoryLimitBytes = m_memoryLimit;
    if (m_process.isOpen()) {
        result.standardOutput = m_process.readAllStandardOutput();
        result.standardError = m_process.readAllStandardError();
    }
    return result;
}

void EngineProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!m_running)
        return;
    Result result;
    // Asked first, because a run killed by onTimeout() also arrives as a CrashExit and would be
    // reported as a crash.
    if (m_timedOut) {
        result = resultOf(Result::End::TimedOut);
        // Whole seconds: 30000 ms reads as 30, 1500 ms as 1.
        result.failure = QStringLiteral("The search engine \"%1\" did not finish within %2 seconds and was stopped.")
                             .arg(m_program)
                             .arg(m_timeoutMs / 1000);
    } else if (status == QProcess::CrashExit) {
        result = resultOf(Result::End::Crashed);
        result.failure = QStringLiteral("The search engine \"%1\" stopped unexpectedly.").arg(m_program);
    } else {
        result = resultOf(Result::End::Exited);
        result.exitCode = exitCode;
    }
    end(result);
}

void EngineProcess::onError(QProcess::ProcessError error)
{
    // A crash or a kill is reported again by finished(), which ends the run.
    if (!m_running || error != QProcess::FailedToStart)
        return;
    // A program that failed to start brings no finished() signal, so the run has to be ended here.
    Result result = resultOf(Result::End::FailedToStart);
    result.failure
        = QStringLiteral("The search engine \"%1\" could not be started: %2.").arg(m_program, m_process.errorString());
    end(result);
}

void EngineProcess::onTimeout()
{
    // Only marks and kills; the run ends in onFinished(), which collects the output written so
    // far.
    m_timedOut = true;
    m_process.kill();
}

void EngineProcess::end(Result result)
{
    m_timer.stop();
    // Cleared before the signal, so that a slot connected to ended() may call start() for the next
    // run straight away.
    m_running = false;
    Q_EMIT ended(result);
}
