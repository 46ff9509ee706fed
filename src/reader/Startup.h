#pragma once

#include "cli/CommandLine.h"

// Opens the reading window on the data directory and runs until it closes.
int runReadingWindow(const GlobalArguments &global, const QString &dataDir);
