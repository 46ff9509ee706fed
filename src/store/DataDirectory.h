#pragma once

#include <QByteArray>
#include <QList>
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

// Why a directory path cannot be used: its name, as the system gives it in
// raw bytes, does not convert to text and back to the same bytes (not valid
// in the file-name encoding), so every file opened under it would land in
// another directory. Empty when it can be used.
QString unconvertiblePathProblem(const QByteArray &raw, const QString &whereGiven);

// The QUILLMERE_DATA_DIR problem of unconvertiblePathProblem, when it is set.
QString dataDirectoryEnvironmentProblem();

// True when the file holds at least one verse line ("1:1 ..."); a file of
// no bytes, or of no verse, is a verse file only by name.
bool holdsVerses(const QString &path);

// Copies the .lat and .eng files of sourceDir that dataDir/text lacks,
// creating it; a file already there is never overwritten unless it holds no
// verse (an emptied book). Returns false with a reason when sourceDir has
// none or a copy failed. *copied, when given, counts the files copied.
bool seedVerseTexts(const QString &dataDir, const QString &sourceDir, QString *error, int *copied = nullptr);

// A catalogue book whose Latin or English verse file is missing, unreadable
// or holds no verse, with what is wrong ("Abd.eng is empty").
struct BookWithoutText
{
    QString abbrev;
    QString reason;
};
QList<BookWithoutText> booksWithoutText(const QString &dataDir);
// "Abd (Abd.eng holds no verse), Ex (Ex.lat is missing)".
QString booksWithoutTextList(const QList<BookWithoutText> &books);

// The texts installed with the program: the first "quillmere/text" of the
// XDG data directories (~/.local/share, then /usr/local/share, /usr/share)
// that holds verse files; empty when there is none.
QString installedVerseTexts();

// How ensureVerseTexts found the data directory's texts.
enum class VerseTexts
{
    AlreadyThere,
    CompletedNow, // verse files it lacked were copied in: its indexes are older than the texts
    CopiedNow, // the directory had none: it has no indexes either
    NoneToCopy, // missingTextsMessage
    CopyFailed
};

// Makes sure dataDir holds texts: copies every verse file it lacks (or that
// holds no verse) from textsDir when given, else from the installed texts, so
// a copy cut short (a full disk, a kill) is completed by the next start.
// False with one line saying why when a copy failed or there are still no
// texts; a directory that has texts but could not be completed gives true
// with the reason in *error.
bool ensureVerseTexts(const QString &dataDir, const QString &textsDir, QString *error, VerseTexts *found = nullptr);
