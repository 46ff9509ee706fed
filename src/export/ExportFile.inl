#pragma once

#include <QSaveFile>

template<typename Writer>
bool saveFileAtomicallyWith(const QString &path, Writer &&write, QString *error)
{
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (!write(file, &reason) || file.error() != QFileDevice::NoError) {
        *error = path + QStringLiteral(": ") + (reason.isEmpty() ? file.errorString() : reason);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}
