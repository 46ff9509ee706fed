#pragma once

#include <QByteArray>
#include <QString>

// The files that hold the reader's own work: notes, cross references and
// bookmarks. Reading tells a missing file from one that is there but could
// not be read, so that no save ever replaces or removes what it could not read.
struct UserFileContent
{
    enum class State
    {
        Missing, // no file: nothing written yet
        Read, // bytes holds the whole file
        Unreadable // there, but not a regular file or not readable; error says why
    };

    State state = State::Missing;
    QByteArray bytes;
    QString error; // "path: reason"
};

// Only regular files are opened, so a FIFO or a device in its place cannot
// block or feed the program.
UserFileContent readUserFile(const QString &path);

// Copies a file beside itself before a save drops what could not be parsed
// in it: "<path>.bak", or "<path>.bak.2", ".bak.3", ... when that name is
// taken, so an older backup is never overwritten. Returns the backup's path,
// or an empty string with "path: reason" in *error.
QString backupUserFile(const QString &path, QString *error = nullptr);

// Keeps the bytes another program saved in a file beside it, when this run
// writes its own version over them: "<path>.conflict", or ".conflict.2", ...
// when that name is taken. Returns the copy's path, or an empty string with
// "path: reason" in *error.
QString keepConflictCopy(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The name backupUserFile would give the copy now.
QString nextBackupPath(const QString &path);
