// quillmere-window: the reading window. `quillmere` without a command starts
// it (see main.cpp), with the data directory already chosen.
#include "cli/CommandLine.h"
#include "reader/Startup.h"
#include "store/DataDirectory.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

// Checks the arguments, settles the data directory and hands control to runReadingWindow, whose
// result is the exit code. Problems with the arguments are printed and end the program before
// QApplication exists, so they can be reported without a display.
int main(int argc, char **argv)
{
    markProcessStart();
    const GlobalArguments global = parseGlobalArguments(argumentsOf(argc, argv));
    if (!global.error.isEmpty() || !global.command.isEmpty() || global.help || global.version) {
        QTextStream(stderr) << "quillmere-window: takes the global options of quillmere only; "
                               "for commands, help and the version run quillmere.\n";
        return kExitFailure;
    }
    if (const QString problem = pathArgumentProblem(argc, argv, global); !problem.isEmpty()) {
        QTextStream(stderr) << "quillmere-window: " << problem << '\n';
        return kExitFailure;
    }
    // QApplication removes the options it knows from argc and argv, so the checks above must come
    // first to see the command line as given.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    const QString dataDir
        = resolveDataDirectory(global.dataDir, QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath());
    return runReadingWindow(global, dataDir);
}
