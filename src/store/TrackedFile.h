#pragma once

#include "store/UserFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

// One of the reader's own files (notes, cross references) as this run found
// it. Saving through it writes only what changed since it was read, never
// replaces a file that could not be read, and copies a damaged file aside
// before the first rewrite that would drop the part that could not be parsed.
// It also remembers the file as this run last read or wrote it, so that a
// save can tell when another program has changed it since.
class TrackedFile
{
public:
    enum class WhenEmpty
    {
        KeepFile, // an empty file is written
        RemoveFile // no file is left
    };

    TrackedFile() = default;
    TrackedFile(const QString &path, WhenEmpty whenEmpty);

    const QString &path() const { return m_path; }

    // Reads the file (only a regular one). Missing and unreadable files give
    // no bytes.
    UserFileContent read();

    // After parsing what read() gave: the bytes the program would write for
    // the values it took, and whether it took the whole file.
    void setBaseline(const QByteArray &bytes, bool readWhole);

    bool isUnreadable() const { return m_state == UserFileContent::State::Unreadable; }
    // Read, but not whole: the next write copies it aside first.
    bool isDamaged() const { return m_damaged; }
    // Why it could not be read, without the path.
    const QString &readError() const { return m_readError; }
    bool differs(const QByteArray &bytes) const { return bytes != m_baseline; }

    // The file's bytes as this run last read or wrote them.
    const QByteArray &lastSeen() const { return m_seen.bytes; }
    // What the file holds now, when another program saved it since this run
    // last read or wrote it; nothing otherwise. A file that has gone is no
    // change to merge: there is nothing of the other side to keep, and
    // what this run holds is written whole.
    std::optional<UserFileContent> changedOnDisk() const;

    // Writes the bytes whole (or removes the file, see WhenEmpty). Refused
    // for a file that could not be read. A damaged file is first copied with
    // backupUserFile; *backup then names the copy. False with "path: reason".
    bool write(const QByteArray &bytes, QString *error = nullptr, QString *backup = nullptr);

    // write() only when the bytes differ from what is on disk.
    bool writeIfChanged(const QByteArray &bytes, QString *error = nullptr, QString *backup = nullptr);

private:
    QString m_path;
    WhenEmpty m_whenEmpty = WhenEmpty::KeepFile;
    UserFileContent::State m_state = UserFileContent::State::Missing;
    QString m_readError;
    UserFileContent m_seen;
    QByteArray m_baseline;
    bool m_damaged = false;
};
