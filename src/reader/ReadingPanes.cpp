/*
 * Joins the Latin and English panes so that hovering, clicking, marking and zooming involve both.
 * Pointer events from each pane reach hovered(), which marks the same verse in the other pane,
 * while clicks and Space lead to revealVerse(). The hide mode, the revealed verses and the hovered
 * English verse are shared state, and updateVeil() turns them into what the English pane shows.
 * showChapter() resets part of that state without redrawing, so the veil is only right again after
 * a later updateVeil(), such as the one in markVerse().
 */
#include "reader/ReadingPanes.h"

#include "reader/LongLines.h"
#include "reader/PaneCaret.h"
#include "reader/PaneMarks.h"
#include "reader/PaneVerses.h"
#include "reader/PaneZoom.h"
#include "reader/VerseHover.h"
#include "search/SearchHighlight.h"

#include <QPlainTextEdit>

// Members are initialised in the header's order: the sync borrows both PaneVerses and the zoom
// borrows the sync, so those fields must stay declared in that order.
ReadingPanes::ReadingPanes(QPlainTextEdit *latin, QPlainTextEdit *english, int &fontSize, QWidget *window)
    : QObject(window)
    , m_latin(new PaneVerses(latin))
    , m_english(new PaneVerses(english))
    , m_sync(new PaneSync(*m_latin, *m_english, this))
    , m_zoom(new PaneZoom(*m_sync, fontSize, window))
    , m_latinMarks(new PaneMarks(*m_latin))
    , m_englishMarks(new PaneMarks(*m_english))
    , m_latinHover(new VerseHover(*m_latin))
    , m_englishHover(new VerseHover(*m_english))
{
    new PaneCaret(latin);
    new PaneCaret(english);
    for (auto [verses, hover] : {std::pair {m_latin, m_latinHover}, std::pair {m_english, m_englishHover}}) {
        connect(hover, &VerseHover::hovered, this, [this, verses = verses](int verse) { hovered(*verses, verse); });
        connect(hover, &VerseHover::clicked, this, &ReadingPanes::revealVerse);
        connect(hover, &VerseHover::spacePressed, this, [this](bool &accepted) {
            // Without hiding or a selected verse, accepted is left as it came, so Space is not
            // claimed here.
            if (m_hideEnglish && m_selectedVerse > 0) {
                revealVerse(m_selectedVerse);
                accepted = true;
            }
        });
    }
}

void ReadingPanes::hovered(PaneVerses &over, int verse)
{
    PaneMarks *other = &over == m_latin ? m_englishMarks : m_latinMarks;
    other->markHover(verse);
    if (&over == m_english) {
        m_englishHovered = verse;
        updateVeil();
    }
}

void ReadingPanes::setHideEnglish(bool hide)
{
    // Setting the same mode again must not lose the reveals; a real change clears them in either
    // direction.
    if (hide == m_hideEnglish)
        return;
    m_hideEnglish = hide;
    m_allRevealed = false;
    m_revealed.clear();
    updateVeil();
}

void ReadingPanes::revealVerse(int verse)
{
    if (!m_hideEnglish || verse < 1)
        return;
    m_revealed.insert(verse);
    updateVeil();
}

void ReadingPanes::revealAll()
{
    if (!m_hideEnglish)
        return;
    m_allRevealed = true;
    updateVeil();
}

// Set the mode and the chapter first: a setHideEnglish() or showChapter() that changes something
// afterwards clears what is handed over here.
void ReadingPanes::setRevealed(const QSet<int> &verses, bool all)
{
    m_revealed = verses;
    m_allRevealed = all;
    updateVeil();
}

void ReadingPanes::showChapter(int book, int chapter)
{
    if (book == m_book && chapter == m_chapter)
        return;
    m_book = book;
    m_chapter = chapter;
    m_allRevealed = false;
    m_revealed.clear();
    m_englishHovered = 0;
}

void ReadingPanes::updateVeil()
{
    if (!m_hideEnglish || m_allRevealed) {
        m_englishMarks->unveil();
        return;
    }
    // The hovered verse joins a copy, so it is covered again when the pointer leaves. With 3
    // revealed and 5 hovered, 3 and 5 show; once the hover is 0, only 3 does.
    QSet<int> shown = m_revealed;
    if (m_englishHovered > 0)
        shown.insert(m_englishHovered);
    m_englishMarks->veil(shown);
}

void ReadingPanes::setTexts(const PaneText &latin, const PaneText &english)
{
    setText(*m_english, english);
    setText(*m_latin, latin);
}

void ReadingPanes::setText(PaneVerses &verses, const PaneText &text)
{
    // Marks left over a replaced text make the next marking measure the old
    // selection again, so they go first, while the old text is still laid
    // out in its own wrap mode; the display marks the new text afterwards.
    QPlainTextEdit *pane = verses.pane();
    pane->setExtraSelections({});
    pane->setWordWrapMode(
        needsWrapAnywhere(text.text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    verses.setText(text);
}

void ReadingPanes::scrollToVerse(int verse)
{
    // A newly set text already shows from its first line.
    if (verse > 1) {
        m_latin->bringToTop(verse);
        m_english->bringToTop(verse);
    }
}

void ReadingPanes::setStoredFontSize(int size)
{
    m_zoom->setStoredSize(size);
}

void ReadingPanes::markVerse(int verse)
{
    m_selectedVerse = verse;
    m_latinMarks->markVerse(verse);
    updateVeil();
    m_englishMarks->markVerse(verse);
}

void ReadingPanes::markFoundWords(const QString &query, SearchLanguage language)
{
    PaneVerses *verses = language == SearchLanguage::Latin ? m_latin : m_english;
    PaneMarks *marks = language == SearchLanguage::Latin ? m_latinMarks : m_englishMarks;
    // The terms are located in the text the pane holds now, so setTexts() must have run for this
    // passage.
    marks->markFound(findTerms(verses->pane()->toPlainText(), highlightTerms(query, language), language));
}
