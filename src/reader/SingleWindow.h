#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One reading window per data directory: two would each keep their own copy
// of the bookmarks, notes, cross references and settings and overwrite each
// other's files. The first window holds a lock file in the data directory
// (a lock left by a process that has died is taken over) and listens on a
// local socket named after the directory; a later start hands its passage
// to that window, which comes to the front and shows it, and ends.
class SingleWindow : public QObject
{
    Q_OBJECT

public:
    enum class Claim
    {
        First, // this process holds the data directory
        PassedOn, // another window has it and was given the request
        Unanswered, // another window holds it but did not answer; error() says so
        Unlocked // the lock could not be made (a read-only directory): no guard
    };

    explicit SingleWindow(const QString &dataDir, QObject *parent = nullptr);
    ~SingleWindow() override;

    // Takes the data directory, or hands `passage` (empty: just come to the
    // front) to the window that has it.
    Claim claim(const QString &passage);
    const QString &error() const { return m_error; }

    // Where the requests of later starts go; those that came before it was
    // set are handed over at once, in order.
    void setReceiver(std::function<void(const QString &passage)> receiver);

    // The socket's name: short, and in the user's own runtime directory
    // where there is one; then the names a window started elsewhere may use.
    static QString serverName(const QString &dataDir);
    static QStringList serverNames(const QString &dataDir);
    static QString lockPath(const QString &dataDir);

private:
    void listen();
    void serve(QLocalSocket *socket);
    bool passOn(const QString &passage);

    QString m_dataDir;
    QLockFile m_lock;
    std::vector<std::unique_ptr<QLocalServer>> m_servers;
    QString m_error;
    QStringList m_pending;
    std::function<void(const QString &)> m_receiver;
};
