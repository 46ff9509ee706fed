/*
 * Finds where verses start in a text and answers lookups between verse numbers and text positions.
 * Whether built by the scan or by fromLines, a map takes only rising numbers, so m_starts is
 * sorted by verse for the binary searches; those by position also need the starts in text order. A
 * verse runs from its number to the next start, and the last one to the end of the text.
 */
#include "reader/VerseMap.h"

#include <algorithm>

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar::Nbsp;
}

// In a text not yet given to a pane a CR (alone or before its LF) breaks the line too.
bool isRawLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || isLineBreak(c);
}

} // namespace

VerseMap::VerseMap(QStringView text)
    : m_length(static_cast<int>(text.size()))
{
    int last = 0;
    bool lineStart = true; // only blanks since the last line break
    const int n = m_length;
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (isLineBreak(c)) {
            lineStart = true;
            continue;
        }
        const bool wordStart = i == 0 || isBlank(text[i - 1]) || isLineBreak(text[i - 1]);
        if (!c.isDigit() || !wordStart) {
            if (!isBlank(c))
                lineStart = false;
            continue;
        }
        int end = i;
        qint64 number = 0;
        // Reading stops once the value reaches 1000000, so it fits an int. An eighth digit after
        // such a number leaves it not standing alone, and the rest of the digits are no word
        // start.
        while (end < n && text[end].isDigit() && number < 1000000)
            number = number * 10 + text[end++].digitValue();
        // The number must stand alone: a space (or the end of its line) follows.
        const bool alone = end == n || isBlank(text[end]) || isLineBreak(text[end]);
        // A number that opens a line may skip ahead, one within a line must be the next. After
        // verse 3, a 7 opening a line is verse 7, but within a line only a 4 counts. As last
        // starts at 0, no verse is 0, which leaves 0 free to mean none.
        const bool verse = alone && (lineStart ? number > last : number == last + 1);
        if (verse) {
            last = static_cast<int>(number);
            m_starts.append({last, i});
        }
        lineStart = false;
        // The loop's own step then lands on the character after the number, so a line break there
        // is still seen.
        i = end - 1;
    }
}

// Builds the map from lines already found, checking each against the scan's rules. The first one
// that breaks them gives false and leaves *map untouched. The index is used to read pane.text,
// while the position is what the map stores.
bool VerseMap::fromLines(const PaneText &pane, VerseMap *map)
{
    const QStringView text(pane.text);
    const qsizetype n = text.size();
    VerseMap lines;
    lines.m_length = pane.length;
    lines.m_starts.reserve(pane.lines.size());
    int last = 0;
    for (const PaneText::Line &line : pane.lines) {
        // The same reading of a number as the scan of the whole text.
        qsizetype end = line.index;
        qint64 number = 0;
        while (end < n && text[end].isDigit() && number < 1000000)
            number = number * 10 + text[end++].digitValue();
        if (end == line.index || !(end == n || isBlank(text[end]) || isRawLineBreak(text[end])))
            return false;
        // Going back over the blanks tells whether the number opens its line; if it does not, at
        // least one blank must stand before it.
        qsizetype before = line.index;
        while (before > 0 && isBlank(text[before - 1]))
            --before;
        const bool lineStart = before == 0 || isRawLineBreak(text[before - 1]);
        const bool wordStart = before < line.index;
        if (!(lineStart ? number > last : wordStart && number == last + 1))
            return false;
        last = static_cast<int>(number);
        lines.m_starts.append({last, line.position});
    }
    *map = std::move(lines);
    return true;
}

qsizetype VerseMap::indexOf(int verse) const
{
    const auto it = std::lower_bound(
        m_starts.cbegin(), m_starts.cend(), verse, [](const Start &s, int v) { return s.verse < v; });
    // Verse numbers may have gaps, so the search can stop at a later verse; only an exact match
    // counts.
    return it != m_starts.cend() && it->verse == verse ? it - m_starts.cbegin() : -1;
}

QList<int> VerseMap::verses() const
{
    QList<int> numbers;
    numbers.reserve(m_starts.size());
    for (const Start &s : m_starts)
        numbers << s.verse;
    return numbers;
}

int VerseMap::verseAt(int position) const
{
    if (m_starts.isEmpty())
        return 0;
    const auto after = std::upper_bound(
        m_starts.cbegin(), m_starts.cend(), position, [](int p, const Start &s) { return p < s.position; });
    // The last start at or before the position wins: with verses 1, 2 and 3 at 0, 40 and 90, both
    // 40 and 89 give 2. Text before the first start counts as the first verse.
    return after == m_starts.cbegin() ? m_starts.first().verse : std::prev(after)->verse;
}

int VerseMap::firstVerseIn(int from, int to) const
{
    const auto it = std::lower_bound(
        m_starts.cbegin(), m_starts.cend(), from, [](const Start &s, int p) { return s.position < p; });
    // The range leaves out `to`: a verse starting at 40 is not in 10 to 40.
    return it != m_starts.cend() && it->position < to ? it->verse : 0;
}

int VerseMap::startOf(int verse) const
{
    const qsizetype at = indexOf(verse);
    return at < 0 ? -1 : m_starts[at].position;
}

int VerseMap::endOf(int verse) const
{
    const qsizetype at = indexOf(verse);
    if (at < 0)
        return -1;
    // The end is exclusive and takes in the blanks or line break before the next number.
    return at + 1 < m_starts.size() ? m_starts[at + 1].position : m_length;
}
