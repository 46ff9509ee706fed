#pragma once

#include "reader/PaneSync.h"
#include "search/SearchLanguage.h"

#include <QObject>

class PaneMarks;
class PaneVerses;
class PaneZoom;
class QPlainTextEdit;
class QWidget;

// The reading window's two text panes together: kept on one verse, zoomed
// as one, the selected verse and a search's words marked.
class ReadingPanes : public QObject
{
    Q_OBJECT

public:
    // fontSize is the FontSize option the zoom changes; the zoom's shortcuts
    // go to the window.
    ReadingPanes(QPlainTextEdit *latin, QPlainTextEdit *english, int &fontSize, QWidget *window);

    // To live while a passage display fills and positions both panes.
    using DisplayHold = PaneSync::Hold;
    PaneSync &sync() { return *m_sync; }
    PaneZoom &zoom() { return *m_zoom; }

    // The options have given the panes this size: Ctrl+0 returns to it.
    void setStoredFontSize(int size);

    // Marks the verse in both panes and drops any found words.
    void markVerse(int verse);

    // Marks the words of the query in the pane of its language, until the
    // next markVerse().
    void markFoundWords(const QString &query, SearchLanguage language);

private:
    PaneVerses *m_latin;
    PaneVerses *m_english;
    PaneSync *m_sync;
    PaneZoom *m_zoom;
    PaneMarks *m_latinMarks;
    PaneMarks *m_englishMarks;
};
