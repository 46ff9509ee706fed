/*
 * Reads a file whole, telling a missing one from one that cannot be read, and puts copies beside
 * it under names not yet taken. Backups and conflict copies pick their names through the same
 * search, counting up from a plain suffix.
 */
#include "store/UserFile.h"

#include "store/BookFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString nameBeside(const QString &path, const QString &suffix, int n)
{
    return n == 1 ? path + suffix : QStringLiteral("%1%2.%3").arg(path, suffix).arg(n);
}

// The first of the names that is free, so that an older copy is never replaced.
QString freeNameBeside(const QString &path, const QString &suffix)
{
    int n = 1;
    // A link whose target is gone does not count as existing, so links are tested too; otherwise
    // its name would look free.
    while (QFileInfo::exists(nameBeside(path, suffix, n)) || QFileInfo(nameBeside(path, suffix, n)).isSymLink())
        ++n;
    return nameBeside(path, suffix, n);
}

} // namespace

UserFileContent readUserFile(const QString &path)
{
    UserFileContent content;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return content;
    // Assumed until the read has succeeded, so each early return below reports a failure.
    content.state = UserFileContent::State::Unreadable;
    if (!info.isFile()) {
        content.error = QStringLiteral("%1: not a regular file").arg(path);
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return content;
    }
    content.bytes = file.readAll();
    // readAll gives no sign of failure itself and may return part of the file; the bytes are
    // dropped so that a fragment is not taken for the whole.
    if (file.error() != QFileDevice::NoError) {
        content.bytes.clear();
        content.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return content;
    }
    content.state = UserFileContent::State::Read;
    return content;
}

QString nextBackupPath(const QString &path)
{
    return freeNameBeside(path, QStringLiteral(".bak"));
}

QString backupUserFile(const QString &path, QString *error)
{
    const QString backup = nextBackupPath(path);
    QFile source(path);
    // QFile::copy refuses a target that exists, so a name taken since the search makes the backup
    // fail instead of overwriting.
    if (!source.copy(backup)) {
        if (error)
            *error = QStringLiteral("%1: could not be copied to %2 (%3)").arg(path, backup, source.errorString());
        return {};
    }
    return backup;
}

QString keepConflictCopy(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString copy = freeNameBeside(path, QStringLiteral(".conflict"));
    return writeFileAtomically(copy, bytes, error) ? copy : QString();
}
