/*
 * Classifies the lines of an update, reads their verse keys, checks file name parts and brings the
 * whole file to Windows-1252. decodeUpdateFile runs first on all the bytes; the other functions
 * then take single lines or parts of them and keep no state.
 */
#include "updates/UpdateLines.h"

#include "store/BookFiles.h"

#include <QStringDecoder>

#include <algorithm>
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
        // Checked after each digit, so value stays far below the qint64 limit: "3000000000" stops
        // at its tenth digit and gives 2147483647.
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
    // This must come before the test for a leading "@", which would take the closing line for a
    // section with an empty name.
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
    // Cut at the first space, so "3:16 text" gives 3 and 16, while "3: 16 text" leaves nothing
    // after the colon and gives verse 0.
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

UpdateFileText decodeUpdateFile(const QByteArray &file)
{
    UpdateFileText text;
    QByteArrayView bytes(file);
    const QByteArrayView bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        bytes = bytes.sliced(bom.size());
    // Pure ASCII has the same bytes in both encodings, so it needs no conversion and is not
    // reported as UTF-8.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        text.bytes = bytes.toByteArray();
        return text;
    }
    // Stateless makes a sequence cut off at the end of the file an error instead of holding it for
    // a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    // Not valid UTF-8, so the bytes are taken as Windows-1252 already.
    if (utf8.hasError()) {
        text.bytes = bytes.toByteArray();
        return text;
    }
    text.readAsUtf8 = true;
    int line = 1;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c == QLatin1Char('\n'))
            ++line;
        if (!fitsWindows1252(c)) {
            text.unstorableLine = line;
            // A character beyond U+FFFF takes two QChars; both are kept so the message can show it
            // whole.
            text.unstorable = decoded.mid(i, c.isHighSurrogate() ? 2 : 1);
            return text;
        }
    }
    text.bytes = encodeWindows1252(decoded);
    return text;
}
