#include "cli/Commands.h"

#include "cli/ExportCommands.h"
#include "cli/TerminalText.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "store/LatinFormatter.h"
#include "store/TypedReference.h"

namespace {

struct VerseSpan
{
    int book = -1;
    int chapter = 0;
    int first = 0; // 0: the whole chapter
    int last = 0;
};

// Any form the reading window's passage jump takes ("jo 3:16", "John 3:16",
// "Ioannes 3,16", "Jo 3:16-18"), within one chapter.
bool parseSpan(const QString &text, VerseSpan *span, QString *error)
{
    const TypedReference ref = parseTypedReference(text);
    if (!ref.ok()) {
        *error = ref.message();
        return false;
    }
    if (ref.lastChapter != ref.chapter) {
        *error = QStringLiteral("\"%1\" runs across chapters: give verses of one chapter").arg(text);
        return false;
    }
    span->book = ref.book;
    span->chapter = ref.chapter;
    if (ref.verseTyped || ref.lastVerse > 0) {
        span->first = ref.verseTyped ? ref.verse : 1;
        span->last = ref.lastVerse;
        if (span->first < 1 || span->last < span->first) {
            *error = QStringLiteral("malformed verse range in \"%1\"").arg(text);
            return false;
        }
    }
    return true;
}

// The verse text of a one-verse line, without its leading verse number.
QString withoutVerseNumber(const QString &line)
{
    qsizetype start = 0;
    while (start < line.size() && line[start] >= QLatin1Char('0') && line[start] <= QLatin1Char('9'))
        ++start;
    if (start > 0 && start < line.size() && line[start] == QLatin1Char(' '))
        ++start;
    return line.mid(start);
}

QString asLfText(QString text)
{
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
    if (rest.size() != 1 || !(pane.isEmpty() || pane == QLatin1String("latin") || pane == QLatin1String("english"))) {
        context.err << "quillmere show: give one PASSAGE, and --pane latin or --pane english at most\n";
        return kExitFailure;
    }
    if (int(!pane.isEmpty()) + int(!format.isEmpty()) + int(!pdf.isEmpty()) > 1) {
        context.err << "quillmere show: give one of --pane, --format and --pdf\n";
        return kExitFailure;
    }

    VerseSpan span;
    QString error;
    if (!parseSpan(rest.first(), &span, &error)) {
        context.err << "quillmere show: " << error << '\n';
        return kExitFailure;
    }

    Catalogue catalogue(context.dataDir);
    clsBook &book = catalogue.book(span.book);
    book.ReadChapters();
    const int chapterCount = book.chapters().Count();
    if (chapterCount == 0) {
        // A missing, empty or unreadable verse file leaves the book without chapters.
        context.err << "quillmere show: no text for " << book.Name() << ": " << book.latinPath() << " and "
                    << book.englishPath() << " must both hold its verses";
        if (!book.textError().isEmpty())
            context.err << " (" << book.textError() << ')';
        context.err << ".\n";
        return kExitFailure;
    }
    if (span.chapter < 1 || span.chapter > chapterCount) {
        context.err << "quillmere show: " << book.Name() << " only has " << chapterCount << " chapters.\n";
        return kExitFailure;
    }
    const clsChapter &chapter = book.chapters().Item(span.chapter);
    if (span.last > chapter.NumVerses()) {
        context.err << "quillmere show: " << book.Abbrev() << ' ' << span.chapter << " only has " << chapter.NumVerses()
                    << " verses.\n";
        return kExitFailure;
    }

    if (!format.isEmpty() || !pdf.isEmpty()) {
        const Passage passage {{span.book, span.chapter, span.first, span.chapter, span.last}};
        return pdf.isEmpty() ? runFormattedShow(context, passage, format) : runPdfShow(context, passage, pdf);
    }

    // A pipe or a file gets the text byte for byte; a terminal gets its
    // control characters as visible escapes.
    const bool terminal = standardOutputIsTerminal();
    const auto shown = [terminal](const QString &text) { return terminal ? escapeControlCharacters(text) : text; };

    const Options &o = context.options;
    if (pane == QLatin1String("latin")) {
        context.out << shown(asLfText(FormatLatin(chapter.Latin(), o.latinStyle())));
        return kExitOk;
    }
    if (pane == QLatin1String("english")) {
        context.out << shown(asLfText(chapter.English()));
        return kExitOk;
    }

    const QString crlf = QStringLiteral("\r\n");
    const QStringList latin = FormatLatin(chapter.Latin(), false, o.Poetry, o.IJ, o.UV, o.AE).split(crlf);
    const QStringList english = chapter.English().split(crlf);
    const int first = span.first == 0 ? 1 : span.first;
    const int last = span.first == 0 ? chapter.NumVerses() : span.last;
    for (int v = first; v <= last; ++v) {
        context.out << book.Abbrev() << ' ' << span.chapter << ':' << v << '\t'
                    << shown(withoutVerseNumber(latin.value(v - 1))) << '\t'
                    << shown(withoutVerseNumber(english.value(v - 1))) << '\n';
    }
    return kExitOk;
}
