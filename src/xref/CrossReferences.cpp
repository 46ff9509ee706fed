/*
 * Works on the cross references of any chapter in the catalogue, not just the one on screen. Where
 * a single chapter is meant, the book number is checked first, then the book is read and only then
 * the chapter looked for, because an unread book has no chapters to find. New values are set in
 * memory only; deleting also removes the files.
 */
#include "xref/CrossReferences.h"

#include "store/Book.h"
#include "store/Catalogue.h"
#include "store/UserFile.h"
#include "xref/XRefValue.h"

#include <QFile>

namespace CrossReferences {

bool CreateXRef(Catalogue &catalogue, int fromBook, int fromChapter, int xBk, int xCh, const QString &xComment)
{
    if (xBk < 1 || xBk > kBookCount || fromBook < 1 || fromBook > kBookCount)
        return false;
    clsBook &target = catalogue.book(xBk);
    target.ReadChapters();
    if (!target.chapters().contains(xCh))
        return false;
    clsChapter &chapter = target.chapters().Item(xCh);
    const QString value
        = XRefModel::withReciprocal(chapter.XRef(), catalogue.book(fromBook).Abbrev(), fromChapter, xComment);
    // An entry that is already there as wanted counts as no change, and the chapter is not
    // touched.
    if (value == chapter.XRef())
        return false;
    chapter.setXRef(value);
    return true;
}

std::optional<QString> chapterXRef(Catalogue &catalogue, int book, int chapter)
{
    if (book < 1 || book > kBookCount)
        return std::nullopt;
    clsBook &target = catalogue.book(book);
    target.ReadChapters();
    if (!target.chapters().contains(chapter))
        return std::nullopt;
    return target.chapters().Item(chapter).XRef();
}

LinkProblem linkProblem(Catalogue &catalogue, int fromBook, int xBk, int xCh)
{
    // The book the reference is made in goes first, so its problem is the one returned when both
    // files refuse.
    QList<int> ends;
    if (fromBook >= 1 && fromBook <= kBookCount)
        ends << fromBook;
    // A link within one book tests its file once. A target chapter that does not exist takes no
    // reciprocal entry, so its file need not be writable.
    if (xBk >= 1 && xBk <= kBookCount && xBk != fromBook) {
        clsBook &target = catalogue.book(xBk);
        target.ReadChapters();
        if (target.chapters().contains(xCh))
            ends << xBk;
    }
    for (const int book : ends) {
        const QString error = catalogue.book(book).refSaveProblem();
        if (!error.isEmpty())
            return {book, error};
    }
    return {};
}

QStringList DeleteRefs(Catalogue &catalogue, const std::function<void()> &yield)
{
    QStringList failures;
    for (int b = 1; b <= kBookCount; ++b) {
        clsBook &book = catalogue.book(b);
        const QString path = book.refPath();
        // What could not be read is never removed: there may be more in it
        // than this program can tell.
        const UserFileContent content = readUserFile(path);
        if (content.state == UserFileContent::State::Unreadable) {
            failures << QStringLiteral("%1 (it is left as it was)").arg(content.error);
        } else if (content.state == UserFileContent::State::Read) {
            QFile file(path);
            if (!file.remove())
                failures << QStringLiteral("%1: %2").arg(path, file.errorString());
        }
        if (yield)
            yield();
        // Done for every book, whatever became of its file. Only chapters already in memory are
        // emptied; for an unread book the count is 0 and the loop does not run.
        Chapters &chapters = book.chapters();
        for (int c = 1; c <= chapters.Count(); ++c)
            chapters.Item(c).setXRef(QString());
    }
    return failures;
}

} // namespace CrossReferences
