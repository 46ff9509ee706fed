// The note and cross-reference file reader: the first byte gives the book's
// chapter count, the rest is the note file, then after the first NUL byte the
// cross-reference file.
//
// Checked for every input:
// - what is read and written back reads back the same, and is written the
//   same the second time;
// - the reader says it took a file whole exactly when the file is a sequence
//   of number-line/value-line pairs (LF ends a line, a CR before it is
//   dropped) whose chapters are all in the book and each given once;
// - a file taken whole keeps its bytes: the written file is, in chapter
//   order, " N " CR LF and then each non-empty value line's bytes exactly as
//   they were, CR LF. In a note the one change is a CR inside a value line,
//   which is a line break and comes back as the separator byte 0xFE. So a
//   file already in the written form comes back byte for byte.

#include "FuzzCheck.h"
#include "store/Book.h"
#include "store/BookFiles.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <map>

namespace {

Chapters bookOf(int chapters)
{
    Chapters out;
    for (int c = 1; c <= chapters; ++c)
        out.Add(QStringLiteral("1 verbum"), QStringLiteral("1 word"), 1);
    return out;
}

struct ReadBack
{
    Chapters chapters;
    bool notesWhole = false;
    bool refsWhole = false;
};

ReadBack readBack(int count, const QByteArray &notes, const QByteArray &refs)
{
    ReadBack r {bookOf(count)};
    r.notesWhole = applyNoteFile(r.chapters, notes);
    r.refsWhole = applyRefFile(r.chapters, refs);
    return r;
}

QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// The value lines by chapter when the file is made of good pairs only.
bool goodPairs(const QByteArray &bytes, int count, std::map<int, QByteArray> *values)
{
    const QList<QByteArray> lines = linesOf(bytes);
    if (lines.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const int chapter = leadingNumber(decodeWindows1252(lines[i]));
        if (chapter < 1 || chapter > count || values->count(chapter) > 0)
            return false;
        (*values)[chapter] = lines[i + 1];
    }
    return true;
}

QByteArray writtenForm(const std::map<int, QByteArray> &values, bool notes)
{
    QByteArray out;
    for (const auto &[chapter, value] : values) {
        if (value.isEmpty())
            continue;
        out += ' ' + QByteArray::number(chapter) + " \r\n";
        out += notes ? QByteArray(value).replace('\r', '\xfe') : value;
        out += "\r\n";
    }
    return out;
}

void checkBytesKept(const QByteArray &file, int count, bool whole, const QByteArray &written, bool notes)
{
    std::map<int, QByteArray> values;
    FUZZ_CHECK(whole == goodPairs(file, count, &values));
    if (whole)
        FUZZ_CHECK(written == writtenForm(values, notes));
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

    const ReadBack first = readBack(count, notes, refs);
    FUZZ_CHECK(first.chapters.Count() == count);
    const QByteArray noteBytes = noteFileBytes(first.chapters);
    const QByteArray refBytes = refFileBytes(first.chapters);
    checkBytesKept(notes, count, first.notesWhole, noteBytes, true);
    checkBytesKept(refs, count, first.refsWhole, refBytes, false);
    // The written form is one pair per non-empty value, each a number line and a value line.
    FUZZ_CHECK(noteBytes.count("\r\n") == noteBytes.count('\n'));
    FUZZ_CHECK(!noteBytes.contains('\r') || noteBytes.count('\r') == noteBytes.count("\r\n"));

    const ReadBack second = readBack(count, noteBytes, refBytes);
    FUZZ_CHECK(second.notesWhole && second.refsWhole);
    for (int c = 1; c <= count; ++c) {
        FUZZ_CHECK(second.chapters.Item(c).XRef() == first.chapters.Item(c).XRef());
        // A note's lone CR or LF is written as a line break; otherwise it reads back unchanged.
        QString note = first.chapters.Item(c).Note();
        note.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        note.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        FUZZ_CHECK(second.chapters.Item(c).Note() == note);
    }
    FUZZ_CHECK(noteFileBytes(second.chapters) == noteBytes);
    FUZZ_CHECK(refFileBytes(second.chapters) == refBytes);
    return 0;
}
