/*
 * Loads the bookmark file and later replaces it, remembering the bytes last seen on disk. read()
 * sets the state that write() decides by; without it, a file already there counts as another
 * program's work. write() skips a tree that needs no saving, has takeOtherChanges() merge or set
 * aside what was saved meanwhile, and copies a damaged file before replacing it. The caller's tree
 * can gain nodes on the way.
 */
#include "bookmarks/BookmarkFile.h"

#include "store/BookFiles.h"
#include "store/UserFile.h"

#include <QFileInfo>

BookmarkFile::BookmarkFile(QString path)
    : m_path(std::move(path))
{
}

BookmarkTree BookmarkFile::read()
{
    const UserFileContent content = readUserFile(m_path);
    m_unreadable = content.state == UserFileContent::State::Unreadable;
    m_error = content.error;
    BookmarkTree tree = ReadBookmarks(content.bytes);
    m_damaged = tree.damaged;
    m_state = content.state;
    m_onDisk = content.bytes;
    return tree;
}

bool BookmarkFile::takeOtherChanges(BookmarkNode &root, QString *error, const BookmarkAdder &add)
{
    // A file that has gone leaves nothing of the other side to keep.
    const UserFileContent now = readUserFile(m_path);
    if (now.state == UserFileContent::State::Missing || (now.state == m_state && now.bytes == m_onDisk))
        return true;
    if (now.state == UserFileContent::State::Unreadable) {
        if (error)
            *error = QStringLiteral("%1 (it was changed since it was read; it is left as it was)").arg(now.error);
        return false;
    }
    // The bytes last seen serve as the common starting point: what the file now holds beyond them
    // is the other program's, while this run's changes are only in root.
    const BookmarkTree base = ReadBookmarks(m_onDisk);
    const BookmarkTree theirs = ReadBookmarks(now.bytes);
    const auto additions = theirs.damaged ? std::nullopt : bookmarksAdded(*base.root, *theirs.root);
    const BookmarkAdder direct = [](BookmarkNode *parent, const QString &text, const QString &data) {
        return parent->append(std::make_unique<BookmarkNode>(text, data));
    };
    if (additions && addBookmarks(root, *additions, add ? add : direct))
        return true;
    m_conflictPath = keepConflictCopy(m_path, now.bytes, error);
    return !m_conflictPath.isEmpty();
}

bool BookmarkFile::write(BookmarkNode &root, QString *error, const BookmarkAdder &add)
{
    m_conflictPath.clear();
    if (m_unreadable)
        return true;
    QByteArray bytes = WriteBookmarks(root);
    const bool existed = m_state == UserFileContent::State::Read;
    if (existed ? !m_damaged && bytes == m_onDisk : root.childCount() == 0)
        return true;
    if (!takeOtherChanges(root, error, add))
        return false;
    // Encoded again, as takeOtherChanges() may have put nodes into root since the first encoding.
    bytes = WriteBookmarks(root);
    const bool exists = QFileInfo::exists(m_path);
    // A damaged file that has gone since leaves nothing to keep.
    if (m_damaged && m_backupPath.isEmpty() && exists) {
        QString why;
        m_backupPath = backupUserFile(m_path, &why);
        if (m_backupPath.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1 (the file was not replaced, so nothing of it is lost)").arg(why);
            return false;
        }
    }
    if (!writeFileAtomically(m_path, bytes, error))
        return false;
    // Reached only once the file is replaced; after a failed write m_onDisk keeps the old bytes,
    // so the next call still finds a tree to save.
    m_damaged = false;
    m_state = UserFileContent::State::Read;
    m_onDisk = bytes;
    return true;
}
