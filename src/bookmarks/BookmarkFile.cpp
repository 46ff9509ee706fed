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
    m_onDisk = content.bytes;
    return tree;
}

bool BookmarkFile::write(const BookmarkNode &root, QString *error)
{
    if (m_unreadable)
        return true;
    const QByteArray bytes = WriteBookmarks(root);
    const bool exists = QFileInfo::exists(m_path);
    if (exists ? !m_damaged && bytes == m_onDisk : root.childCount() == 0)
        return true;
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
    m_damaged = false;
    m_onDisk = bytes;
    return true;
}
