#pragma once

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// What a run of a program printed and how it ended; exitCode is -1 when it
// crashed or did not end in time.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with a home of its own (its settings under home/config,
// no data directory from the environment), after `adjust` has changed its
// environment further, for at most timeoutMs.
inline ProgramRun runProgram(const QString &program, const QStringList &args, const QString &home, int timeoutMs,
    const std::function<void(QProcessEnvironment &)> &adjust = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("QUILLMERE_DATA_DIR"));
    if (adjust)
        adjust(env);
    process.setProcessEnvironment(env);
    process.start(program, args);
    ProgramRun result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
