#pragma once

#include "Fixture.h"
#include "ShortSaveDelays.h"
#include "StoredOptions.h"
#include "reader/FrmMain.h"
#include "reader/SettingsStore.h"

#include <QAction>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

// What every test of the reading window holds: a data directory, a folder
// for the settings file, the store read from it and the window started on
// both, as the program starts it. The test's init() makes the data and the
// folder; its cleanup() calls closeWindow(). What the windows save is written
// moments after a change.
class ReadingWindowTest : public QObject
{
protected:
    ShortSaveDelays m_saveDelays;
    std::unique_ptr<DataDirFixture> m_data;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<frmMain> m_window;

    QString iniPath() const { return m_config->filePath(QStringLiteral("Quillmere.ini")); }

    // A store read from the settings file and a window loaded on it.
    frmMain &start(const QString &ini)
    {
        m_store = std::make_unique<SettingsStore>(ini);
        m_window = std::make_unique<frmMain>(m_data->path(), *m_store);
        m_window->load();
        return *m_window;
    }
    frmMain &start() { return start(iniPath()); }

    // An Options key written into the settings file, as an earlier run would.
    void setOption(const QString &key, const QString &value) { writeOption(iniPath(), key, value); }

    // An Options key as the settings file holds it now.
    QString stored(const QString &key) { return storedOption(iniPath(), key); }

    template<typename T> T *child(const char *name)
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }

    // E&xit, as the reader ends the program.
    void exit() { m_window->findChild<QAction *>(QStringLiteral("mnuFileExit"))->trigger(); }

    // Closes a window still open, which runs the exit sequence.
    void closeWindow()
    {
        if (m_window)
            m_window->close();
        m_window.reset();
        m_store.reset();
    }
};
