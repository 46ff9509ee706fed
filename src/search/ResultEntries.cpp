/*
 * Turns listed entries into totals and verse text. For totals, entries are counted by book and the
 * books are summed into two testaments. For text, an entry is parsed into book, chapter and verse,
 * and the verse's line is cut from the stored chapter. A lookup that fails at one of its checks
 * gives an empty string.
 */
#include "search/ResultEntries.h"

#include "search/BookCounts.h"

#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/LatinFormatter.h"
#include "store/PassageRef.h"

namespace {

// The line of the chapter text ("N text" lines joined by CR LF) that holds
// the verse, without its number; empty when there is none.
QString verseLine(const QString &chapterText, int verse)
{
    for (const QStringView line : QStringView(chapterText).split(QLatin1Char('\n'))) {
        if (leadingNumber(line) != verse)
            continue;
        // The text starts after the first space, and the CR left by splitting at LF is dropped:
        // "12 In principio\r" gives "In principio".
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        QStringView text = space < 0 ? QStringView() : line.mid(space + 1);
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        return text.toString();
    }
    return {};
}

} // namespace

TestamentCounts countByTestament(const QStringList &entries)
{
    return countByTestament(countByBook(entries));
}

TestamentCounts countByTestament(const BookCounts &books)
{
    TestamentCounts counts;
    // Books index perBook from 1, so slot 0 enters neither total.
    for (int book = 1; book <= kBookCount; ++book)
        (book <= kLastOldTestamentBook ? counts.oldTestament : counts.newTestament) += books.perBook[size_t(book)];
    return counts;
}

QString resultVerseText(Catalogue &catalogue, const QString &entry, SearchLanguage language, const LatinStyle &style)
{
    const PassageRef ref = parsePassage(entry);
    if (ref.book < 1 || ref.book > kBookCount || ref.verse < 1)
        return {};
    clsBook &book = catalogue.book(ref.book);
    // Chapters must be read before contains() can tell whether the chapter exists.
    book.ReadChapters();
    if (!book.chapters().contains(ref.chapter))
        return {};
    const clsChapter &chapter = book.chapters().Item(ref.chapter);
    if (language == SearchLanguage::English)
        return verseLine(chapter.English(), ref.verse);
    LatinStyle oneVerse = style;
    oneVerse.Paragraphs = false;
    return FormatLatin(verseLine(chapter.Latin(), ref.verse), oneVerse);
}
