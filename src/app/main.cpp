#include "cli/CommandLine.h"
#include "reader/Startup.h"
#include "store/DataDirectory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// Without a display QApplication would abort; the command line can still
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

} // namespace

int main(int argc, char **argv)
{
    markProcessStart();
    QTextStream out(stdout);
    QTextStream err(stderr);
    GlobalArguments global = parseGlobalArguments(argumentsOf(argc, argv));
    if (!global.error.isEmpty()) {
        err << "quillmere: " << global.error << " (see --help)\n";
        return kExitUsage;
    }
    if (global.help) {
        out << usageText();
        return kExitOk;
    }
    if (global.version) {
        out << "Quillmere " << QUILLMERE_VERSION << '\n';
        return kExitOk;
    }

    const QString dataDir = resolveDataDirectory(global.dataDir, executableDir(argv[0]));
    if (global.command.isEmpty() && !displayAvailable()) {
        err << "quillmere: no display available; showing Gn 1 on the command line instead.\n";
        global.command = QStringLiteral("show");
        global.arguments = QStringList {QStringLiteral("Gn 1")};
    }
    if (!global.command.isEmpty()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
        QString error;
        if (!ensureVerseTexts(dataDir, global.textsDir, &error)) {
            err << error << '\n';
            return kExitUsage;
        }
        return runCommand(global, dataDir, out, err);
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    return runReadingWindow(global, dataDir);
}
