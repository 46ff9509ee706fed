#pragma once

#include "cli/CommandLine.h"
#include "export/PassageText.h"

// The passage in a format of copy and export: "text", "markdown", "html" or
// "json".
int runFormattedShow(CliContext &context, const Passage &passage, const QString &format);

// The passage in the print layout as a PDF file. The layout needs the
// window libraries, so the print helper beside the window program writes
// it, without a display.
int runPdfShow(CliContext &context, const Passage &passage, const QString &file);

// export-bookmarks [--folder PATH] --format markdown|html FILE
int runExportBookmarksCommand(CliContext &context, const QStringList &arguments);

// The print helper's arguments for the passage with the options that shape
// its layout; the helper reads them back with readPrintArguments.
QStringList printArguments(const QString &dataDir, const QString &file, const Options &options, const Passage &passage);
bool readPrintArguments(
    const QStringList &arguments, QString *dataDir, QString *file, Options *options, Passage *passage, QString *error);
