#include "store/LatinFormatter.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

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

} // namespace

QString FormatLatin(QString text, bool Paragraphs, bool Poetry, bool IJ, bool UV, bool AE)
{
    applyHeadings(text);
    if (Paragraphs)
        text.replace(kCrLf, QStringLiteral(" "));
    text.replace(QLatin1Char('\\'), Paragraphs ? kCrLf + kCrLf : QString());
    const QString lineBreak = Poetry && Paragraphs ? kCrLf : QString();
    text.replace(QLatin1Char('['), lineBreak);
    text.replace(QLatin1Char(']'), lineBreak);
    text.replace(QLatin1Char('/'), lineBreak);
    if (!IJ) {
        text.replace(QLatin1Char('j'), QLatin1Char('i'));
        text.replace(QLatin1Char('J'), QLatin1Char('I'));
    }
    if (!UV) {
        text.replace(QLatin1Char('v'), QLatin1Char('u'));
        text.replace(QLatin1Char('U'), QLatin1Char('V'));
    }
    if (AE)
        return text;
    text.replace(u'\u00eb', QLatin1Char('e'));
    text.replace(u'\u00e6', QStringLiteral("ae"));
    text.replace(u'\u00c6', QStringLiteral("Ae"));
    text.replace(u'\u0153', QStringLiteral("oe"));
    text.replace(u'\u0152', QStringLiteral("Oe"));
    return text;
}

QString FormatLatin(const QString &text, const LatinStyle &style)
{
    return FormatLatin(text, style.Paragraphs, style.Poetry, style.IJ, style.UV, style.AE);
}
