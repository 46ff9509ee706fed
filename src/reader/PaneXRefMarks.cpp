#include "reader/PaneXRefMarks.h"

#include "reader/PaneVerses.h"
#include "reader/XRefMarksLayer.h"

#include <QMap>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

PaneXRefMarks::PaneXRefMarks(PaneVerses &verses)
    : QObject(&verses)
    , m_verses(verses)
    , m_layer(new XRefMarksLayer(verses.pane(), [this](int verse) { return locate(verse); }))
{
    // After the verse map has learnt of the new text: it was connected first.
    connect(verses.pane(), &QPlainTextEdit::textChanged, this, &PaneXRefMarks::textChanged);
}

void PaneXRefMarks::setMarks(const VerseXRefMarks &marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    if (marks.book != m_textBook || marks.chapter != m_textChapter) {
        m_layer->setMarks({});
        return;
    }
    // The same text rewrapped: its top line stays at the top.
    QPlainTextEdit *pane = m_verses.pane();
    const int top = pane->cursorForPosition(QPoint(0, 0)).position();
    widen();
    PaneVerses::scrollToTop(pane, top);
    m_layer->setMarks(m_marks.verses);
}

void PaneXRefMarks::textChanged()
{
    if (m_widening)
        return;
    m_textBook = m_marks.book;
    m_textChapter = m_marks.chapter;
    widen();
    m_layer->setMarks(m_marks.verses);
}

int PaneXRefMarks::blankAfterNumber(int verse)
{
    const int start = m_verses.map().startOf(verse);
    if (start < 0)
        return -1;
    const QTextDocument *doc = m_verses.pane()->document();
    int at = start;
    while (doc->characterAt(at).isDigit())
        ++at;
    return doc->characterAt(at) == QLatin1Char(' ') ? at : -1;
}

void PaneXRefMarks::widen()
{
    m_widening = true;
    QTextDocument *doc = m_verses.pane()->document();
    // The blocks whose formats change are laid out again in one go, as a new
    // text is, rather than one by one.
    int dirtyFrom = -1;
    int dirtyTo = -1;
    const auto dirty = [&](const QTextBlock &block) {
        dirtyFrom = dirtyFrom < 0 ? block.position() : std::min(dirtyFrom, block.position());
        dirtyTo = std::max(dirtyTo, block.position() + block.length());
    };
    for (const int number : std::as_const(m_widened)) {
        const QTextBlock block = doc->findBlockByNumber(number);
        if (!block.isValid() || block.layout()->formats().isEmpty())
            continue;
        block.layout()->clearFormats();
        dirty(block);
    }
    m_widened.clear();

    QTextCharFormat room;
    room.setFontLetterSpacingType(QFont::PercentageSpacing);
    room.setFontLetterSpacing(kRoomPercent);
    QMap<int, QList<QTextLayout::FormatRange>> ranges;
    for (auto it = m_marks.verses.cbegin(); it != m_marks.verses.cend(); ++it) {
        const int blank = blankAfterNumber(it.key());
        if (blank < 0)
            continue;
        const QTextBlock block = doc->findBlock(blank);
        ranges[block.blockNumber()].append({blank - block.position(), 1, room});
    }
    for (auto it = ranges.cbegin(); it != ranges.cend(); ++it) {
        const QTextBlock block = doc->findBlockByNumber(it.key());
        block.layout()->setFormats(it.value());
        // A block not laid out yet takes its formats when it is.
        if (block.layout()->lineCount() > 0)
            dirty(block);
        m_widened << it.key();
    }
    if (dirtyFrom >= 0)
        doc->markContentsDirty(dirtyFrom, std::min(dirtyTo, doc->characterCount()) - dirtyFrom);
    m_widening = false;
}

QRect PaneXRefMarks::locate(int verse)
{
    const int blank = blankAfterNumber(verse);
    if (blank < 0)
        return {};
    QPlainTextEdit *pane = m_verses.pane();
    // Only the blocks in view: placing one further down would lay out every
    // block on the way.
    const QTextBlock first = pane->cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last = pane->cursorForPosition(QPoint(0, pane->viewport()->height())).block();
    if (blank < first.position() || blank >= last.position() + last.length())
        return {};
    QTextCursor cursor(pane->document());
    cursor.setPosition(blank);
    const QRect from = pane->cursorRect(cursor);
    cursor.setPosition(blank + 1);
    const QRect to = pane->cursorRect(cursor);
    // A blank that ends its line has the room of a widened one.
    const int width = to.top() == from.top() && to.left() > from.left()
        ? to.left() - from.left()
        : pane->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * kRoomPercent / 100;
    return QRect(from.left(), from.top(), width, from.height());
}
