/*
 * Finds the characters of a typed text that would be lost or misread in storage. Both public
 * functions share one check and differ only in whether CR and LF are accepted; an empty list means
 * the text can be stored.
 */
#include "xref/StorableText.h"

#include "store/BookFiles.h"

namespace StorableText {
namespace {

QStringList unstorable(const QString &text, bool lineBreaksAllowed)
{
    QStringList refused;
    // Most texts hold nothing of the kind: one round trip tells.
    if (!text.contains(kSeparator) && decodeWindows1252(encodeWindows1252(text)) == text
        && (lineBreaksAllowed || (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))))
        return refused;
    for (const QChar c : text) {
        const bool lineBreak = c == QLatin1Char('\r') || c == QLatin1Char('\n');
        // The flag alone decides about line breaks, so "a\r\nb" in a field reports CR and LF as
        // two entries.
        const bool kept = lineBreak ? lineBreaksAllowed : c != kSeparator && fitsWindows1252(c);
        if (!kept && !refused.contains(QString(c)))
            refused << QString(c);
    }
    return refused;
}

} // namespace

QStringList unstorableInNote(const QString &text)
{
    return unstorable(text, true);
}

QStringList unstorableInField(const QString &text)
{
    return unstorable(text, false);
}

} // namespace StorableText
