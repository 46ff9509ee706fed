#pragma once

#include "cli/CommandLine.h"

class LatinVerseForms;

// The command-line commands; each returns the process exit code.
int runShowCommand(CliContext &context, const QStringList &arguments);
int runSearchCommand(CliContext &context, const QStringList &arguments);
int runPrepareIndexCommand(CliContext &context, const QStringList &arguments);
int runBuildIndexCommand(CliContext &context, const QStringList &arguments);
// Merges a text update file into the data directory's book files.
int runInstallUpdateCommand(CliContext &context, const QStringList &arguments);

// Prints the Latin engine's analyses, dictionary entries and meanings of a word.
int runLookupCommand(CliContext &context, const QStringList &arguments);
// Adds the forms of the texts the forms table lacks; what went wrong, if anything.
QString updateFormsTable(const QString &dataDir);
// The same, from the forms of the texts split into `forms` (which keeps them).
QString updateFormsTable(const QString &dataDir, LatinVerseForms &forms);
