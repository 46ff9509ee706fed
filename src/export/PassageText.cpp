/*
 * Turns a typed reference into a range and a range into a block of verses in both texts.
 * typedRange only translates the parser's result; collectPassage does the checking against the
 * book's real chapters and verses, then resolves open ends, cites the range and reads it verse by
 * verse. Failures come back as false with a message, and the output is filled only on success.
 */
#include "export/PassageText.h"

#include "store/Book.h"
#include "store/Catalogue.h"
#include "store/TypedReference.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The breaks a layout puts at a verse's ends are the separation of verses,
// which the rows make themselves.
QString trimBreaks(QString text)
{
    // A break is two characters, so both go together; breaks between words stay.
    while (text.startsWith(kCrLf))
        text.remove(0, 2);
    while (text.endsWith(kCrLf))
        text.chop(2);
    return text.trimmed();
}

} // namespace

QString verseTextOf(const QString &line)
{
    return verseTextOf(QStringView(line)).toString();
}

// Skips the leading digits and then at most one space: "16 Sic enim" gives "Sic enim", and a line
// without a number comes back whole. The result points into the caller's text, which must outlive
// it.
QStringView verseTextOf(QStringView line)
{
    qsizetype start = 0;
    while (start < line.size() && line[start] >= QLatin1Char('0') && line[start] <= QLatin1Char('9'))
        ++start;
    if (start > 0 && start < line.size() && line[start] == QLatin1Char(' '))
        ++start;
    return line.mid(start);
}

bool collectPassage(
    Catalogue &catalogue, const VerseRange &range, const PassageStyle &style, PassageBlock *block, QString *error)
{
    if (range.book < 1 || range.book > kBookCount) {
        *error = QStringLiteral("no such book");
        return false;
    }
    clsBook &book = catalogue.book(range.book);
    book.ReadChapters();
    const int chapterCount = book.chapters().Count();
    if (chapterCount == 0) {
        *error = QStringLiteral("no text for %1").arg(book.Name());
        return false;
    }
    // Only the outer bounds are tested here. With the backwards check below they put both chapters
    // between 1 and the count, which Item() is then called with.
    if (range.firstChapter < 1 || range.lastChapter > chapterCount) {
        *error = QStringLiteral("%1 only has %2 chapters.").arg(book.Name()).arg(chapterCount);
        return false;
    }
    // A last verse of 0 means the chapter's end, so 3:16 to 3:0 does not run backwards.
    if (range.lastChapter < range.firstChapter
        || (range.lastChapter == range.firstChapter && range.lastVerse > 0 && range.lastVerse < range.firstVerse)) {
        *error = QStringLiteral("%1 runs backwards")
                     .arg(citedReference(range.book, range.firstChapter, range.firstVerse, range.lastChapter,
                         range.lastVerse, CiteAs::Abbreviation));
        return false;
    }
    const int firstCount = book.chapters().Item(range.firstChapter).NumVerses();
    const int lastCount = book.chapters().Item(range.lastChapter).NumVerses();
    if (range.firstVerse > firstCount || range.lastVerse > lastCount) {
        // When both ends are too high, the first one is reported.
        const int chapter = range.firstVerse > firstCount ? range.firstChapter : range.lastChapter;
        *error = QStringLiteral("%1 %2 only has %3 verses.")
                     .arg(book.Abbrev())
                     .arg(chapter)
                     .arg(book.chapters().Item(chapter).NumVerses());
        return false;
    }

    PassageBlock result;
    result.book = range.book;
    // Only a range open at both ends is cited without verses. Otherwise the open end gets its
    // number: in a chapter of 36 verses, 3:16 to 0 is cited as 3:16-36, and 3:0 to 5 as 3:1-5.
    const bool whole = range.firstVerse == 0 && range.lastVerse == 0;
    const int lastVerse = range.lastVerse == 0 ? lastCount : range.lastVerse;
    result.reference = whole
        ? citedReference(range.book, range.firstChapter, 0, range.lastChapter, 0, style.citeAs, style.bothPsalmNumbers)
        : citedReference(range.book, range.firstChapter, qMax(1, range.firstVerse), range.lastChapter, lastVerse,
            style.citeAs, style.bothPsalmNumbers);
    const QString chapters = range.firstChapter == range.lastChapter
        ? QString::number(range.firstChapter)
        : QStringLiteral("%1-%2").arg(range.firstChapter).arg(range.lastChapter);
    const bool oneChapter = range.firstChapter == range.lastChapter;
    result.latinTitle = citedBookName(range.book, CiteAs::Latin, oneChapter) + QLatin1Char(' ') + chapters;
    result.englishTitle = citedBookName(range.book, CiteAs::Douay, oneChapter) + QLatin1Char(' ') + chapters;

    // Changed on a copy, so the caller's style keeps its setting.
    LatinStyle latinStyle = style.latin;
    if (!style.keepLayout)
        latinStyle.Paragraphs = false;
    for (int c = range.firstChapter; c <= range.lastChapter; ++c) {
        const clsChapter &chapter = book.chapters().Item(c);
        // Verse v is line v - 1 of the chapter. value() gives an empty string past the end, so a
        // text with fewer lines yields an empty cell instead of an invalid access.
        const QStringList latin = chapter.Latin().split(kCrLf);
        const QStringList english = chapter.English().split(kCrLf);
        // Only the outer chapters are cut: 1:26-2:3 takes verse 26 to the end of chapter 1, then
        // verses 1 to 3 of chapter 2. Chapters between are taken whole.
        const int from = c == range.firstChapter ? qMax(1, range.firstVerse) : 1;
        const int to = c == range.lastChapter ? lastVerse : chapter.NumVerses();
        for (int v = from; v <= to; ++v) {
            // Each verse alone, so that its layout breaks stay inside it.
            const QString formatted = trimBreaks(FormatLatin(latin.value(v - 1), latinStyle));
            // The Latin is trimmed twice: breaks before the number would hide it from verseTextOf,
            // and taking the number off can bare a break after it.
            result.rows.append({c, v, trimBreaks(verseTextOf(formatted)), verseTextOf(english.value(v - 1))});
        }
    }
    *block = result;
    return true;
}

bool typedRange(const QString &text, VerseRange *range, QString *error)
{
    const TypedReference ref = parseTypedReference(text);
    if (!ref.ok()) {
        *error = ref.message();
        return false;
    }
    range->book = ref.book;
    range->firstChapter = ref.chapter;
    range->lastChapter = ref.lastChapter;
    // Verse 0 stands for "none typed", which collectPassage reads as the chapter's start.
    range->firstVerse = ref.verseTyped ? ref.verse : 0;
    range->lastVerse = ref.lastVerse;
    return true;
}
