#pragma once

#include "bookmarks/FrmBookmarks.h"
#include "bookmarks/FrmLookup.h"
#include "reader/FrmMain.h"

class SettingsStore;

// The windows of one run, made in the order the start needs them: the
// bookmarks window, whose load reads the bookmark file, comes before the
// reading window, whose load runs the start sequence. They are closed by the
// reading window's exit sequence and destroyed in reverse order.
class ProgramWindows
{
public:
    ProgramWindows(const QString &dataDir, SettingsStore &store);

    void load();

    frmMain &main() { return m_main; }
    frmBookmarks &bookmarks() { return m_bookmarks; }
    frmLookup &lookup() { return m_lookup; }

private:
    frmBookmarks m_bookmarks;
    frmLookup m_lookup;
    frmMain m_main;
};
