// The note and cross-reference file reader: the first byte gives the book's
// chapter count, the rest is the note file, then after the first NUL byte the
// cross-reference file. What is read and written back reads back the same.

#include "FuzzCheck.h"
#include "store/Book.h"
#include "store/BookFiles.h"

#include <QByteArray>

#include <cstdint>

namespace {

Chapters bookOf(int chapters)
{
    Chapters out;
    for (int c = 1; c <= chapters; ++c)
        out.Add(QStringLiteral("1 verbum"), QStringLiteral("1 word"), 1);
    return out;
}

Chapters readBack(int count, const QByteArray &notes, const QByteArray &refs)
{
    Chapters chapters = bookOf(count);
    applyNoteFile(chapters, notes);
    applyRefFile(chapters, refs);
    return chapters;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int count = data[0];
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype nul = rest.indexOf('\0');
    const QByteArray notes = nul < 0 ? rest : rest.left(nul);
    const QByteArray refs = nul < 0 ? QByteArray() : rest.mid(nul + 1);

    const Chapters first = readBack(count, notes, refs);
    FUZZ_CHECK(first.Count() == count);
    const QByteArray noteBytes = noteFileBytes(first);
    const QByteArray refBytes = refFileBytes(first);
    // The written form is one pair per non-empty value, each a number line and a value line.
    FUZZ_CHECK(noteBytes.count("\r\n") == noteBytes.count('\n'));
    FUZZ_CHECK(!noteBytes.contains('\r') || noteBytes.count('\r') == noteBytes.count("\r\n"));

    const Chapters second = readBack(count, noteBytes, refBytes);
    for (int c = 1; c <= count; ++c) {
        FUZZ_CHECK(second.Item(c).XRef() == first.Item(c).XRef());
        // A note's lone CR or LF is written as a line break; otherwise it reads back unchanged.
        QString note = first.Item(c).Note();
        note.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        note.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        FUZZ_CHECK(second.Item(c).Note() == note);
    }
    FUZZ_CHECK(noteFileBytes(second) == noteBytes);
    FUZZ_CHECK(refFileBytes(second) == refBytes);
    return 0;
}
