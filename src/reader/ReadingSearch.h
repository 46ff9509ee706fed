#pragma once

#include "reader/MainLayout.h"

#include <QObject>

#include <functional>

class Catalogue;
class ChapterView;
class ReadingPlace;
class ReferenceList;
class ResultPreview;
class SearchFrame;
class SettingsStore;
class frmBookmarks;
struct Options;
struct OwnWordsEntry;

// The search as the reading window holds it: the search frame, the results
// list with a result's verse as its tool tip, the preview of the current
// result, and following a result to its passage (the query's words marked
// in the searched pane) or to the note, cross reference or bookmark it found.
class ReadingSearch : public QObject
{
    Q_OBJECT

public:
    struct Reading
    {
        ReadingPlace *place;
        ChapterView *view;
        Options *options;
        // Null before the load and after the exit.
        std::function<Catalogue *()> catalogue;
        // Shows the passage of a list entry, refusing one that names no book.
        std::function<void(const QString &entry)> goToReference;
    };

    ReadingSearch(const QString &dataDir, const Reading &reading, QWidget *client, QObject *parent);

    SearchFrame *frame() const { return m_frame; }
    ReferenceList *results() const { return m_results; }
    ResultPreview *preview() const { return m_preview; }

    // The bookmarks window whose tree is searched and whose bookmark a
    // result opens; may be null.
    void setBookmarks(frmBookmarks *bookmarks) { m_bookmarks = bookmarks; }

    // "Search forms" as the options say.
    void showOptions();
    // The scope is kept as "SearchScope" with the options.
    void restoreScope(const SettingsStore &store);
    void storeScope(SettingsStore &store) const;

    void place(const MainLayout::Rects &r);

private:
    void showPreview(const QString &entry);
    void followResult(const QString &entry);
    void openOwnWords(const OwnWordsEntry &entry);

    Reading m_reading;
    ReferenceList *m_results;
    SearchFrame *m_frame;
    ResultPreview *m_preview;
    frmBookmarks *m_bookmarks = nullptr;
};
