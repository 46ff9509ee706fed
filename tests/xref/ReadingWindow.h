#pragma once

#include "DialogRecorder.h"
#include "Fixture.h"
#include "reader/FrmMain.h"
#include "reader/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <unistd.h>

// The reading window on a small fixture (Gn 3 chapters, Ex 2, Ps 22), with
// its own settings file and every message box recorded.
class ReadingWindow
{
public:
    ReadingWindow()
        : data(std::make_unique<DataDirFixture>())
    {
        data->writeGeneratedBook(QStringLiteral("Gn"), {40, 25, 6});
        data->writeGeneratedBook(QStringLiteral("Ex"), {30, 12});
        data->writeGeneratedBook(QStringLiteral("Ps"), QList<int>(22, 4));
    }

    ~ReadingWindow()
    {
        if (window)
            window->close();
    }

    frmMain &start()
    {
        store = std::make_unique<SettingsStore>(config.filePath(QStringLiteral("Quillmere.ini")));
        window = std::make_unique<frmMain>(data->path(), *store);
        window->load();
        return *window;
    }

    // Runs the exit sequence and starts a new window on the same store.
    frmMain &restart()
    {
        window->close();
        window.reset();
        return start();
    }

    template<typename T> T *child(const QString &name) const
    {
        T *widget = window->findChild<T *>(name);
        if (!widget)
            qFatal("no child %s", qPrintable(name));
        return widget;
    }

    std::unique_ptr<DataDirFixture> data;
    QTemporaryDir config;
    DialogRecorder dialogs;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<frmMain> window;
};

// Runs `answer` on the modal dialog of type T as soon as it is open; the
// caller then does what opens it.
template<typename T> void whenModalOpens(std::function<void(T *)> answer)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
}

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
