/*
 * Prints typed passages as verse lines with both languages side by side, or as whole chapters in
 * one language, or hands them to the exports. Each passage is first resolved against the texts,
 * giving a VerseSpan with real verse numbers for printing and a VerseRange for the exports. No
 * text is printed until all passages are resolved, so a mistake in the last one leaves the output
 * empty. The printed text is gathered in one string, escaped if it goes to a terminal, and written
 * in one piece.
 */
#include "cli/Commands.h"

#include "cli/ExportCommands.h"
#include "cli/TerminalText.h"
#include "export/PassageText.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "store/LatinFormatter.h"
#include "store/TypedReference.h"

#include <QIODevice>
#include <QTextStream>

#include <algorithm>
#include <charconv>

namespace {

// Verses of one book, from first to last, in the Vulgate's numbering.
struct VerseSpan
{
    // -1 means no book yet. Chapters and verses count from 1, and both ends belong to the span.
    int book = -1;
    int firstChapter = 0;
    int firstVerse = 0;
    int lastChapter = 0;
    int lastVerse = 0;
};

// Strict: equal places are not before each other, so a span of a single verse does not count as
// running backwards.
bool before(int chapterA, int verseA, int chapterB, int verseB)
{
    return chapterA < chapterB || (chapterA == chapterB && verseA < verseB);
}

// One typed passage as verses of its book: a book alone is all of it, a
// chapter all its verses. The texts must hold it, in order.
bool resolveSpan(Catalogue &catalogue, const TypedReference &ref, VerseSpan *span, QString *error)
{
    clsBook &book = catalogue.book(ref.book);
    // The chapters must be read before they are counted. The command later takes the same books
    // from the same catalogue without reading them again, so it relies on this call.
    book.ReadChapters();
    const int chapterCount = book.chapters().Count();
    if (chapterCount == 0) {
        // A missing, empty or unreadable verse file leaves the book without chapters.
        *error = QStringLiteral("no text for %1: %2 and %3 must both hold its verses")
                     .arg(book.Name(), book.latinPath(), book.englishPath());
        if (!book.textError().isEmpty())
            *error += QStringLiteral(" (%1)").arg(book.textError());
        *error += QLatin1Char('.');
        return false;
    }
    const QString typed = ref.text.simplified();
    span->book = ref.book;
    if (!ref.chapterTyped) {
        *span = {ref.book, 1, 1, chapterCount, book.chapters().Item(chapterCount).NumVerses()};
        return true;
    }
    // Both ends are checked before either is used as an index into the chapters.
    for (int chapter : {ref.chapter, ref.lastChapter}) {
        if (chapter < 1 || chapter > chapterCount) {
            *error = QStringLiteral("%1 only has %2 chapters.").arg(book.Name()).arg(chapterCount);
            return false;
        }
    }
    const int lastChapterVerses = book.chapters().Item(ref.lastChapter).NumVerses();
    span->firstChapter = ref.chapter;
    span->firstVerse = ref.verse;
    span->lastChapter = ref.lastChapter;
    // A last verse of 0 stands for the end of the chapter.
    span->lastVerse = ref.lastVerse == 0 ? lastChapterVerses : ref.lastVerse;
    if (span->firstVerse < 1) {
        *error = QStringLiteral("malformed verse range in \"%1\"").arg(typed);
        return false;
    }
    // A range typed as 5:10-2 ends at 5:2, which lies before 5:10, and is refused.
    if (before(span->lastChapter, span->lastVerse, span->firstChapter, span->firstVerse)) {
        *error = QStringLiteral("\"%1\" runs backwards: give its first verse first").arg(typed);
        return false;
    }
    const int firstChapterVerses = book.chapters().Item(span->firstChapter).NumVerses();
    // Returns true after filling in *error. The && below stops at the first end that is too far,
    // so its message is not overwritten by the second.
    const auto tooFar = [&](int chapter, int verse, int verses) {
        if (verse <= verses)
            return false;
        *error = QStringLiteral("%1 %2 only has %3 verses.").arg(book.Abbrev()).arg(chapter).arg(verses);
        return true;
    };
    return !tooFar(span->firstChapter, span->firstVerse, firstChapterVerses)
        && !tooFar(span->lastChapter, span->lastVerse, lastChapterVerses);
}

// The line of the text, without its line end; empty past the last.
QStringView lineOf(const PaneText &text, int line)
{
    // The two languages may differ in their number of lines; the missing one gives an empty column
    // instead of a read past the list.
    if (line >= text.lines.size())
        return {};
    const qsizetype start = text.lines[line].index;
    qsizetype end = line + 1 < text.lines.size() ? text.lines[line + 1].index - 1 : text.text.size();
    if (line + 1 < text.lines.size() && end > start && text.text[end - 1] == QLatin1Char('\r'))
        --end;
    return QStringView(text.text).mid(start, end - start);
}

// Written as UTF-8 at once where the stream writes UTF-8 to a device: its
// own encoder converts through its buffer, a block at a time.
void writeOut(QTextStream &out, const QString &text)
{
    QIODevice *device = out.device();
    // Any other encoding, a byte order mark or a stream without a device is left to the stream
    // itself.
    if (!device || out.encoding() != QStringConverter::Utf8 || out.generateByteOrderMark()) {
        out << text;
        return;
    }
    // What the stream still holds in its buffer must reach the device before the bytes written
    // past it.
    out.flush();
    device->write(text.toUtf8());
}

QString asLfText(QString text)
{
    // One line feed is added after the text even if it already ends with one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text + QLatin1Char('\n');
}

} // namespace

