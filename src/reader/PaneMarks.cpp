/*
 * Keeps what is to be marked on a pane (a verse, found words, a hovered verse, a veil) and turns
 * it into the pane's extra selections. The public methods change only this state and then have the
 * whole list rebuilt, since setting extra selections replaces the earlier ones. Positions come
 * from the pane's verse map and count characters of its current text.
 */
#include "reader/PaneMarks.h"

#include "reader/PaneVerses.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

QTextEdit::ExtraSelection selection(QPlainTextEdit *pane, int start, int end, const QColor &background, int kind)
{
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(pane->document());
    s.cursor.setPosition(start);
    s.cursor.setPosition(end, QTextCursor::KeepAnchor);
    s.format.setBackground(background);
    s.format.setProperty(PaneMarks::kKindProperty, kind);
    return s;
}

} // namespace

// Moves each channel by the same share of the way: from 1.0 towards 0.0 with amount 0.16 gives
// 0.84. An amount of 0 leaves the base colour.
QColor PaneMarks::blend(const QColor &base, const QColor &tint, double amount)
{
    return QColor::fromRgbF(static_cast<float>(base.redF() + (tint.redF() - base.redF()) * amount),
        static_cast<float>(base.greenF() + (tint.greenF() - base.greenF()) * amount),
        static_cast<float>(base.blueF() + (tint.blueF() - base.blueF()) * amount));
}

PaneMarks::PaneMarks(PaneVerses &verses)
    : QObject(&verses)
    , m_verses(verses)
{
    verses.pane()->installEventFilter(this);
}

void PaneMarks::markVerse(int verse)
{
    m_verse = verse;
    // The spans are positions in the text they were found in and would mark the wrong words in a
    // new one.
    m_found.clear();
    apply();
}

void PaneMarks::markFound(const QList<TextSpan> &spans)
{
    const VerseMap &verses = m_verses.map();
    m_found.clear();
    for (const TextSpan &span : spans) {
        // A verse starts with its number, so a span at the verse's very start is that number: with
        // a verse starting at 120, a span at 120 is dropped and one at 122 kept.
        if (verses.startOf(verses.verseAt(span.start)) != span.start)
            m_found.append(span);
    }
    apply();
}

void PaneMarks::markHover(int verse)
{
    if (verse == m_hover)
        return;
    m_hover = verse;
    apply();
}

void PaneMarks::veil(const QSet<int> &shown)
{
    // The set alone does not tell the state: it is empty without a veil and also when every verse
    // is veiled.
    if (m_veiled && shown == m_shown)
        return;
    m_veiled = true;
    m_shown = shown;
    apply();
}

void PaneMarks::unveil()
{
    if (!m_veiled)
        return;
    m_veiled = false;
    m_shown.clear();
    apply();
}

bool PaneMarks::eventFilter(QObject *watched, QEvent *event)
{
    // The blended colours are fixed when the marks are built, so a new palette needs them built
    // again.
    if (event->type() == QEvent::PaletteChange)
        apply();
    return QObject::eventFilter(watched, event);
}

// The order of appending matters, as later selections are drawn over earlier ones: found words
// must follow the verse mark to show on top of it.
void PaneMarks::apply()
{
    QPlainTextEdit *pane = m_verses.pane();
    const QPalette &palette = pane->palette();
    const QColor base = palette.color(QPalette::Base);
    const QColor tint = palette.color(QPalette::Highlight);
    QList<QTextEdit::ExtraSelection> selections;

    const VerseMap &verses = m_verses.map();
    const QTextDocument *doc = pane->document();
    // A verse's words end before the blanks that come before the next verse.
    const auto wordsEnd = [&](int verse, int start) {
        int end = verses.endOf(verse);
        while (end > start && doc->characterAt(end - 1).isSpace())
            --end;
        return end;
    };
    const auto markLines = [&](int verse, double amount, Kind kind) {
        const int start = verses.startOf(verse);
        if (start < 0)
            return;
        // With its own line end, so that its last line is marked to the right edge.
        int end = wordsEnd(verse, start);
        // The document's last position is characterCount() - 1, and a cursor cannot be set beyond
        // it.
        if (end < doc->characterCount() - 1 && doc->characterAt(end) == QChar::ParagraphSeparator)
            ++end;
        QTextEdit::ExtraSelection mark = selection(pane, start, end, blend(base, tint, amount), kind);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections.append(mark);
    };
    // A hovered verse that is already the marked one gets no second, weaker mark.
    if (m_hover != m_verse)
        markLines(m_hover, kHoverTint, HoverMark);
    markLines(m_verse, kVerseTint, VerseMark);
    for (const TextSpan &span : m_found)
        selections.append(
            selection(pane, span.start, span.start + span.length, blend(base, tint, kFoundTint), FoundWord));
    if (m_veiled) {
        for (const int verse : verses.verses()) {
            if (m_shown.contains(verse))
                continue;
            // The words from after the number and the blank that follows it.
            int from = verses.startOf(verse);
            const int end = wordsEnd(verse, from);
            // For "12 In principio" starting at 0, the digits take this to 2 and the blank to 3,
            // where the veil begins. A verse with nothing after its number reaches the end and
            // gets no veil.
            while (from < end && doc->characterAt(from).isDigit())
                ++from;
            if (from < end)
                ++from;
            if (from >= end)
                continue;
            QTextEdit::ExtraSelection hidden = selection(pane, from, end, QColor(), Veil);
            // The helper always sets a background, so it is taken out again and the veil changes
            // only the text's colour.
            hidden.format.clearBackground();
            hidden.format.setForeground(QColor(Qt::transparent));
            selections.append(hidden);
        }
    }
    pane->setExtraSelections(selections);
}
