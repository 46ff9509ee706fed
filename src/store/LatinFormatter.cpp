#include "store/LatinFormatter.h"

#include <algorithm>
#include <array>

namespace {

// "<word>" becomes "WORD. ", always taking the first "<" that is left: a "<"
// inside the word becomes the next heading's start. A "<" without a ">" after
// it leaves the rest of the text as it is. The text before the first "<" holds
// none, so the next search can start where the last heading began.
void applyHeadings(QString &text)
{
    qsizetype open = text.indexOf(QLatin1Char('<'));
    while (open >= 0) {
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            return;
        const QString heading = text.mid(open + 1, close - open - 1).toUpper() + QStringLiteral(". ");
        text.replace(open, close - open + 1, heading);
        open = text.indexOf(QLatin1Char('<'), open);
    }
}

constexpr qsizetype kUsualLineLength = 48;

bool isLigature(char16_t c)
{
    return c == u'\u00eb' || c == u'\u00e6' || c == u'\u00c6' || c == u'\u0153' || c == u'\u0152';
}

// The formatted text written in one pass: the marks and letters each change
// one character into none, one or a few, independently of each other. With
// lines given, the start of each verse line (after each CR LF of the text
// given) is noted, and the length as a text pane counts it (a CR LF written
// whole is one character there).
QString formatted(const QString &text, const LatinStyle &style, QList<PaneText::Line> *lines, int *length = nullptr)
{
    std::array<bool, 128> special {};
    for (const char c : {'\r', '\n', '\\', '[', ']', '/'})
        special[static_cast<unsigned char>(c)] = true;
    if (!style.IJ)
        special['j'] = special['J'] = true;
    if (!style.UV)
        special['v'] = special['U'] = true;
    const bool poetryBreaks = style.Paragraphs && style.Poetry;

    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = in + text.size();
    QString out(text.size() + 16, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qsizetype pairs = 0;
    // Plain characters write one for one; before a few are written for one,
    // room is made for them and for all that is left.
    const auto room = [&](qsizetype count) {
        const qsizetype written = o - reinterpret_cast<char16_t *>(out.data());
        if (written + (end - in) + count > out.size()) {
            out.resize(2 * (written + (end - in) + count));
            o = reinterpret_cast<char16_t *>(out.data()) + written;
        }
    };
    const auto lineBreak = [&] {
        *o++ = u'\r';
        *o++ = u'\n';
        ++pairs;
    };
    if (lines && in != end) {
        // Room for verses of a usual length, so few chapters grow the list.
        lines->reserve(text.size() / kUsualLineLength + 2);
        lines->append({0, 0});
    }
    const bool keepLigatures = style.AE;
    for (; in != end; ++in) {
        // A run of characters that stay as they are, copied at once.
        const char16_t *run = in;
        while (in != end && (*in < 128 ? !special[*in] : (keepLigatures || !isLigature(*in))))
            ++in;
        o = std::copy(run, in, o);
        if (in == end)
            break;
        const char16_t c = *in;
        room(4);
        switch (c) {
        case u'\r':
            if (in + 1 != end && in[1] == u'\n') {
                ++in;
                // Between verses: a space in running paragraphs.
                if (style.Paragraphs)
                    *o++ = u' ';
                else
                    lineBreak();
                if (lines) {
                    const qsizetype written = o - reinterpret_cast<char16_t *>(out.data());
                    lines->append({written, static_cast<int>(written - pairs)});
                }
            } else {
                *o++ = c;
            }
            break;
        case u'\n':
            if (o != reinterpret_cast<char16_t *>(out.data()) && o[-1] == u'\r')
                ++pairs;
            *o++ = c;
            break;
        case u'\\':
            if (style.Paragraphs) {
                lineBreak();
                lineBreak();
            }
            break;
        case u'[':
        case u']':
        case u'/':
            if (poetryBreaks)
                lineBreak();
            break;
        case u'j':
            *o++ = u'i';
            break;
        case u'J':
            *o++ = u'I';
            break;
        case u'v':
            *o++ = u'u';
            break;
        case u'U':
            *o++ = u'V';
            break;
        case u'\u00eb':
            *o++ = u'e';
            break;
        default: // the ligatures
            *o++ = c == u'\u00e6' || c == u'\u0153' ? (c == u'\u00e6' ? u'a' : u'o') : (c == u'\u00c6' ? u'A' : u'O');
            *o++ = u'e';
        }
    }
    const qsizetype written = o - reinterpret_cast<char16_t *>(out.data());
    out.truncate(written);
    if (length)
        *length = static_cast<int>(written - pairs);
    return out;
}

} // namespace

QString FormatLatin(QString text, bool Paragraphs, bool Poetry, bool IJ, bool UV, bool AE)
{
    return FormatLatin(text, LatinStyle {Paragraphs, Poetry, IJ, UV, AE});
}

QString FormatLatin(const QString &text, const LatinStyle &style)
{
    QString headed = text;
    applyHeadings(headed);
    return formatted(headed, style, nullptr);
}

PaneText latinPaneText(const QString &latin, const LatinStyle &style)
{
    // The headings keep every CR LF of the stored text (none is made or
    // lost by them), so each still ends a verse line.
    QString headed = latin;
    applyHeadings(headed);
    PaneText pane;
    pane.text = formatted(headed, style, &pane.lines, &pane.length);
    return pane;
}
