#include "search/BookCounts.h"

#include "store/Catalogue.h"

BookCounts countByBook(const QStringList &entries)
{
    BookCounts counts;
    // Results come book by book: the book of the entry before is nearly
    // always this one's too, so it is looked up once per run of a book.
    QStringView previousAbbrev;
    int book = -1;
    for (const QString &entry : entries) {
        const QStringView abbrev = QStringView(entry).left(entry.indexOf(QLatin1Char(' ')));
        if (abbrev != previousAbbrev) {
            book = ResolveBook(abbrev.toString());
            previousAbbrev = abbrev;
        }
        if (book >= 1 && book <= kBookCount) {
            ++counts.perBook[size_t(book)];
            ++counts.total;
        }
    }
    return counts;
}
