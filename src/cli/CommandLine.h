#pragma once

#include "settings/Options.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// What the command line asked for. Global options may stand before or after
// the command; everything else is left, in order, in `command` and `arguments`.
struct GlobalArguments
{
    QString dataDir;
    QString textsDir;
    QStringList optionOverrides; // KEY=VALUE, in the order given
    bool help = false;
    bool version = false;
    QString command; // empty: start the window
    // The passage the window opens, given as "--open PASSAGE" or in place of
    // a command; a window already open on the data directory shows it.
    QString openPassage;
    QStringList arguments;
    QString error; // non-empty when the arguments could not be read
};

// "--" ends the options: the next word is the command (when none came yet)
// and the rest its arguments, passed on after a "--" of their own. Words
// that name no command but a passage ("Jo 3:16", "John 3 16") are the
// passage for the window.
GlobalArguments parseGlobalArguments(const QStringList &args);

// argv without the program name, decoded as the system's file names are.
QStringList argumentsOf(int argc, char **argv);

// Why a directory given by --data-dir, --texts or QUILLMERE_DATA_DIR (when no
// --data-dir is given) cannot be used: its bytes in argv or the environment
// do not convert to a path and back (see unconvertiblePathProblem). Empty
// when every one can be used.
QString pathArgumentProblem(int argc, char **argv, const GlobalArguments &global);

QString usageText();

// Everything a command needs; the data directory already holds texts.
struct CliContext
{
    QString dataDir;
    Options options;
    QTextStream &out;
    QTextStream &err;
};

constexpr int kExitOk = 0;
constexpr int kExitNothingFound = 1;
// Refused or failed: arguments not understood, a passage out of range, a
// query the engine cannot take, an index or update that could not be made.
constexpr int kExitFailure = 2;
// build-index: the indexes were built, but books without text are not in them.
constexpr int kExitIncomplete = 3;
// The reading window ended with changes of the reader it could not save.
constexpr int kExitDataLost = 4;

// Runs the command of `global` (which must name one). Reads the options from
// the settings store, applies the overrides, and never writes the store.
int runCommand(const GlobalArguments &global, const QString &dataDir, QTextStream &out, QTextStream &err);
