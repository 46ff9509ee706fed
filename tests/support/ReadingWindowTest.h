#pragma once

#include "DialogRecorder.h"
#include "Fixture.h"
#include "ShortSaveDelays.h"
#include "StoredOptions.h"
#include "reader/FrmMain.h"
#include "reader/ProgramWindows.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QMap>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What every test of the reading window holds: a data directory, a folder
// for the settings file, the store read from it, the message boxes recorded
// and the window started on them, as the program starts it: the reading
// window alone (start()) or with its tool windows (startProgram()); either
// way m_window is the reading window. The test's init() makes the data, the
// folder and the recorder (makeFixture() makes all three; makeData() and
// makeSettings() one part each, for data kept through the whole test case);
// its cleanup() calls closeWindow(). What the windows save is written
// moments after a change.
class ReadingWindowFixture
{
protected:
    // Freed from the bottom up: the windows before their store, the recorder
    // after every window.
    ShortSaveDelays m_saveDelays;
    std::unique_ptr<DialogRecorder> m_dialogs;
    std::unique_ptr<DataDirFixture> m_data;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<ProgramWindows> m_windows;
    frmMain *m_window = nullptr;

    // An empty data directory, a settings folder and the recorder.
    void makeFixture()
    {
        makeData();
        makeSettings();
    }

    // An empty data directory.
    void makeData() { m_data = std::make_unique<DataDirFixture>(); }

    // An empty settings folder and a new recorder.
    void makeSettings()
    {
        m_config = std::make_unique<QTemporaryDir>();
        m_dialogs.reset(); // before the next one answers: the old one's end unsets the answerer
        m_dialogs = std::make_unique<DialogRecorder>();
    }

    // Genesis of 40, 25 and 6 verses, Exodus of 30 and 12, and 22 psalms of
    // 4: each verse "Latin c:v verbum" / "English c:v word".
    void writeSmallTexts() const
    {
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {40, 25, 6});
        m_data->writeGeneratedBook(QStringLiteral("Ex"), {30, 12});
        m_data->writeGeneratedBook(QStringLiteral("Ps"), QList<int>(22, 4));
    }

    QString iniPath() const { return m_config->filePath(QStringLiteral("Quillmere.ini")); }

    // A store read from the settings file `ini` and the reading window made
    // on it over `dataDir` (the fixture's when empty), not loaded yet.
    frmMain &makeWindow(const QString &ini, const QString &dataDir = QString())
    {
        freeWindows();
        m_windowDataDir = dataDir.isEmpty() ? m_data->path() : dataDir;
        m_store = std::make_unique<SettingsStore>(ini);
        m_ownWindow = std::make_unique<frmMain>(m_windowDataDir, *m_store);
        m_window = m_ownWindow.get();
        return *m_window;
    }
    frmMain &makeWindow() { return makeWindow(iniPath()); }

    // A store read from the settings file and a window loaded on it.
    frmMain &start(const QString &ini)
    {
        makeWindow(ini).load();
        m_shown = false;
        return *m_window;
    }
    frmMain &start() { return start(iniPath()); }

    // The same over another data directory.
    frmMain &startOn(const QString &dataDir)
    {
        makeWindow(iniPath(), dataDir).load();
        m_shown = false;
        return *m_window;
    }

    // start() or startOn(), and the window shown on the screen.
    frmMain &startShown(const QString &dataDir = QString())
    {
        startOn(dataDir);
        m_shown = true;
        if (!QTest::qWaitForWindowExposed(m_window))
            qFatal("the reading window was not shown");
        return *m_window;
    }

    // Runs the exit sequence of the window started alone; the store stays.
    void endWindow()
    {
        m_window->close();
        m_window = nullptr;
        m_ownWindow.reset();
    }

    // After endWindow(): a new window loaded on the same store and data.
    frmMain &reopen()
    {
        m_ownWindow = std::make_unique<frmMain>(m_windowDataDir, *m_store);
        m_window = m_ownWindow.get();
        m_window->load();
        return *m_window;
    }

    // Runs the exit sequence and starts a new window alone on a store read
    // from the settings file, as the last one was started.
    frmMain &restart()
    {
        const QString dataDir = m_windowDataDir;
        endWindow();
        m_store.reset();
        return m_shown ? startShown(dataDir) : startOn(dataDir);
    }

    // A store read from the settings file and every window on it.
    ProgramWindows &startProgram()
    {
        freeWindows();
        m_store = std::make_unique<SettingsStore>(iniPath());
        m_windows = std::make_unique<ProgramWindows>(m_data->path(), *m_store);
        m_windows->load();
        m_window = &m_windows->main();
        return *m_windows;
    }

    // Runs the exit sequence and starts every window again on a store read
    // from the settings file.
    ProgramWindows &restartProgram()
    {
        m_windows->main().close();
        m_window = nullptr;
        m_windows.reset();
        m_store.reset();
        return startProgram();
    }

    // An Options key written into the settings file, as an earlier run would.
    void setOption(const QString &key, const QString &value) { writeOption(iniPath(), key, value); }
    void setOption(const QString &key, int value) { setOption(key, QString::number(value)); }
    void setOptions(const QMap<QString, QString> &options)
    {
        for (auto it = options.begin(); it != options.end(); ++it)
            setOption(it.key(), it.value());
    }

    // The passage an earlier run left the window on.
    void setLastRead(int book, int chapter, int verse)
    {
        setOption(QStringLiteral("LB"), book);
        setOption(QStringLiteral("LC"), chapter);
        setOption(QStringLiteral("LV"), verse);
    }

    // An Options key as the settings file holds it now.
    QString stored(const QString &key) { return storedOption(iniPath(), key); }

    template<typename T> T *child(const char *name)
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }
    template<typename T> T *child(const QString &name) { return child<T>(qPrintable(name)); }

    // E&xit, as the reader ends the program.
    void exit() { m_window->findChild<QAction *>(QStringLiteral("mnuFileExit"))->trigger(); }

    // Closes a window still open, which runs the exit sequence.
    void closeWindow()
    {
        if (m_ownWindow)
            m_ownWindow->close();
        m_ownWindow.reset();
        if (m_windows)
            m_windows->main().close();
        m_windows.reset();
        m_window = nullptr;
        m_store.reset();
    }

    // Frees a window never loaded, without an exit sequence to run.
    void discardWindow()
    {
        m_ownWindow.reset();
        m_window = nullptr;
        m_store.reset();
    }

private:
    // The windows of an earlier start, freed before the store they were
    // made on (their exit sequence is the test's to run).
    void freeWindows()
    {
        m_window = nullptr;
        m_ownWindow.reset();
        m_windows.reset();
        m_store.reset();
    }

    std::unique_ptr<frmMain> m_ownWindow;
    QString m_windowDataDir;
    bool m_shown = false;
};

// A test class of the reading window: the fixture above, its members the
// test's own.
class ReadingWindowTest : public QObject, public ReadingWindowFixture
{
};
