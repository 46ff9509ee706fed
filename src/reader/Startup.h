#pragma once

#include "cli/CommandLine.h"

// Called first thing in main, so the start-up trace can tell how long the
// start took (QUILLMERE_TRACE_STARTUP=1 prints one line when the first
// passage is shown).
void markProcessStart();

// Opens the reading window on the data directory and runs until it closes.
int runReadingWindow(const GlobalArguments &global, const QString &dataDir);
