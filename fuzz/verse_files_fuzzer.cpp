// The verse-file reader from raw bytes: the Latin file, then after the first
// NUL byte the English file (without a NUL both are the same bytes).

#include "FuzzCheck.h"
#include "store/Book.h"
#include "store/BookFiles.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const QByteArray latin = nul < 0 ? input : input.left(nul);
    const QByteArray english = nul < 0 ? input : input.mid(nul + 1);

    const Chapters chapters = parseVerseFiles(latin, english);
    const QString crlf = QStringLiteral("\r\n");
    qsizetype lines = 0;
    for (int c = 1; c <= chapters.Count(); ++c) {
        const clsChapter &chapter = chapters.Item(c);
        // Only chapter 1 can be empty (a text that starts further on).
        FUZZ_CHECK(chapter.NumVerses() >= (c == 1 ? 0 : 1));
        if (chapter.NumVerses() > 0) {
            FUZZ_CHECK(chapter.Latin().count(crlf) == chapter.NumVerses() - 1);
            FUZZ_CHECK(chapter.English().count(crlf) == chapter.NumVerses() - 1);
        } else {
            FUZZ_CHECK(chapter.Latin().isEmpty() && chapter.English().isEmpty());
        }
        FUZZ_CHECK(chapter.Note().isEmpty() && chapter.XRef().isEmpty());
        lines += chapter.NumVerses();
    }
    // One line of each file per verse, until the shorter file ends.
    const auto lineCount = [](const QByteArray &bytes) {
        return bytes.isEmpty() ? 0 : bytes.count('\n') + (bytes.endsWith('\n') ? 0 : 1);
    };
    FUZZ_CHECK(lines == std::min(lineCount(latin), lineCount(english)));
    return 0;
}