int runShowCommand(CliContext &context, const QStringList &arguments)
{
    QString pane;
    QString format;
    QString pdf;
    QStringList rest;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        if (optionsEnded)
            rest << arguments[i];
        else if (arguments[i] == QLatin1String("--"))
            optionsEnded = true;
        else if (arguments[i] == QLatin1String("--pane") && i + 1 < arguments.size())
            pane = arguments[++i];
        else if (arguments[i].startsWith(QLatin1String("--pane=")))
            pane = arguments[i].mid(7);
        else if (arguments[i] == QLatin1String("--format") && i + 1 < arguments.size())
            format = arguments[++i];
        else if (arguments[i].startsWith(QLatin1String("--format=")))
            format = arguments[i].mid(9);
        else if (arguments[i] == QLatin1String("--pdf") && i + 1 < arguments.size())
            pdf = arguments[++i];
        else if (arguments[i].startsWith(QLatin1String("--pdf=")))
            pdf = arguments[i].mid(6);
        else
            rest << arguments[i];
    }
    // An empty "--pane=" counts as not given. An option that lacks its value has gone to rest and
    // is counted there as a passage.
    if (rest.size() != 1 || !(pane.isEmpty() || pane == QLatin1String("latin") || pane == QLatin1String("english"))) {
        context.err << "quillmere show: give one PASSAGE, and --pane latin or --pane english at most\n";
        return kExitFailure;
    }
    if (int(!pane.isEmpty()) + int(!format.isEmpty()) + int(!pdf.isEmpty()) > 1) {
        context.err << "quillmere show: give one of --pane, --format and --pdf\n";
        return kExitFailure;
    }

    const QList<TypedReference> parts = parseTypedPassages(rest.first(), context.options.psalmNumbering());
    Catalogue catalogue(context.dataDir);
    QList<VerseSpan> spans;
    Passage passage; // as copies and exports cite it: whole chapters as chapters
    for (const TypedReference &ref : parts) {
        VerseSpan span;
        // Holds the parser's own message for a reference that is not ok; otherwise resolveSpan
        // replaces it when it fails.
        QString error = ref.message();
        if (!ref.ok() || !resolveSpan(catalogue, ref, &span, &error)) {
            context.err << "quillmere show: " << error << '\n';
            return kExitFailure;
        }
        spans << span;
        // Verse 0 at both ends marks whole chapters for the exports, while the span keeps the true
        // numbers for the loops below.
        passage << (ref.verseTyped
                ? VerseRange {span.book, span.firstChapter, span.firstVerse, span.lastChapter, span.lastVerse}
                : VerseRange {span.book, span.firstChapter, 0, span.lastChapter, 0});
    }

    if (!format.isEmpty() || !pdf.isEmpty()) {
        return pdf.isEmpty() ? runFormattedShow(context, passage, format) : runPdfShow(context, passage, pdf);
    }

    // A pipe or a file gets the text byte for byte; a terminal gets its
    // control characters as visible escapes.
    const bool terminal = standardOutputIsTerminal();
    const auto shown = [terminal](const QString &text) { return terminal ? escapeControlCharacters(text) : text; };

    const Options &o = context.options;
    QString all;
    // An estimate for reserve(), with 32 characters a verse for references and separators. If it
    // falls short the string just grows.
    qsizetype room = 0;
    for (const VerseSpan &span : spans) {
        clsBook &book = catalogue.book(span.book);
        for (int c = span.firstChapter; c <= span.lastChapter; ++c) {
            const clsChapter &chapter = book.chapters().Item(c);
            room += chapter.Latin().size() + chapter.English().size() + chapter.NumVerses() * 32;
        }
    }
    all.reserve(room);
    for (const VerseSpan &span : spans) {
        clsBook &book = catalogue.book(span.book);
        for (int c = span.firstChapter; c <= span.lastChapter; ++c) {
            const clsChapter &chapter = book.chapters().Item(c);
            // A pane shows whole chapters.
            if (pane == QLatin1String("latin")) {
                // The verses of the span play no part here: a single verse typed with --pane gives
                // its whole chapter.
                all += asLfText(FormatLatin(chapter.Latin(), o.latinStyle()));
                continue;
            }
            if (pane == QLatin1String("english")) {
                all += asLfText(chapter.English());
                continue;
            }
            // The verse lines as the formatting found them.
            const PaneText latin = latinPaneText(chapter.Latin(), LatinStyle {false, o.Poetry, o.IJ, o.UV, o.AE});
            const PaneText english = englishPaneText(chapter.English());
            // The typed verses limit just the outer chapters: 5:3-7:2 gives chapter 5 from verse
            // 3, chapter 6 whole and chapter 7 up to verse 2.
            const int first = c == span.firstChapter ? span.firstVerse : 1;
            const int last = c == span.lastChapter ? span.lastVerse : chapter.NumVerses();
            // The chapter's lines written at once, into room enough for them.
            const int count = last - first + 1;
            const qsizetype at = all.size();
            // Room for the worst case, since put() does not check bounds. Beside the abbreviation
            // a line needs a space, a colon, two tabs and a line feed, which is 5, and two numbers
            // of at most 10 digits: 25, within the 26. The verse texts are covered by both full
            // texts, as each line is used once at most; this holds while verseTextOf returns no
            // more than its line.
            all.resize(at + latin.text.size() + english.text.size() + count * (book.Abbrev().size() + 26));
            // Points into the string's own buffer, so nothing may resize or append to it until the
            // truncate below.
            QChar *out = all.data() + at;
            const auto put = [&out](QStringView text) { out = std::copy(text.begin(), text.end(), out); };
            const auto putNumber = [&out](int number) {
                char digits[16];
                const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
                for (const char *d = digits; d != end; ++d)
                    *out++ = QLatin1Char(*d);
            };
            for (int v = first; v <= last; ++v) {
                put(book.Abbrev());
                *out++ = QLatin1Char(' ');
                putNumber(c);
                *out++ = QLatin1Char(':');
                putNumber(v);
                *out++ = QLatin1Char('\t');
                put(verseTextOf(lineOf(latin, v - 1)));
                *out++ = QLatin1Char('\t');
                put(verseTextOf(lineOf(english, v - 1)));
                *out++ = QLatin1Char('\n');
            }
            // Cuts off the spare room, whose characters were never written.
            all.truncate(out - all.constData());
        }
    }
    writeOut(context.out, shown(all));
    return kExitOk;
}
