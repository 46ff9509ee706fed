#include "reader/Startup.h"

#include "reader/ProgramWindows.h"
#include "reader/SettingsStore.h"
#include "store/DataDirectory.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

QElapsedTimer &processClock()
{
    static QElapsedTimer clock;
    return clock;
}

void traceStartup()
{
    if (qEnvironmentVariable("QUILLMERE_TRACE_STARTUP") != QLatin1String("1"))
        return;
    std::printf("quillmere: first passage shown after %lld ms\n", static_cast<long long>(processClock().elapsed()));
    std::fflush(stdout);
}

} // namespace

void markProcessStart()
{
    processClock().start();
}

int runReadingWindow(const GlobalArguments &global, const QString &dataDir)
{
    QString error;
    if (!ensureVerseTexts(dataDir, global.textsDir, &error)) {
        Dialogs::message(nullptr, QStringLiteral("Quillmere"), error, Dialogs::Icon::Warning);
        return kExitUsage;
    }
    SettingsStore store;
    ProgramWindows windows(dataDir, store);
    windows.load();
    traceStartup();
    return QApplication::exec();
}
