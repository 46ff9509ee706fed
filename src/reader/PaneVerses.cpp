#include "reader/PaneVerses.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

struct LineRange
{
    int start;
    int end;
};

// A block's lines are known once it is laid out; asking for its rectangle
// lays it out.
void layOut(const QTextBlock &block)
{
    block.document()->documentLayout()->blockBoundingRect(block);
}

// The pane's scroll value counts lines, as the pane itself reads it.
LineRange topLine(const QPlainTextEdit *pane)
{
    const int value = pane->verticalScrollBar()->value();
    const QTextDocument *doc = pane->document();
    QTextBlock block = doc->findBlockByLineNumber(value);
    if (!block.isValid())
        block = doc->lastBlock();
    layOut(block);
    const QTextLine line = block.layout()->lineAt(value - block.firstLineNumber());
    if (!line.isValid())
        return {block.position(), block.position() + block.length() - 1};
    const int start = block.position() + line.textStart();
    return {start, start + line.textLength()};
}

bool isBlankLine(const QTextDocument *doc, const LineRange &line)
{
    for (int p = line.start; p < line.end; ++p) {
        if (!doc->characterAt(p).isSpace())
            return false;
    }
    return true;
}

} // namespace

PaneVerses::PaneVerses(QPlainTextEdit *pane)
    : QObject(pane)
    , m_pane(pane)
{
    connect(pane, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            m_stale = true;
    });
}

const VerseMap &PaneVerses::map()
{
    if (m_stale) {
        m_map = VerseMap(m_pane->toPlainText());
        m_stale = false;
    }
    return m_map;
}

void PaneVerses::setText(const PaneText &text)
{
    // Known before the pane tells of its new text, so that those who read
    // the verses then need not scan the whole text for them.
    m_stale = !VerseMap::fromLines(text, &m_map);
    m_settingText = true;
    m_pane->setPlainText(text.text);
    m_settingText = false;
}

int PaneVerses::topVerse()
{
    const LineRange line = topLine(m_pane);
    const VerseMap &verses = map();
    // Between paragraphs the blank line belongs to the paragraph below it.
    const int to = isBlankLine(m_pane->document(), line) ? m_pane->document()->characterCount() : line.end;
    if (const int verse = verses.firstVerseIn(line.start, to))
        return verse;
    return verses.verseAt(line.start);
}

bool PaneVerses::bringToTop(int verse)
{
    const int at = map().startOf(verse);
    if (at < 0)
        return false;
    scrollToTop(m_pane, at);
    return true;
}

void PaneVerses::scrollToTop(QPlainTextEdit *pane, int position)
{
    const QTextBlock block = pane->document()->findBlock(position);
    if (!block.isValid())
        return;
    layOut(block);
    int line = block.firstLineNumber();
    // In paragraph layout the position may stand further down its block.
    if (const QTextLine inBlock = block.layout()->lineForTextPosition(position - block.position()); inBlock.isValid())
        line += inBlock.lineNumber();
    pane->verticalScrollBar()->setValue(line);
}
