// A program that saves one setting, for tests that need several programs
// saving into one settings file at the same moment:
//   settings_writer INI KEY VALUE READY GATE
// It reads the file, sets Options/KEY, creates READY, waits until GATE
// exists and then saves. Exits 0 when the save succeeded.
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: settings_writer INI KEY VALUE READY GATE\n");
        return 2;
    }
    SettingsStore store(args[1]);
    store.setText(QStringLiteral("Options"), args[2], args[3]);
    QFile ready(args[4]);
    if (!ready.open(QIODevice::WriteOnly))
        return 3;
    ready.close();
    while (!QFileInfo::exists(args[5]))
        QThread::usleep(200);
    QString error;
    if (!store.sync(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
