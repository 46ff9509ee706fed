#pragma once

#include "bookmarks/BookmarkFormat.h"
#include "bookmarks/BookmarkMerge.h"
#include "store/UserFile.h"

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
    // Nothing is written when the tree is still what the file held when it
    // was read, or when there was no file and the tree has no bookmark to
    // keep, so a session that only reads leaves the disk as it was. An
    // unreadable file is left alone (true: there is nothing to report that
    // reading did not). A damaged file is first copied beside itself; when
    // that copy fails, nothing is written.
    //
    // When another program changed the file since this run read or wrote
    // it, the bookmarks it added are first added to the tree with `add`
    // (direct by default). When it changed more than that, its file is kept
    // beside this one (conflictPath()) and the tree is written as it is.
    bool write(BookmarkNode &root, QString *error, const BookmarkAdder &add = {});

    // Where the damaged file was kept; empty until a write made the copy.
    const QString &backupPath() const { return m_backupPath; }
    // Where the last write kept the other program's file; empty when it kept none.
    const QString &conflictPath() const { return m_conflictPath; }

private:
    // Adds what another program added to the file since; false when the
    // file can no longer be read or its copy could not be kept.
    bool takeOtherChanges(BookmarkNode &root, QString *error, const BookmarkAdder &add);

    QString m_path;
    bool m_unreadable = false;
    bool m_damaged = false;
    QString m_error;
    QString m_backupPath;
    QString m_conflictPath;
    UserFileContent::State m_state = UserFileContent::State::Missing;
    QByteArray m_onDisk; // as last read or written
};
