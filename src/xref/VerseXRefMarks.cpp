/*
 * Works out which verses of a chapter carry cross references and what each mark lists. marksOf()
 * makes two passes: the chapter's own entries give the marks made here and the list of linked
 * chapters, then the entries of those chapters are searched for ones that name a verse here. Both
 * passes ask XRefVerses for the verse an entry was made from, and add() keeps duplicates out.
 * lineOf() and textOf() turn the result into display text.
 */
#include "xref/VerseXRefMarks.h"

#include "store/Book.h"
#include "store/Catalogue.h"
#include "store/PairFileMerge.h"
#include "store/UserFile.h"
#include "xref/XRefParsing.h"
#include "xref/XRefValue.h"
#include "xref/XRefVerses.h"

#include <algorithm>
#include <map>
#include <utility>

namespace VerseXRefs {
namespace {

bool isReciprocal(const QString &reference)
{
    return reference.endsWith(QLatin1String(XRefModel::kReciprocalMarker));
}

// Psalms, the book with the most chapters.
constexpr int kMostChapters = 150;

// The value of a chapter linked with this one, and its verse count (0 when
// not known): from memory when its book was read, else as its .ref file
// holds it now, which is only looked at, so that showing a chapter reads no
// other book.
QString linkedValue(Catalogue &catalogue, std::map<int, PairValues> &peeked, int book, int chapter, int *verseCount)
{
    *verseCount = 0;
    const clsBook &linked = catalogue.book(book);
    // Memory comes before the file because it can hold changes that are not written yet. A chapter
    // the book does not contain gives an empty value.
    if (linked.AllRead()) {
        if (!linked.chapters().contains(chapter))
            return {};
        *verseCount = linked.chapters().Item(chapter).NumVerses();
        return linked.chapters().Item(chapter).XRef();
    }
    // Each book's file once, however many of its chapters are linked.
    auto inFile = peeked.find(book);
    if (inFile == peeked.end()) {
        const UserFileContent file = readUserFile(linked.refPath());
        // A file that was not read is kept as an empty map, so it is not tried again for other
        // chapters of the same book.
        inFile = peeked
                     .emplace(book,
                         file.state == UserFileContent::State::Read ? pairValuesOf(file.bytes, kMostChapters)
                                                                    : PairValues())
                     .first;
    }
    const PairValues &values = inFile->second;
    const auto it = values.find(chapter);
    return it == values.end() ? QString() : it->second;
}

void add(VerseXRefMarks &marks, int verse, const VerseXRef &ref)
{
    QList<VerseXRef> &refs = marks.verses[verse];
    // Equality covers the comment and the target too, so the same reference with two different
    // comments is listed twice.
    if (!refs.contains(ref))
        refs << ref;
}

} // namespace

VerseXRefMarks marksOf(Catalogue &catalogue, XRefVerses &verses, int book, int chapter)
{
    VerseXRefMarks marks;
    marks.book = book;
    marks.chapter = chapter;
    // A place out of range, or a chapter the book lacks, returns marks that name the place but
    // hold no verses.
    if (book < 1 || book > kBookCount)
        return marks;
    clsBook &here = catalogue.book(book);
    here.ReadChapters();
    if (!here.chapters().contains(chapter))
        return marks;
    const QString abbrev = here.Abbrev();
    const int verseCount = here.chapters().Item(chapter).NumVerses();
    const QList<XRefEntry> entries = XRefModel::entriesOf(here.chapters().Item(chapter).XRef());

    // Made here, from a verse.
    QList<std::pair<int, int>> linked;
    for (const XRefEntry &entry : entries) {
        QString reference = entry.reference;
        const bool reciprocal = isReciprocal(reference);
        if (reciprocal)
            reference.chop(1);
        const XRefParsing::RowTarget target = XRefParsing::parseRow(reference);
        if (target.book < 1)
            continue;
        // Reciprocal entries are collected before they are skipped below: they tell this chapter
        // which others hold entries made about it.
        if (!linked.contains(std::pair(target.book, target.chapter)))
            linked << std::pair(target.book, target.chapter);
        if (reciprocal)
            continue;
        // The lookup uses the entry's reference and comment as stored. A result outside 1 to
        // verseCount gives no mark in this pass.
        const int from = verses.verseOf({abbrev, chapter, entry.reference, entry.comment});
        if (from >= 1 && from <= verseCount)
            add(marks, from, {entry.reference, entry.comment, target.book, target.chapter, std::max(target.verse, 1)});
    }

    // Made there, naming a verse here.
    std::map<int, PairValues> peeked;
    // The peeked values last for one call, so the next call sees the files as they are then.
    for (const auto &[otherBook, otherChapter] : std::as_const(linked)) {
        int otherVerses = 0;
        const QString value = linkedValue(catalogue, peeked, otherBook, otherChapter, &otherVerses);
        const clsBook &other = catalogue.book(otherBook);
        const bool self = otherBook == book && otherChapter == chapter;
        for (const XRefEntry &entry : XRefModel::entriesOf(value)) {
            // A reciprocal entry over there answers an entry made here, which the first pass has
            // already dealt with.
            if (isReciprocal(entry.reference) || !XRefModel::refersTo(entry.reference, abbrev, chapter))
                continue;
            const int named = XRefParsing::parseRow(entry.reference).verse;
            if (named < 1 || named > verseCount)
                continue;
            // otherVerses is 0 when the value came from a file, so the upper limit applies only to
            // books in memory. If the other chapter has 25 verses and the recorded verse is 30, it
            // becomes 0 and the chapter is listed without a verse.
            int from = verses.verseOf({other.Abbrev(), otherChapter, entry.reference, entry.comment});
            if (otherVerses > 0 && from > otherVerses)
                from = 0;
            // A chapter's entry to itself without its verse says nothing new.
            if (self && from < 1)
                continue;
            // For chapter 7 of "Is", from 14 gives "Is 7:14" and from 0 gives "Is 7", which leads
            // to verse 1 when followed.
            const QString shown = from >= 1 ? QStringLiteral("%1 %2:%3").arg(other.Abbrev()).arg(otherChapter).arg(from)
                                            : QStringLiteral("%1 %2").arg(other.Abbrev()).arg(otherChapter);
            add(marks, named, {shown, entry.comment, otherBook, otherChapter, std::max(from, 1)});
        }
    }
    return marks;
}

QString lineOf(const VerseXRef &ref)
{
    return ref.comment.isEmpty() ? ref.reference : QStringLiteral("%1 \u2013 %2").arg(ref.reference, ref.comment);
}

QString textOf(const QList<VerseXRef> &refs)
{
    QStringList lines;
    for (const VerseXRef &ref : refs)
        lines << lineOf(ref);
    return lines.join(QLatin1Char('\n'));
}

} // namespace VerseXRefs
