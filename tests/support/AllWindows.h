#pragma once

// For GUI tests only (needs QtWidgets): every window of the program made as
// the program makes it, on a small fixture, for checks that walk them all.

#include "DialogRecorder.h"
#include "Fixture.h"
#include "ShortSaveDelays.h"
#include "help/FrmHelp1.h"
#include "reader/FrmGoTo.h"
#include "reader/ProgramWindows.h"
#include "settings/SettingsStore.h"
#include "xref/FrmNote.h"
#include "xref/FrmXRef.h"

#include <QAction>
#include <QMap>
#include <QTemporaryDir>

#include <memory>

class AllWindows
{
public:
    AllWindows()
    {
        m_data.writeGeneratedBook(QStringLiteral("Gn"), {10, 10});
        m_store = std::make_unique<SettingsStore>(m_config.filePath(QStringLiteral("Quillmere.ini")));
        m_windows = std::make_unique<ProgramWindows>(m_data.path(), *m_store);
        m_windows->load();
        // The dialogs that are made on first use or each time they open.
        m_windows->main().findChild<QAction *>(QStringLiteral("mnuGoTo"))->trigger();
        m_help = std::make_unique<frmHelp1>(frmHelp1::About, m_data.path(), &m_windows->main());
        m_note = std::make_unique<frmNote>(&m_windows->main());
    }

    ~AllWindows() { m_windows->main().close(); }

    // By the window's objectName, one of names().
    QWidget *window(const QString &name)
    {
        const QMap<QString, QWidget *> windows {{QStringLiteral("frmMain"), &m_windows->main()},
            {QStringLiteral("frmBookmarks"), &m_windows->bookmarks()},
            {QStringLiteral("frmLookup"), &m_windows->lookup()},
            {QStringLiteral("frmGoTo"), m_windows->main().findChild<frmGoTo *>(QStringLiteral("frmGoTo"))},
            {QStringLiteral("frmHelp1"), m_help.get()},
            {QStringLiteral("frmXRef"), m_windows->main().findChild<frmXRef *>(QStringLiteral("frmXRef"))},
            {QStringLiteral("frmNote"), m_note.get()}, {QStringLiteral("frmOptions"), &m_windows->options()}};
        return windows.value(name);
    }

    static QStringList names()
    {
        return {QStringLiteral("frmMain"), QStringLiteral("frmBookmarks"), QStringLiteral("frmLookup"),
            QStringLiteral("frmGoTo"), QStringLiteral("frmHelp1"), QStringLiteral("frmXRef"), QStringLiteral("frmNote"),
            QStringLiteral("frmOptions")};
    }

    ProgramWindows &program() { return *m_windows; }

private:
    ShortSaveDelays m_saveDelays;
    DialogRecorder m_dialogs;
    DataDirFixture m_data;
    QTemporaryDir m_config;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<ProgramWindows> m_windows;
    std::unique_ptr<frmHelp1> m_help;
    std::unique_ptr<frmNote> m_note;
};
