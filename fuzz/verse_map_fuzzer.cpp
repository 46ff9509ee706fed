// Where the verses of a pane's text begin: any text gives verse numbers that
// rise with their positions, each at a number that stands alone, and the
// lookups agree with one another.

#include "FuzzCheck.h"
#include "reader/VerseMap.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const VerseMap map(text);
    int lastPosition = -1;
    int verses = 0;
    for (int verse = 1; verse <= 300; ++verse) {
        const int start = map.startOf(verse);
        if (start < 0) {
            FUZZ_CHECK(map.endOf(verse) == -1);
            continue;
        }
        ++verses;
        FUZZ_CHECK(start > lastPosition && start < text.size());
        FUZZ_CHECK(text[start].isDigit());
        FUZZ_CHECK(start == 0 || text[start - 1].isSpace());
        FUZZ_CHECK(map.verseAt(start) == verse);
        FUZZ_CHECK(map.firstVerseIn(start, start + 1) == verse);
        FUZZ_CHECK(map.endOf(verse) > start && map.endOf(verse) <= text.size());
        lastPosition = start;
    }
    FUZZ_CHECK(map.isEmpty() == (map.verseAt(0) == 0));
    FUZZ_CHECK(verses == 0 || !map.isEmpty());
    return 0;
}
