#pragma once

#include "bookmarks/FrmBookmarks.h"
#include "bookmarks/FrmLookup.h"
#include "options/FrmOptions.h"
#include "options/OptionsDialogOnFirstUse.h"
#include "reader/FrmMain.h"

class SettingsStore;

// The windows of one run, made in the order the start needs them: the
// bookmarks window, whose load reads the bookmark file, comes before the
// reading window, whose load runs the start sequence; the options dialog is
// made when it is first opened, and centres itself on the screen then. Their drags and links to each other are
// made here, before that start. They are closed by the reading window's exit
// sequence and destroyed in reverse order.
class ProgramWindows
{
public:
    ProgramWindows(const QString &dataDir, SettingsStore &store);

    void load();

    frmMain &main() { return m_main; }
    frmBookmarks &bookmarks() { return m_bookmarks; }
    frmLookup &lookup() { return m_lookup; }
    // Makes the options dialog if it was not opened yet.
    frmOptions &options() { return m_options.dialog(); }
    bool optionsMade() const { return m_options.isMade(); }

private:
    void connectWindows();
    // The books and chapters the lookup offers.
    void connectLookup();

    OptionsDialogOnFirstUse m_options;
    frmBookmarks m_bookmarks;
    frmLookup m_lookup;
    frmMain m_main;
};
