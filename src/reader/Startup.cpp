#include "reader/Startup.h"

#include "reader/ProgramWindows.h"
#include "reader/SettingsStore.h"
#include "reader/TextsPrompt.h"
#include "store/DataDirectory.h"
#include "ui/DesignFont.h"
#include "ui/Dialogs.h"
#include "ui/ProgramIdentity.h"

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
    ProgramIdentity::apply();
    QString error;
    if (!ensureVerseTexts(dataDir, global.textsDir, &error)) {
        // With no texts to be had, the reader may point at them now; a copy
        // that failed says why.
        const bool noneToCopy = error == missingTextsMessage(dataDir);
        if (!noneToCopy)
            Dialogs::message(nullptr, QStringLiteral("Quillmere"), error, Dialogs::Icon::Warning);
        if (!noneToCopy || !offerVerseTexts(dataDir))
            return kExitUsage;
    }
    DesignFont::ensureTahoma();
    SettingsStore store;
    ProgramWindows windows(dataDir, store);
    windows.load();
    traceStartup();
    return QApplication::exec();
}
