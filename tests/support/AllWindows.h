#pragma once

// For GUI tests only (needs QtWidgets): every window of the program made as
// the program makes it, on a small fixture, for checks that walk them all.

#include "ReadingWindowTest.h"
#include "help/FrmHelp1.h"
#include "reader/FrmGoTo.h"
#include "xref/FrmNote.h"
#include "xref/FrmXRef.h"

#include <QAction>
#include <QMap>

#include <memory>

class AllWindows : private ReadingWindowFixture
{
public:
    AllWindows()
    {
        makeFixture();
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {10, 10});
        startProgram();
        // The dialogs that are made on first use or each time they open.
        m_windows->main().findChild<QAction *>(QStringLiteral("mnuGoTo"))->trigger();
        m_help = std::make_unique<frmHelp1>(frmHelp1::About, m_data->path(), &m_windows->main());
        m_note = std::make_unique<frmNote>(&m_windows->main());
    }

    ~AllWindows()
    {
        m_windows->main().close();
        // Children of the reading window: gone before it.
        m_note.reset();
        m_help.reset();
    }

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
    std::unique_ptr<frmHelp1> m_help;
    std::unique_ptr<frmNote> m_note;
};
