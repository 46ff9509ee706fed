#include "reader/ReadingPanes.h"

#include "reader/PaneCaret.h"
#include "reader/PaneMarks.h"
#include "reader/PaneVerses.h"
#include "reader/PaneZoom.h"
#include "search/SearchHighlight.h"

#include <QPlainTextEdit>

ReadingPanes::ReadingPanes(QPlainTextEdit *latin, QPlainTextEdit *english, int &fontSize, QWidget *window)
    : QObject(window)
    , m_latin(new PaneVerses(latin))
    , m_english(new PaneVerses(english))
    , m_sync(new PaneSync(*m_latin, *m_english, this))
    , m_zoom(new PaneZoom(*m_sync, fontSize, window))
    , m_latinMarks(new PaneMarks(*m_latin))
    , m_englishMarks(new PaneMarks(*m_english))
{
    new PaneCaret(latin);
    new PaneCaret(english);
}

void ReadingPanes::setStoredFontSize(int size)
{
    m_zoom->setStoredSize(size);
}

void ReadingPanes::markVerse(int verse)
{
    m_latinMarks->markVerse(verse);
    m_englishMarks->markVerse(verse);
}

void ReadingPanes::markFoundWords(const QString &query, SearchLanguage language)
{
    PaneVerses *verses = language == SearchLanguage::Latin ? m_latin : m_english;
    PaneMarks *marks = language == SearchLanguage::Latin ? m_latinMarks : m_englishMarks;
    marks->markFound(findTerms(verses->pane()->toPlainText(), highlightTerms(query, language), language));
}
