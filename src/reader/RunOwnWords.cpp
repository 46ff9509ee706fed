/*
 * Gathers notes, cross references and bookmarks into one list, books in order and bookmarks last.
 * A book that is absent or only partly read is taken whole from its file, so that no chapter is
 * missed or listed twice.
 */
#include "reader/RunOwnWords.h"

#include "store/Book.h"
#include "store/Catalogue.h"

QList<OwnWordsEntry> runOwnWords(const QString &dataDir, Catalogue *catalogue, const BookmarkNode *bookmarks)
{
    QList<OwnWordsEntry> entries;
    for (int b = 1; b <= kBookCount; ++b) {
        clsBook *book = catalogue ? &catalogue->book(b) : nullptr;
        if (!book || !book->AllRead()) {
            appendBookFileOwnWords(dataDir, b, entries);
            continue;
        }
        for (int c = 1; c <= book->chapters().Count(); ++c) {
            const clsChapter &chapter = book->chapters().Item(c);
            appendChapterOwnWords(b, c, QString(chapter.Note()).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                chapter.XRef(), entries);
        }
    }
    if (bookmarks)
        appendBookmarkOwnWords(*bookmarks, entries);
    return entries;
}
