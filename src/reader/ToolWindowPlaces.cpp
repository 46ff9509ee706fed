/*
 * Carries the places and sizes of the tool windows between the settings and the screen, with one
 * ToolWindowPlace for each window and ToolWindowSizes for the sizes. The bookmarks pointer may be
 * null, so it is tested before its place or visibility is touched.
 */
#include "reader/ToolWindowPlaces.h"

#include "reader/Session.h"
#include "reader/ToolWindowSizes.h"
#include "settings/Options.h"

#include <QWidget>

ToolWindowPlaces::ToolWindowPlaces(QWidget *xref, QWidget *word)
    : m_xref(xref)
    , m_word(word)
{
}

void ToolWindowPlaces::restore(SettingsStore &store, const WindowPlaces &places)
{
    // Sizes come first because ToolWindowPlace fits the window's current size onto the screens; a
    // window enlarged afterwards could reach past the edge.
    ToolWindowSizes::restore(store, m_bookmarks, m_xref);
    if (m_bookmarks)
        m_bookmarksPlace.restore(m_bookmarks, places.bmLeft, places.bmTop);
    m_xrefPlace.restore(m_xref, places.xrefLeft, places.xrefTop);
    m_wordPlace.restore(m_word, places.wordLeft, places.wordTop);
    m_placed = true;
}

void ToolWindowPlaces::show(const Options &options, bool mainMinimized)
{
    if (m_bookmarks)
        m_bookmarks->setVisible(!mainMinimized && options.ShowBM);
    if (m_placed) {
        m_xref->setVisible(!mainMinimized && options.ShowXRef);
        m_word->setVisible(!mainMinimized && options.ShowWord);
    }
}

void ToolWindowPlaces::store(WindowPlaces &places) const
{
    m_xrefPlace.store(m_xref, places.xrefLeft, places.xrefTop);
    if (m_bookmarks)
        m_bookmarksPlace.store(m_bookmarks, places.bmLeft, places.bmTop);
    m_wordPlace.store(m_word, places.wordLeft, places.wordTop);
}

void ToolWindowPlaces::storeSizes(SettingsStore &store) const
{
    ToolWindowSizes::save(store, m_bookmarks, m_xref);
}
