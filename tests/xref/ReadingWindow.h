#pragma once

#include "DialogRecorder.h"
#include "Fixture.h"
#include "ShortSaveDelays.h"
#include "UnwritableDirectory.h"
#include "reader/FrmMain.h"
#include "reader/ProgramWindows.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The program's windows on a small fixture (Gn 3 chapters, Ex 2, Ps 22),
// with their own settings file and every message box recorded; what they
// save is written moments after a change.
class ReadingWindow
{
    ShortSaveDelays m_saveDelays;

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
        windows = std::make_unique<ProgramWindows>(data->path(), *store);
        windows->load();
        window = &windows->main();
        return *window;
    }

    // Runs the exit sequence and starts new windows on the same store.
    frmMain &restart()
    {
        window->close();
        window = nullptr;
        windows.reset();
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
    std::unique_ptr<ProgramWindows> windows;
    frmMain *window = nullptr;
};

// While it lives, runs `answer` on the modal dialog of type T as soon as one
// is open; the test then does what opens it.
template<typename T> class WhenModalOpens
{
public:
    explicit WhenModalOpens(std::function<void(T *)> answer)
        : m_answer(std::move(answer))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_poll.stop();
            m_answered = true;
            m_answer(dialog);
        });
        m_poll.start();
    }

    bool answered() const { return m_answered; }

private:
    std::function<void(T *)> m_answer;
    QTimer m_poll;
    bool m_answered = false;
};
