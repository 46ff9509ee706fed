// FormatLatin on any text: the first byte holds the five options, the rest
// is Windows-1252 text. It must end, and leave none of what it rewrites.

#include "FuzzCheck.h"
#include "store/BookFiles.h"
#include "store/LatinFormatter.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool Paragraphs = data[0] & 1;
    const bool Poetry = data[0] & 2;
    const bool IJ = data[0] & 4;
    const bool UV = data[0] & 8;
    const bool AE = data[0] & 16;
    const QString text = decodeWindows1252(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));

    const QString out = FormatLatin(text, Paragraphs, Poetry, IJ, UV, AE);
    // Every heading that has its ">" is taken.
    const qsizetype open = out.indexOf(QLatin1Char('<'));
    FUZZ_CHECK(open < 0 || out.indexOf(QLatin1Char('>'), open) < 0);
    // Marks and letters go whatever the headings did, as those come first.
    for (QChar mark : {QLatin1Char('\\'), QLatin1Char('['), QLatin1Char(']'), QLatin1Char('/')})
        FUZZ_CHECK(!out.contains(mark));
    if (!IJ)
        FUZZ_CHECK(!out.contains(QLatin1Char('j')) && !out.contains(QLatin1Char('J')));
    if (!UV)
        FUZZ_CHECK(!out.contains(QLatin1Char('v')) && !out.contains(QLatin1Char('U')));
    if (!AE) {
        for (char16_t letter : {u'\u00eb', u'\u00e6', u'\u00c6', u'\u0153', u'\u0152'})
            FUZZ_CHECK(!out.contains(QChar(letter)));
    }
    // In paragraph layout the only line breaks are the ones the marks make
    // (for a text whose CR and LF all come in pairs, so none can join up).
    const qsizetype pairs = text.count(QStringLiteral("\r\n"));
    if (Paragraphs && !text.contains(QLatin1Char('<')) && text.count(QLatin1Char('\r')) == pairs
        && text.count(QLatin1Char('\n')) == pairs) {
        const qsizetype poetry
            = text.count(QLatin1Char('[')) + text.count(QLatin1Char(']')) + text.count(QLatin1Char('/'));
        FUZZ_CHECK(out.count(QStringLiteral("\r\n")) == 2 * text.count(QLatin1Char('\\')) + (Poetry ? poetry : 0));
    }
    return 0;
}
