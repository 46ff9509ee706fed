#include "reader/Startup.h"

#include <QApplication>

int runReadingWindow(const GlobalArguments &global, const QString &dataDir)
{
    QTextStream err(stderr);
    if (!prepareDataDirectory(global, dataDir, err))
        return kExitUsage;
    return 0;
}
