#pragma once

#include <QString>

// The directory that holds text/, the indexes and every file the program
// writes. Chosen in this order: an explicit directory (--data-dir), the
// QUILLMERE_DATA_DIR environment variable, the executable's directory when it
// has a text/ subdirectory (a portable install), else the per-user data
// location (~/.local/share/Quillmere on Linux).
QString resolveDataDirectory(const QString &explicitDir, const QString &executableDir);

// True when text/ holds at least one verse file.
bool hasVerseTexts(const QString &dataDir);

// One line naming the directory and how to provide texts.
QString missingTextsMessage(const QString &dataDir);

// Copies the .lat and .eng files of sourceDir that dataDir/text lacks,
// creating it; a file already there is never overwritten. Returns false with
// a reason when sourceDir has none or a copy failed.
bool seedVerseTexts(const QString &dataDir, const QString &sourceDir, QString *error);

// The texts installed with the program: the first "quillmere/text" of the
// XDG data directories (~/.local/share, then /usr/local/share, /usr/share)
// that holds verse files; empty when there is none.
QString installedVerseTexts();

// How ensureVerseTexts found the data directory's texts.
enum class VerseTexts
{
    AlreadyThere,
    CopiedNow, // the directory had none: it has no indexes either
    NoneToCopy, // missingTextsMessage
    CopyFailed
};

// Makes sure dataDir holds texts: copies every verse file it lacks from
// textsDir when given (so an interrupted copy is completed), and into a
// directory that has none the installed texts otherwise. False with one line
// saying why when a copy failed or there are still no texts.
bool ensureVerseTexts(const QString &dataDir, const QString &textsDir, QString *error, VerseTexts *found = nullptr);
