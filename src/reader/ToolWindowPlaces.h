#pragma once

#include "reader/ToolWindowPlace.h"

class QWidget;
class SettingsStore;
struct Options;
struct WindowPlaces;

// The reading window's tool windows on screen: the bookmarks,
// cross-reference and word windows put where the settings keep them, shown
// or hidden as their options say, and their places and sizes kept at exit.
class ToolWindowPlaces
{
public:
    ToolWindowPlaces(QWidget *xref, QWidget *word);

    // The bookmarks window, when the run has one.
    void setBookmarks(QWidget *bookmarks) { m_bookmarks = bookmarks; }

    // Their stored sizes, then their places.
    void restore(SettingsStore &store, const WindowPlaces &places);

    // Each as its option says; all hidden while the reading window is
    // minimized. The cross-reference and word windows not before restore().
    void show(const Options &options, bool mainMinimized);

    void store(WindowPlaces &places) const;
    void storeSizes(SettingsStore &store) const;

private:
    QWidget *m_bookmarks = nullptr;
    QWidget *m_xref;
    QWidget *m_word;
    ToolWindowPlace m_bookmarksPlace;
    ToolWindowPlace m_xrefPlace;
    ToolWindowPlace m_wordPlace;
    bool m_placed = false;
};
