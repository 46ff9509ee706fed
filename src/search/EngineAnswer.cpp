#include "search/EngineAnswer.h"

#include "store/BookFiles.h"
#include "store/Catalogue.h"

namespace {

const QLatin1String kHitsLabel("# Number of hits: ");
const QLatin1String kWordsLabel("# Search words: ");
const QLatin1String kNameLabel("# Name: ");
const QLatin1String kErrorLabel("err:");
const QLatin1String kNoResults("err: no results");

QStringList linesOf(const QByteArray &output)
{
    QStringList lines = decodeWindows1252(output).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void appendNumber(QString &text, int number)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0 && n < 11);
    while (n > 0)
        text += QLatin1Char(digits[--n]);
}

} // namespace

EngineAnswer readEngineAnswer(const QByteArray &output)
{
    EngineAnswer answer;
    bool inResults = false;
    bool closed = false;
    for (const QString &line : linesOf(output)) {
        if (inResults) {
            if (line.startsWith(QLatin1Char('.'))) {
                closed = true;
                break;
            }
            if (line.startsWith(kErrorLabel)) {
                // The engine failed part way, e.g. on a damaged property file.
                answer.errorLine = line;
                break;
            }
            answer.resultLines << line;
        } else if (line.startsWith(kErrorLabel)) {
            answer.errorLine = line;
            if (answer.kind == EngineAnswer::Kind::Hits)
                break; // after the hit count: the list is cut
            answer.kind = line == kNoResults ? EngineAnswer::Kind::NoResults : EngineAnswer::Kind::Error;
            return answer;
        } else if (line.startsWith(kHitsLabel)) {
            answer.kind = EngineAnswer::Kind::Hits;
            answer.hitCount = leadingNumber(QStringView(line).mid(kHitsLabel.size()));
        } else if (line.startsWith(kWordsLabel)) {
            answer.searchWords = line.mid(kWordsLabel.size());
        } else if (line.startsWith(kNameLabel) && !answer.hasIndexName) {
            answer.hasIndexName = true;
            answer.indexName = line.mid(kNameLabel.size()).trimmed();
        } else if (answer.kind == EngineAnswer::Kind::Hits && !line.startsWith(QLatin1Char('#'))) {
            // The header is over; this is the first result (or the closing ".").
            if (line.startsWith(QLatin1Char('.'))) {
                closed = true;
                break;
            }
            inResults = true;
            answer.resultLines << line;
        }
    }
    if (answer.kind == EngineAnswer::Kind::Hits && (!closed || answer.resultLines.size() != answer.hitCount))
        answer.kind = EngineAnswer::Kind::Cut;
    return answer;
}

QStringView documentNameOf(const QString &line)
{
    const QLatin1String prefix("text/");
    const qsizetype start = line.indexOf(prefix);
    if (start < 0)
        return {};
    const qsizetype nameStart = start + prefix.size();
    const qsizetype space = line.indexOf(QLatin1Char(' '), nameStart);
    return QStringView(line).mid(nameStart, space < 0 ? -1 : space - nameStart);
}

QString resultItem(const QString &line)
{
    return resultItemOf(documentNameOf(line));
}

QString resultItemOf(QStringView name)
{
    if (name.isEmpty())
        return {};
    const qsizetype hyphen = name.indexOf(QLatin1Char('-'));
    const int book = leadingNumber(hyphen < 0 ? name : name.left(hyphen));
    const QStringView rest = hyphen < 0 ? QStringView() : name.mid(hyphen + 1);
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    const int chapter = leadingNumber(dot < 0 ? rest : rest.left(dot));
    const int verse = dot < 0 ? 0 : leadingNumber(rest.mid(dot + 1));
    if (book < 1 || book > kBookCount)
        return {};
    // The form of verseRefText, built in one string without argument passes:
    // a search may list a few thousand of these.
    const QLatin1String abbrev = bookAbbrevLatin1(book);
    QString item;
    item.reserve(abbrev.size() + 9);
    item += abbrev;
    item += QLatin1Char(' ');
    appendNumber(item, chapter);
    item += QLatin1Char(':');
    appendNumber(item, verse);
    return item;
}
