#include "search/EngineProcess.h"

EngineProcess::EngineProcess(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_process, &QProcess::finished, this, &EngineProcess::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &EngineProcess::onError);
    connect(&m_timer, &QTimer::timeout, this, &EngineProcess::onTimeout);
}

EngineProcess::~EngineProcess()
{
    if (!m_running)
        return;
    m_running = false;
    m_process.kill();
    m_process.waitForFinished();
}

bool EngineProcess::start(const Request &request)
{
    if (m_running)
        return false;
    m_running = true;
    m_timedOut = false;
    m_program = request.program;
    m_timeoutMs = request.timeoutMs;
    m_process.setWorkingDirectory(request.workingDirectory);
    if (request.standardOutputFile.isEmpty())
        m_process.setStandardOutputFile(QProcess::nullDevice());
    else
        m_process.setStandardOutputFile(request.standardOutputFile);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_timer.start(request.timeoutMs);
    m_process.start(request.program, request.arguments);
    return true;
}

void EngineProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!m_running)
        return;
    Result result;
    result.standardError = m_process.readAllStandardError();
    if (m_timedOut) {
        result.failure = QStringLiteral("The search engine \"%1\" did not finish within %2 seconds and was stopped.")
                             .arg(m_program)
                             .arg(m_timeoutMs / 1000);
    } else if (status == QProcess::CrashExit) {
        result.failure = QStringLiteral("The search engine \"%1\" stopped unexpectedly.").arg(m_program);
    } else {
        result.finished = true;
        result.exitCode = exitCode;
    }
    end(result);
}

void EngineProcess::onError(QProcess::ProcessError error)
{
    // A crash or a kill is reported again by finished(), which ends the run.
    if (!m_running || error != QProcess::FailedToStart)
        return;
    Result result;
    result.failure = QStringLiteral("The search engine \"%1\" could not be started (%2). Is swish-e installed?")
                         .arg(m_program, m_process.errorString());
    end(result);
}

void EngineProcess::onTimeout()
{
    m_timedOut = true;
    m_process.kill();
}

void EngineProcess::end(Result result)
{
    m_timer.stop();
    m_running = false;
    Q_EMIT ended(result);
}
