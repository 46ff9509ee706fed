#include "reader/ProgramWindows.h"

ProgramWindows::ProgramWindows(const QString &dataDir, SettingsStore &store)
    : m_bookmarks(dataDir)
    , m_main(dataDir, store)
{
}

void ProgramWindows::load()
{
    m_bookmarks.load();
    m_bookmarks.setOwner(&m_main);
    m_options.setOwner(&m_main);
    m_main.setToolWindows({&m_bookmarks, &m_lookup, &m_options});
    m_main.load();
}
