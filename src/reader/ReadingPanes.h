#pragma once

#include "reader/PaneSync.h"
#include "search/SearchLanguage.h"

#include <QObject>
#include <QSet>

class PaneMarks;
struct PaneText;
class PaneVerses;
class PaneZoom;
class VerseHover;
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

    // Gives the panes a chapter's texts, the English first.
    void setTexts(const PaneText &latin, const PaneText &english);
    // Scrolls the line holding the verse's number to the top of both panes.
    void scrollToVerse(int verse);

    // The options have given the panes this size: Ctrl+0 returns to it.
    void setStoredFontSize(int size);

    // The panes are given a passage of this chapter: another chapter starts
    // with the English hidden again.
    void showChapter(int book, int chapter);

    // Marks the verse in both panes and drops any found words.
    void markVerse(int verse);

    // Marks the words of the query in the pane of its language, until the
    // next markVerse().
    void markFoundWords(const QString &query, SearchLanguage language);

    // The learner's mode: the English of each verse hidden until the pointer
    // is over it, it is clicked, or Space is pressed in a pane for the
    // selected verse. Revealed verses stay shown until another chapter.
    void setHideEnglish(bool hide);
    bool hidesEnglish() const { return m_hideEnglish; }
    void revealVerse(int verse);
    void revealAll();
    // What is revealed, to carry over to the other layout: the verses, or
    // the whole chapter.
    QSet<int> revealedVerses() const { return m_revealed; }
    bool allRevealed() const { return m_allRevealed; }
    void setRevealed(const QSet<int> &verses, bool all);

private:
    void hovered(PaneVerses &over, int verse);
    static void setText(PaneVerses &verses, const PaneText &text);
    void updateVeil();

    PaneVerses *m_latin;
    PaneVerses *m_english;
    PaneSync *m_sync;
    PaneZoom *m_zoom;
    PaneMarks *m_latinMarks;
    PaneMarks *m_englishMarks;
    VerseHover *m_latinHover;
    VerseHover *m_englishHover;
    int m_selectedVerse = 0;
    bool m_hideEnglish = false;
    bool m_allRevealed = false;
    QSet<int> m_revealed;
    int m_englishHovered = 0;
    int m_book = 0; // the chapter shown, to tell another from the same one again
    int m_chapter = 0;
};
