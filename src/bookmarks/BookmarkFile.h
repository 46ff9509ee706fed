#pragma once

#include "bookmarks/BookmarkFormat.h"

#include <QString>

// The bookmark file on disk. It remembers what reading found, so that
// writing never replaces a file it could not read and keeps a damaged file
// beside the new one before the first write replaces it.
class BookmarkFile
{
public:
    explicit BookmarkFile(QString path);

    const QString &path() const { return m_path; }

    // The tree the file holds: the root alone when the file is missing, empty
    // or unreadable.
    BookmarkTree read();

    // The file was there but could not be read; error() says why. It is
    // never written then.
    bool isUnreadable() const { return m_unreadable; }
    // Part of the file could not be read: it is copied aside before the first
    // write replaces it.
    bool isDamaged() const { return m_damaged; }
    const QString &error() const { return m_error; }

    // Replaces the file with the tree, atomically; false with "path: reason".
    // Nothing is written when the file already holds these bytes, or when
    // there is no file and the tree has no bookmark to keep, so a session
    // that only reads leaves the disk as it was. An unreadable file is left alone (true: there is nothing to report
    // that reading did not). A damaged file is first copied beside itself; when that copy fails, nothing is written.
    bool write(const BookmarkNode &root, QString *error);

    // Where the damaged file was kept; empty until a write made the copy.
    const QString &backupPath() const { return m_backupPath; }

private:
    QString m_path;
    bool m_unreadable = false;
    bool m_damaged = false;
    QString m_error;
    QString m_backupPath;
    QByteArray m_onDisk; // as last read or written
};
