// Passage references as typed or stored: parsing never fails, keeps its
// ranges, and reads back what verseRefText writes.

#include "FuzzCheck.h"
#include "store/Catalogue.h"
#include "store/PassageRef.h"

#include <QString>

#include <cstdint>

// Reads the input as UTF-8 text and passes it to parsePassageList, splitPassageList and
// parsePassage in turn. Each result is checked against the text itself or against verseRefText and
// ResolveBook.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const QList<PassageRef> refs = parsePassageList(text);
    // Empty pieces count too: two semicolons with nothing between them still make three
    // references.
    FUZZ_CHECK(refs.size() == text.count(QLatin1Char(';')) + 1);
    for (const PassageRef &ref : refs) {
        FUZZ_CHECK(ref.book == -1 || (ref.book >= 1 && ref.book <= kBookCount));
        FUZZ_CHECK(ref.chapter >= 0 && ref.verse >= 0);
        if (ref.book > 0)
            FUZZ_CHECK(parsePassage(verseRefText(ref.book, ref.chapter, ref.verse)) == ref);
    }
    for (const QString &piece : splitPassageList(text)) {
        FUZZ_CHECK(!piece.startsWith(QLatin1Char(' ')) && !piece.endsWith(QLatin1Char(' ')));
        FUZZ_CHECK(!piece.contains(QLatin1Char(';')));
    }

    const PassageRef one = parsePassage(text);
    FUZZ_CHECK(one.chapter >= 0 && one.verse >= 0);
    // The book is what stands before the first hyphen and then before the first space: "Gn 1-2"
    // gives "Gn 1", then "Gn".
    FUZZ_CHECK(one.book == ResolveBook(text.section(QLatin1Char('-'), 0, 0).section(QLatin1Char(' '), 0, 0)));
    return 0;
}
