#pragma once

#include "updates/UpdateLines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What one section of an update file came to.
struct SectionOutcome
{
    enum class State
    {
        Installed, // the book file was rewritten
        Unchanged, // merged, but the file's bytes came out the same: not rewritten
        Skipped // no book file was opened; reason says why
    };

    int line = 0; // the section's "@" line in the update file, from 1
    QString fileName; // "Gn.lat"; for a refused name, the name as the file gave it
    State state = State::Skipped;
    QString reason;
    QList<VerseKey> replaced;
    QList<VerseKey> inserted;
    QList<VerseKey> deleted;
};

// The failures that stop an installation. The numbers are shown to the reader.
enum class UpdateError
{
    None = 0,
    UpdateFileUnreadable = 1,
    NoClosingLine = 2,
    BookFileUnreadable = 3,
    BookFileEmpty = 4,
    BookFileNotWritten = 5,
    NotAVerseLine = 6,
    BookWouldBeEmpty = 7, // the update deletes every verse of a book file
    UpdateFileTooLarge = 8,
    LineTooLong = 9,
    CharacterNotStorable = 10 // a UTF-8 update file holds what Windows-1252 cannot
};

// Update files are small (a few kilobytes of corrections); anything this big
// is not one, and is refused before it is read.
constexpr qint64 kMaxUpdateFileBytes = qint64(64) << 20;
constexpr qint64 kMaxUpdateLineBytes = qint64(1) << 20;

struct UpdateResult
{
    QList<SectionOutcome> sections; // in the order of the file; finished ones only
    UpdateError error = UpdateError::None;
    QString errorDescription; // names the book file and the reason
    bool readAsUtf8 = false; // the update file was UTF-8 (see decodeUpdateFile)

    bool ok() const { return error == UpdateError::None; }
    int errorNumber() const { return static_cast<int>(error); }
    // True when any book file was rewritten, so the search indexes are older than the texts.
    bool changedAnyFile() const;
};

// Merges an update file into the book files of dataDir/text. Only the
// catalogue's book files (Abbrev.lat, Abbrev.eng) in text/ are ever written,
// each section's new file as a whole (old file or new, never a cut one);
// sections finished before a failure stays installed. A file over
// kMaxUpdateFileBytes, or one with a line over kMaxUpdateLineBytes, is
// refused before anything is installed.
UpdateResult installUpdate(const QString &dataDir, const QString &updateFilePath);
UpdateResult installUpdateBytes(const QString &dataDir, const QByteArray &updateFile);

// One line per section, then a total (after a first line saying so when the
// file was read as UTF-8): "Gn.lat: replaced 1:3; inserted 3:7",
// "skipped the section at line 12 (@../x): ...".
QStringList updateSummary(const UpdateResult &result);
// The lines of the skipped sections alone.
QStringList skippedSections(const UpdateResult &result);
// The names of the book files that were rewritten.
QStringList installedSections(const UpdateResult &result);
