#include "store/UserFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString backupName(const QString &path, int n)
{
    return n == 1 ? path + QStringLiteral(".bak") : QStringLiteral("%1.bak.%2").arg(path).arg(n);
}

} // namespace

UserFileContent readUserFile(const QString &path)
{
    UserFileContent content;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return content;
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
    int n = 1;
    while (QFileInfo::exists(backupName(path, n)) || QFileInfo(backupName(path, n)).isSymLink())
        ++n;
    return backupName(path, n);
}

QString backupUserFile(const QString &path, QString *error)
{
    const QString backup = nextBackupPath(path);
    QFile source(path);
    if (!source.copy(backup)) {
        if (error)
            *error = QStringLiteral("%1: could not be copied to %2 (%3)").arg(path, backup, source.errorString());
        return {};
    }
    return backup;
}
