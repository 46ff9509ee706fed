#include "updates/UpdateLines.h"

#include <limits>

namespace {

// The value of the leading decimal digits after leading spaces, as the book
// files' numbers are read; saturates instead of overflowing.
int leadingNumber(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

} // namespace

UpdateLineKind classifyUpdateLine(QByteArrayView line)
{
    if (line.startsWith('#'))
        return UpdateLineKind::Comment;
    if (line.startsWith('*'))
        return UpdateLineKind::Extension;
    if (line == QByteArrayView("@"))
        return UpdateLineKind::End;
    if (line.startsWith('@'))
        return UpdateLineKind::Section;
    return UpdateLineKind::Data;
}

std::optional<VerseKey> verseKeyOf(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    QByteArrayView afterColon = line.sliced(colon + 1);
    const qsizetype space = afterColon.indexOf(' ');
    if (space >= 0)
        afterColon = afterColon.first(space);
    return VerseKey {leadingNumber(line.first(colon)), leadingNumber(afterColon)};
}

bool isDeletionLine(QByteArrayView line)
{
    const qsizetype space = line.indexOf(' ');
    return space >= 0 && line.sliced(space) == QByteArrayView(" X");
}

bool isPlainNamePart(QByteArrayView part)
{
    return !part.isEmpty() && !part.startsWith('.') && !part.contains('/') && !part.contains('\\')
        && !part.contains('\0') && part.indexOf(QByteArrayView("..")) < 0;
}
