#pragma once

#include "DialogRecorder.h"
#include "Fixture.h"
#include "ShortSaveDelays.h"
#include "StoredOptions.h"
#include "reader/FrmMain.h"
#include "reader/ProgramWindows.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

// What every test of the reading window holds: a data directory, a folder
// for the settings file, the store read from it, the message boxes recorded
// and the window started on them, as the program starts it: the reading
// window alone (start()) or with its tool windows (startProgram()). The
// test's init() makes the data, the folder and the recorder (makeFixture()
// makes all three); its cleanup() calls closeWindow(). What the windows save
// is written moments after a change.
class ReadingWindowTest : public QObject
{
protected:
    ShortSaveDelays m_saveDelays;
    std::unique_ptr<DataDirFixture> m_data;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<frmMain> m_window;
    std::unique_ptr<ProgramWindows> m_windows;
    std::unique_ptr<DialogRecorder> m_dialogs;

    // An empty data directory, a settings folder and the recorder.
    void makeFixture()
    {
        m_data = std::make_unique<DataDirFixture>();
        m_config = std::make_unique<QTemporaryDir>();
        m_dialogs.reset(); // before the next one answers: the old one's end unsets the answerer
        m_dialogs = std::make_unique<DialogRecorder>();
    }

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

    // A store read from the settings file and every window on it.
    ProgramWindows &startProgram()
    {
        m_store = std::make_unique<SettingsStore>(iniPath());
        m_windows = std::make_unique<ProgramWindows>(m_data->path(), *m_store);
        m_windows->load();
        return *m_windows;
    }

    // Runs the exit sequence and starts every window again on a store read
    // from the settings file.
    ProgramWindows &restartProgram()
    {
        m_windows->main().close();
        m_windows.reset();
        m_store.reset();
        return startProgram();
    }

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
        if (m_windows)
            m_windows->main().close();
        m_windows.reset();
        m_store.reset();
    }
};
