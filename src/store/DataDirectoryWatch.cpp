/*
 * Funnels directory notifications into one single-shot timer that each further notification
 * restarts, so changed() comes 400 ms after the last of a burst.
 */
#include "store/DataDirectoryWatch.h"

#include <QDir>

DataDirectoryWatch::DataDirectoryWatch(const QString &dataDir, QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &DataDirectoryWatch::changed);
    m_watcher.addPaths({dataDir, QDir(dataDir).filePath(QStringLiteral("text"))});
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
}
