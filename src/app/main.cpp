// quillmere: the commands, linked with QtCore alone so they start as fast as
// a QtCore program does. Without a command it becomes the reading window,
// quillmere-window, which it finds beside itself (build tree, portable copy)
// or where `install` puts it, and replaces itself with it: one program name
// for the reader, and the window's libraries loaded only for the window.
#include "cli/CommandLine.h"
#include "cli/LaunchClock.h"
#include "store/DataDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Without a display the window could not open; the command line can still
// show the text.
bool displayAvailable()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

QString executableDir(const char *argv0)
{
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

QString windowProgram()
{
    const QDir here = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absoluteDir();
    for (const QString &relative :
        {QStringLiteral("quillmere-window"), QStringLiteral(QUILLMERE_WINDOW_DIR "/quillmere-window")}) {
        const QFileInfo candidate(here.filePath(relative));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

// Replaces this process with the window program, on the data directory
// chosen here; returns only when that fails. The window's start-up trace
// counts from `launched`, this program's start.
int openReadingWindow(int argc, char **argv, const QString &dataDir, qint64 launched, QTextStream &err)
{
    const QString program = windowProgram();
    if (program.isEmpty()) {
        err << "quillmere: the reading window (quillmere-window) is not installed beside this program; "
               "reinstall Quillmere.\n";
        return kExitFailure;
    }
    const QByteArray path = QFile::encodeName(program);
    const QByteArray dirOption = QByteArrayLiteral("--data-dir");
    const QByteArray dir = QFile::encodeName(dataDir);
    std::vector<char *> arguments {const_cast<char *>(path.constData()), const_cast<char *>(dirOption.constData()),
        const_cast<char *>(dir.constData())};
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    err.flush();
    LaunchClock::handOver(launched);
    ::execv(path.constData(), arguments.data());
    err << "quillmere: cannot start " << program << ": " << QString::fromLocal8Bit(std::strerror(errno)) << '\n';
    return kExitFailure;
}

} // namespace

int main(int argc, char **argv)
{
    const qint64 launched = LaunchClock::nowNs();
    QTextStream out(stdout);
    QTextStream err(stderr);
    GlobalArguments global = parseGlobalArguments(argumentsOf(argc, argv));
    if (!global.error.isEmpty()) {
        err << "quillmere: " << global.error << " (see --help)\n";
        return kExitFailure;
    }
    if (global.help) {
        out << usageText();
        return kExitOk;
    }
    if (global.version) {
        out << "Quillmere " << QUILLMERE_VERSION << '\n';
        return kExitOk;
    }

    if (const QString problem = pathArgumentProblem(argc, argv, global); !problem.isEmpty()) {
        err << "quillmere: " << problem << '\n';
        return kExitFailure;
    }
    const QString dataDir = resolveDataDirectory(global.dataDir, executableDir(argv[0]));
    if (global.command.isEmpty() && !displayAvailable()) {
        const QString passage = global.openPassage.isEmpty() ? QStringLiteral("Gn 1") : global.openPassage;
        err << "quillmere: no display available; showing " << passage << " on the command line instead.\n";
        global.command = QStringLiteral("show");
        global.arguments = QStringList {passage};
        global.openPassage.clear();
    }
    if (global.command.isEmpty())
        return openReadingWindow(argc, argv, dataDir, launched, err);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    QString error;
    if (!ensureVerseTexts(dataDir, global.textsDir, &error)) {
        err << error << '\n';
        return kExitFailure;
    }
    // Books that could not be completed: the command goes on with the others.
    if (!error.isEmpty())
        err << "quillmere: " << error << '\n';
    return runCommand(global, dataDir, out, err);
}
