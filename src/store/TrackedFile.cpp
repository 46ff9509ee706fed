/*
 * Reads, compares and rewrites one file while keeping two separate records of it: the raw bytes
 * last seen on disk and the bytes the program would write for the values it parsed. The first
 * reveals changes by other programs, the second tells whether a save is needed. The expected order
 * is read(), then setBaseline() with the parse result, then the writes.
 */
#include "store/TrackedFile.h"

#include "store/BookFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

TrackedFile::TrackedFile(const QString &path, WhenEmpty whenEmpty)
    : m_path(path)
    , m_whenEmpty(whenEmpty)
{
}

UserFileContent TrackedFile::read()
{
    UserFileContent content = readUserFile(m_path);
    m_seen = content;
    m_state = content.state;
    m_readError = content.error;
    // write() puts the path before the reason itself, so the prefix is dropped to keep it from
    // appearing twice.
    const QString prefix = m_path + QStringLiteral(": ");
    if (m_readError.startsWith(prefix))
        m_readError = m_readError.mid(prefix.size());
    return content;
}

void TrackedFile::setBaseline(const QByteArray &bytes, bool readWhole)
{
    m_baseline = bytes;
    // Depends on the state read() left, so a missing or unreadable file is not marked damaged.
    m_damaged = m_state == UserFileContent::State::Read && !readWhole;
}

bool TrackedFile::write(const QByteArray &bytes, QString *error, QString *backup)
{
    if (isUnreadable()) {
        setError(error,
            QStringLiteral("%1: not saved, because the file could not be read (%2); it is left as it was")
                .arg(m_path, m_readError));
        return false;
    }
    const bool exists = QFileInfo::exists(m_path);
    if (m_damaged && exists) {
        QString why;
        const QString copy = backupUserFile(m_path, &why);
        if (copy.isEmpty()) {
            setError(error,
                QStringLiteral("%1: not saved, because part of it could not be read and it could not be copied "
                               "aside first: %2")
                    .arg(m_path, why));
            return false;
        }
        // Cleared before the write, so a retry after a failed write does not make a second copy;
        // *backup may thus be set even when write() returns false.
        m_damaged = false;
        if (backup)
            *backup = copy;
    }
    if (bytes.isEmpty() && m_whenEmpty == WhenEmpty::RemoveFile) {
        if (exists && !QFile::remove(m_path)) {
            setError(error, QStringLiteral("%1: could not be removed").arg(m_path));
            return false;
        }
    } else if (!writeFileAtomically(m_path, bytes, error)) {
        return false;
    }
    m_state = QFileInfo::exists(m_path) ? UserFileContent::State::Read : UserFileContent::State::Missing;
    // Recording the written bytes as seen keeps changedOnDisk() from reporting this run's own
    // save.
    m_seen = {m_state, m_state == UserFileContent::State::Read ? bytes : QByteArray(), QString()};
    m_baseline = bytes;
    m_damaged = false; // what is there now is what this run wrote
    return true;
}

bool TrackedFile::writeIfChanged(const QByteArray &bytes, QString *error, QString *backup)
{
    return differs(bytes) ? write(bytes, error, backup) : true;
}

std::optional<UserFileContent> TrackedFile::changedOnDisk() const
{
    // Size and time alone could miss a rewrite within the same second; the
    // bytes decide.
    UserFileContent now = readUserFile(m_path);
    // A file that has become unreadable counts as changed, so the result's state needs checking
    // before its bytes are used.
    if (now.state == UserFileContent::State::Missing || (now.state == m_seen.state && now.bytes == m_seen.bytes))
        return std::nullopt;
    return now;
}
