#pragma once

// What the benchmarks share: the shipped texts and a millisecond clock.

#include "store/DataDirectory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

namespace bench {

inline double msSince(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// QUILLMERE_SHIPPED_TEXTS, else the texts beside the checkout; empty when absent.
inline QString shippedTextsDir()
{
    QString dir = qEnvironmentVariable("QUILLMERE_SHIPPED_TEXTS");
    if (dir.isEmpty())
        dir = QStringLiteral(QUILLMERE_SHIPPED_TEXTS);
    return QFileInfo::exists(dir + QStringLiteral("/Gn.lat")) ? QDir(dir).absolutePath() : QString();
}

// A fresh data directory holding a copy of the shipped texts and nothing else.
class ShippedDataDir
{
public:
    ShippedDataDir()
    {
        const QString texts = shippedTextsDir();
        if (texts.isEmpty())
            m_error = QStringLiteral("shipped texts not found: set QUILLMERE_SHIPPED_TEXTS");
        else if (!m_dir.isValid())
            m_error = QStringLiteral("cannot create a data directory");
        else
            seedVerseTexts(m_dir.path(), texts, &m_error);
    }

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    QString path() const { return ok() ? m_dir.path() : QString(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QString m_error;
};

} // namespace bench
