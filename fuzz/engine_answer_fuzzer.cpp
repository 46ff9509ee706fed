// The reader of the engine's answer and of its result lines: any bytes give
// one of its kinds, a listing only when it is whole, and a result item only
// for a verse document. A whole listing written back reads the same, and
// the index's name comes only from its header line.

#include "FuzzCheck.h"
#include "search/EngineAnswer.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/PassageRef.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray output(reinterpret_cast<const char *>(data), qsizetype(size));
    const EngineAnswer answer = readEngineAnswer(output);

    switch (answer.kind) {
    case EngineAnswer::Kind::Hits:
        FUZZ_CHECK(answer.resultLines.size() == answer.hitCount);
        FUZZ_CHECK(answer.errorLine.isEmpty());
        break;
    case EngineAnswer::Kind::NoResults:
    case EngineAnswer::Kind::Error:
        FUZZ_CHECK(answer.errorLine.startsWith(QLatin1String("err:")));
        FUZZ_CHECK(answer.resultLines.isEmpty());
        break;
    case EngineAnswer::Kind::Cut:
    case EngineAnswer::Kind::Unreadable:
        break;
    }

    // The index is named only by a header line that says so.
    FUZZ_CHECK(answer.hasIndexName || answer.indexName.isEmpty());
    if (answer.hasIndexName) {
        FUZZ_CHECK(output.contains("# Name: "));
        FUZZ_CHECK(answer.indexName == answer.indexName.trimmed());
    }

    for (const QString &line : answer.resultLines) {
        FUZZ_CHECK(!line.startsWith(QLatin1Char('.')) && !line.startsWith(QLatin1String("err:")));
        const QString item = resultItem(line);
        if (item.isEmpty())
            continue;
        // A reference of the catalogue, for the book the document names.
        const PassageRef ref = parsePassage(item);
        FUZZ_CHECK(ref.book >= 1 && ref.book <= kBookCount);
        FUZZ_CHECK(item.startsWith(bookAbbrev(ref.book) + QLatin1Char(' ')));
        // Numbers in plain decimal: the item reads back as itself.
        FUZZ_CHECK(verseRefText(ref.book, ref.chapter, ref.verse) == item);
        FUZZ_CHECK(!documentNameOf(line).isEmpty());
    }

    if (answer.kind == EngineAnswer::Kind::Hits) {
        // A line ending in CR loses it to the line end, and a first line
        // beginning with "#" reads as a header line: neither is written back as it was.
        bool writable = true;
        QByteArray again = "# Number of hits: " + QByteArray::number(answer.hitCount) + '\n';
        for (const QString &line : answer.resultLines) {
            writable = writable && !line.endsWith(QLatin1Char('\r')) && !line.startsWith(QLatin1Char('#'));
            again += encodeWindows1252(line) + '\n';
        }
        again += ".\n";
        if (writable) {
            const EngineAnswer reread = readEngineAnswer(again);
            FUZZ_CHECK(reread.kind == EngineAnswer::Kind::Hits);
            FUZZ_CHECK(reread.resultLines == answer.resultLines);
        }
    }
    return 0;
}
