#include "search/EngineAnswer.h"

#include "store/BookFiles.h"
#include "store/Catalogue.h"

namespace {

const QLatin1String kHitsLabel("# Number of hits: ");
const QLatin1String kWordsLabel("# Search words: ");
const QLatin1String kNameLabel("# Name: ");
const QLatin1String kErrorLabel("err:");
const QLatin1String kNoResults("err: no results");

// Walks the lines of the decoded output without copying them: each is a
// view into the text, without its line end ("\n" or "\r\n"); a last line
// end closes the last line rather than opening an empty one.
class LineViews
{
public:
    explicit LineViews(const QString &text)
        : m_text(text)
    {
    }

    bool next(QStringView *line)
    {
        if (m_at >= m_text.size())
            return false;
        qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_at);
        if (end < 0)
            end = m_text.size();
        QStringView found = QStringView(m_text).mid(m_at, end - m_at);
        if (found.endsWith(QLatin1Char('\r')))
            found.chop(1);
        m_at = end + 1;
        *line = found;
        return true;
    }

private:
    const QString &m_text;
    qsizetype m_at = 0;
};

// A name is a dozen characters: a plain scan beats the general search.
qsizetype indexOfChar(QStringView text, char16_t c)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() == c)
            return i;
    }
    return -1;
}

// Writes the number's digits at `out`; returns the end.
char16_t *putNumber(char16_t *out, int number)
{
    char16_t digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    } while (number > 0 && n < 11);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

} // namespace

EngineAnswer readEngineAnswer(const QByteArray &output)
{
    QStringList lines;
    EngineAnswer answer = readEngineAnswer(output, [&lines](QStringView line) { lines << line.toString(); });
    answer.resultLines = std::move(lines);
    return answer;
}

EngineAnswer readEngineAnswer(const QByteArray &output, const std::function<void(QStringView line)> &resultLine)
{
    EngineAnswer answer;
    bool inResults = false;
    bool closed = false;
    const QString text = decodeWindows1252(output);
    LineViews lines(text);
    QStringView line;
    while (lines.next(&line)) {
        if (inResults) {
            if (line.startsWith(QLatin1Char('.'))) {
                closed = true;
                break;
            }
            if (line.startsWith(kErrorLabel)) {
                // The engine failed part way, e.g. on a damaged property file.
                answer.errorLine = line.toString();
                break;
            }
            ++answer.resultLineCount;
            resultLine(line);
        } else if (line.startsWith(kErrorLabel)) {
            answer.errorLine = line.toString();
            if (answer.kind == EngineAnswer::Kind::Hits)
                break; // after the hit count: the list is cut
            answer.kind = line == kNoResults ? EngineAnswer::Kind::NoResults : EngineAnswer::Kind::Error;
            return answer;
        } else if (line.startsWith(kHitsLabel)) {
            answer.kind = EngineAnswer::Kind::Hits;
            answer.hitCount = leadingNumber(line.mid(kHitsLabel.size()));
        } else if (line.startsWith(kWordsLabel)) {
            answer.searchWords = line.mid(kWordsLabel.size()).toString();
        } else if (line.startsWith(kNameLabel) && !answer.hasIndexName) {
            answer.hasIndexName = true;
            answer.indexName = line.mid(kNameLabel.size()).trimmed().toString();
        } else if (answer.kind == EngineAnswer::Kind::Hits && !line.startsWith(QLatin1Char('#'))) {
            // The header is over; this is the first result (or the closing ".").
            if (line.startsWith(QLatin1Char('.'))) {
                closed = true;
                break;
            }
            inResults = true;
            ++answer.resultLineCount;
            resultLine(line);
        }
    }
    if (answer.kind == EngineAnswer::Kind::Hits && (!closed || answer.resultLineCount != answer.hitCount))
        answer.kind = EngineAnswer::Kind::Cut;
    return answer;
}

QStringView documentNameOf(QStringView line)
{
    const QLatin1String prefix("text/");
    // The search asks for the path alone, which starts the line.
    const qsizetype start = line.startsWith(prefix) ? 0 : line.indexOf(prefix);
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
    const qsizetype hyphen = indexOfChar(name, u'-');
    const int book = leadingNumber(hyphen < 0 ? name : name.left(hyphen));
    const QStringView rest = hyphen < 0 ? QStringView() : name.mid(hyphen + 1);
    const qsizetype dot = indexOfChar(rest, u'.');
    const int chapter = leadingNumber(dot < 0 ? rest : rest.left(dot));
    const int verse = dot < 0 ? 0 : leadingNumber(rest.mid(dot + 1));
    if (book < 1 || book > kBookCount)
        return {};
    // The form of verseRefText, composed in place and made a string once:
    // a search may list tens of thousands of these.
    const QLatin1String abbrev = bookAbbrevLatin1(book);
    char16_t text[48];
    char16_t *out = text;
    for (const char c : abbrev)
        *out++ = static_cast<char16_t>(static_cast<unsigned char>(c));
    *out++ = u' ';
    out = putNumber(out, chapter);
    *out++ = u':';
    out = putNumber(out, verse);
    return QString(reinterpret_cast<const QChar *>(text), out - text);
}
