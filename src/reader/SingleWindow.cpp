#include "reader/SingleWindow.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

namespace {

constexpr int kAnswerMs = 10000;
// A window that has just taken the lock listens a moment later.
constexpr int kConnectMs = 10000;

} // namespace

SingleWindow::SingleWindow(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_dataDir(dataDir)
    , m_lock(lockPath(dataDir))
{
    // Only a lock of a process that has died is stale, however old.
    m_lock.setStaleLockTime(0);
}

SingleWindow::~SingleWindow() = default;

QString SingleWindow::lockPath(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("~window.lock"));
}

QStringList SingleWindow::serverNames(const QString &dataDir)
{
    const QFileInfo dir(dataDir);
    const QString canonical = dir.canonicalFilePath().isEmpty() ? dir.absoluteFilePath() : dir.canonicalFilePath();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    QStringList names;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        names << QDir(runtime).filePath(QStringLiteral("quillmere-") + hash);
    // The shared temporary directory: the user's id keeps two users apart.
    names << QStringLiteral("quillmere-%1-%2").arg(::getuid()).arg(hash);
    return names;
}

QString SingleWindow::serverName(const QString &dataDir)
{
    return serverNames(dataDir).constFirst();
}

SingleWindow::Claim SingleWindow::claim(const QString &passage)
{
    QDir().mkpath(m_dataDir);
    if (m_lock.tryLock(0)) {
        listen();
        return Claim::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return Claim::Unlocked;
    if (passOn(passage))
        return Claim::PassedOn;
    qint64 pid = 0;
    QString host;
    QString app;
    m_lock.getLockInfo(&pid, &host, &app);
    m_error = QStringLiteral("a window is already open on %1 (process %2), but it does not answer")
                  .arg(QDir::toNativeSeparators(m_dataDir))
                  .arg(pid);
    return Claim::Unanswered;
}

void SingleWindow::listen()
{
    // On every name a later start may try, whatever its runtime directory.
    for (const QString &name : serverNames(m_dataDir)) {
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        // Holding the lock, this process is the directory's only window: a
        // socket left by one that was killed is in the way.
        QLocalServer::removeServer(name);
        if (!server->listen(name)) {
            m_error = server->errorString();
            continue;
        }
        QLocalServer *listening = server.get();
        connect(listening, &QLocalServer::newConnection, this, [this, listening] {
            while (QLocalSocket *socket = listening->nextPendingConnection())
                serve(socket);
        });
        m_servers.push_back(std::move(server));
    }
}

bool SingleWindow::passOn(const QString &passage)
{
    QLocalSocket socket;
    const QDeadlineTimer connecting(kConnectMs);
    // The window may have been started where the runtime directory was
    // another, or none: every name it could listen on is tried.
    const QStringList names = serverNames(m_dataDir);
    for (bool connected = false; !connected;) {
        for (const QString &name : names) {
            socket.connectToServer(name);
            if ((connected = socket.waitForConnected(500)))
                break;
            socket.abort();
        }
        if (!connected && connecting.hasExpired())
            return false;
        if (!connected)
            QThread::msleep(100);
    }
    socket.write(passage.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    // The answer comes once the window has shown the passage; a window busy
    // with a dialog has the request all the same.
    socket.waitForReadyRead(kAnswerMs);
    socket.disconnectFromServer();
    return true;
}

void SingleWindow::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // One short line; anything longer is no request of ours.
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > 4096)
                socket->abort();
            return;
        }
        const QString passage = QString::fromUtf8(socket->readLine(4096)).trimmed();
        if (m_receiver)
            m_receiver(passage);
        else
            m_pending << passage;
        socket->write("ok\n");
        socket->flush();
    });
}

void SingleWindow::setReceiver(std::function<void(const QString &passage)> receiver)
{
    m_receiver = std::move(receiver);
    for (const QString &passage : std::exchange(m_pending, {}))
        m_receiver(passage);
}
