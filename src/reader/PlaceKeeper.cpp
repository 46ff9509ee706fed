/*
 * Reads both top verses on construction; the destructor scrolls them back while m_hold, a member,
 * is still alive.
 */
#include "reader/PlaceKeeper.h"

#include "reader/PaneVerses.h"

KeptPlace::KeptPlace(PaneSync &sync)
    : m_sync(sync)
    , m_hold(sync)
    , m_latin(sync.latin().topVerse())
    , m_english(sync.english().topVerse())
{
}

KeptPlace::~KeptPlace()
{
    if (m_latin > 0)
        m_sync.latin().bringToTop(m_latin);
    if (m_english > 0)
        m_sync.english().bringToTop(m_english);
}
