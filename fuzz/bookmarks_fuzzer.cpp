// The bookmark file reader: whatever the bytes, reading them and writing the
// tree gives a file the writer's rules describe, which reads back whole
// (nothing damaged) and writes back byte for byte the same.

#include "FuzzCheck.h"
#include "bookmarks/BookmarkFormat.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace {

// Every line of a written file is a node line or a block line, blocks nest
// properly, and the file ends with the empty line.
bool hasTheWrittenShape(const QByteArray &bytes)
{
    if (!bytes.endsWith("\r\n\r\n"))
        return false;
    // Lines end at CR LF only: a lone CR or LF belongs to the line.
    const QByteArray body = bytes.chopped(2);
    QList<QByteArray> open;
    for (qsizetype at = 0; at < body.size();) {
        const qsizetype end = body.indexOf("\r\n", at);
        const QByteArray line = body.mid(at, end - at);
        at = end + 2;
        if (line.contains('\xfc'))
            continue;
        if (line.startsWith("CHILDREN ")) {
            open.append(line.mid(9));
        } else if (line.startsWith("END CHILDREN ")) {
            if (open.isEmpty() || open.takeLast() != line.mid(13))
                return false;
        } else {
            return false;
        }
    }
    return open.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const BookmarkTree first = ReadBookmarks(bytes);
    FUZZ_CHECK(first.root && first.root->isRoot());
    FUZZ_CHECK(first.root->text == bookmarkRootText());
    const QByteArray written = WriteBookmarks(*first.root);
    FUZZ_CHECK(hasTheWrittenShape(written));

    const BookmarkTree second = ReadBookmarks(written);
    FUZZ_CHECK(!second.damaged);
    FUZZ_CHECK(WriteBookmarks(*second.root) == written);
    return 0;
}
