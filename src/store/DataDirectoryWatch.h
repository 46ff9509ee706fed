#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// Tells when files of the data directory or of its text directory were
// added, replaced or removed by someone else (a command run beside the
// window: a text update, an index build), once the burst of changes has
// settled.
class DataDirectoryWatch : public QObject
{
    Q_OBJECT

public:
    explicit DataDirectoryWatch(const QString &dataDir, QObject *parent = nullptr);

    static constexpr int kSettleMs = 400;

Q_SIGNALS:
    void changed();

private:
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
