#include "reader/Startup.h"

#include "reader/FrmMain.h"
#include "reader/SettingsStore.h"
#include "store/DataDirectory.h"
#include "ui/Dialogs.h"

#include <QApplication>

int runReadingWindow(const GlobalArguments &global, const QString &dataDir)
{
    QString error;
    if (!global.textsDir.isEmpty() && !hasVerseTexts(dataDir) && !seedVerseTexts(dataDir, global.textsDir, &error)) {
        Dialogs::message(nullptr, QStringLiteral("Quillmere"), error, Dialogs::Icon::Warning);
        return kExitUsage;
    }
    if (!hasVerseTexts(dataDir)) {
        Dialogs::message(nullptr, QStringLiteral("Quillmere"), missingTextsMessage(dataDir), Dialogs::Icon::Warning);
        return kExitUsage;
    }
    SettingsStore store;
    frmMain window(dataDir, store);
    window.load();
    return QApplication::exec();
}
