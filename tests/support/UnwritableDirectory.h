#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

// A directory nothing can be written into while this lives: read-only for an
// ordinary user; for root, which writes anywhere, moved aside with a plain
// file in its place.
class UnwritableDirectory
{
public:
    explicit UnwritableDirectory(const QString &path)
        : m_path(path)
        , m_asRoot(::geteuid() == 0)
    {
        if (m_asRoot) {
            QDir().rename(m_path, aside());
            QFile placeholder(m_path);
            placeholder.open(QIODevice::WriteOnly);
        } else {
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
    }

    ~UnwritableDirectory() { release(); }

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        if (m_asRoot) {
            QFile::remove(m_path);
            QDir().rename(aside(), m_path);
        } else {
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

private:
    QString aside() const { return m_path + QStringLiteral(".aside"); }

    QString m_path;
    bool m_asRoot;
    bool m_released = false;
};
