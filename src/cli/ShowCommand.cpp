#include "cli/Commands.h"

#include "store/Book.h"
#include "store/Catalogue.h"
#include "store/LatinFormatter.h"

#include <QRegularExpression>

namespace {

struct VerseSpan
{
    int book = -1;
    int chapter = 0;
    int first = 0; // 0: the whole chapter
    int last = 0;
};

bool parseSpan(const QString &text, VerseSpan *span, QString *error)
{
    static const QRegularExpression form(QStringLiteral("^(\\S+) ([0-9]+)(?::([0-9]+)(?:-([0-9]+))?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) {
        *error = QStringLiteral("malformed passage \"%1\": use Abbrev C, Abbrev C:V or Abbrev C:V-W").arg(text);
        return false;
    }
    span->book = ResolveBook(m.captured(1));
    if (span->book < 0) {
        *error = QStringLiteral("unknown book \"%1\"").arg(m.captured(1));
        return false;
    }
    bool ok = true;
    span->chapter = m.captured(2).toInt(&ok);
    if (!ok)
        span->chapter = 0;
    if (m.hasCaptured(3)) {
        span->first = m.captured(3).toInt(&ok);
        span->last = m.hasCaptured(4) ? m.captured(4).toInt(&ok) : span->first;
        if (!ok || span->first < 1 || span->last < span->first) {
            *error = QStringLiteral("malformed verse range in \"%1\"").arg(text);
            return false;
        }
    }
    return true;
}

// The verse text of a one-verse line, without its leading verse number.
QString withoutVerseNumber(const QString &line)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+ ?"));
    return QString(line).remove(number);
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
        else
            rest << arguments[i];
    }
    if (rest.size() != 1 || !(pane.isEmpty() || pane == QLatin1String("latin") || pane == QLatin1String("english"))) {
        context.err << "quillmere show: give one PASSAGE, and --pane latin or --pane english at most\n";
        return kExitUsage;
    }

    VerseSpan span;
    QString error;
    if (!parseSpan(rest.first(), &span, &error)) {
        context.err << "quillmere show: " << error << '\n';
        return kExitUsage;
    }

    Catalogue catalogue(context.dataDir);
    clsBook &book = catalogue.book(span.book);
    book.ReadChapters();
    const int chapterCount = book.chapters().Count();
    if (chapterCount == 0) {
        // A missing, empty or unreadable verse file leaves the book without chapters.
        context.err << "quillmere show: no text for " << book.Name() << ": " << book.latinPath() << " and "
                    << book.englishPath() << " must both hold its verses.\n";
        return kExitUsage;
    }
    if (span.chapter < 1 || span.chapter > chapterCount) {
        context.err << "quillmere show: " << book.Name() << " only has " << chapterCount << " chapters.\n";
        return kExitUsage;
    }
    const clsChapter &chapter = book.chapters().Item(span.chapter);
    if (span.last > chapter.NumVerses()) {
        context.err << "quillmere show: " << book.Abbrev() << ' ' << span.chapter << " only has " << chapter.NumVerses()
                    << " verses.\n";
        return kExitUsage;
    }

    const Options &o = context.options;
    if (pane == QLatin1String("latin")) {
        context.out << asLfText(FormatLatin(chapter.Latin(), o.latinStyle()));
        return kExitOk;
    }
    if (pane == QLatin1String("english")) {
        context.out << asLfText(chapter.English());
        return kExitOk;
    }

    const QString crlf = QStringLiteral("\r\n");
    const QStringList latin = FormatLatin(chapter.Latin(), false, o.Poetry, o.IJ, o.UV, o.AE).split(crlf);
    const QStringList english = chapter.English().split(crlf);
    const int first = span.first == 0 ? 1 : span.first;
    const int last = span.first == 0 ? chapter.NumVerses() : span.last;
    for (int v = first; v <= last; ++v) {
        context.out << book.Abbrev() << ' ' << span.chapter << ':' << v << '\t'
                    << withoutVerseNumber(latin.value(v - 1)) << '\t' << withoutVerseNumber(english.value(v - 1))
                    << '\n';
    }
    return kExitOk;
}
