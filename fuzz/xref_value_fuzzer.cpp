// The cross-reference value and what is dropped on the list: the input is
// decoded as Windows-1252 and read as a chapter's value, and as a bookmark's
// data. Nothing read is lost when the rows are written back, a well-formed
// value comes back byte for byte, and no stored field can split an entry.

#include "FuzzCheck.h"
#include "store/BookFiles.h"
#include "xref/XRefParsing.h"
#include "xref/XRefValue.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

namespace {

bool wellFormed(const QString &value)
{
    return value.isEmpty() || (value.endsWith(kSeparator) && value.count(kSeparator) % 2 == 0);
}

bool storable(const QString &field)
{
    return !field.contains(kSeparator) && !field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString value = decodeWindows1252(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    const QList<XRefRow> rows = XRefModel::ShowRefs(value);
    const QString written = XRefModel::UpdateRefs(rows);
    FUZZ_CHECK(wellFormed(written));
    FUZZ_CHECK(XRefModel::ShowRefs(written) == rows);
    if (wellFormed(value))
        FUZZ_CHECK(written == value);
    // Every character of the value other than a separator is kept.
    FUZZ_CHECK(QString(value).remove(kSeparator) == QString(written).remove(kSeparator));

    // The reciprocal entry is added, replaced or not made; nothing else changes.
    const QString target = XRefModel::withReciprocal(value, QStringLiteral("Gn"), 1, QStringLiteral("c"));
    const QList<XRefEntry> before = XRefModel::entriesOf(value);
    const QList<XRefEntry> after = XRefModel::entriesOf(target);
    FUZZ_CHECK(after.size() >= before.size() && after.size() <= before.size() + 1);
    if (target != value) {
        FUZZ_CHECK(after.last().reference == QStringLiteral("Gn 1:1*") && after.last().comment == QStringLiteral("c"));
        // The others are the entries before, less the first reciprocal one.
        QList<XRefEntry> others = before;
        const auto replaced = std::find_if(others.begin(), others.end(),
            [](const XRefEntry &entry) { return entry.reference == QStringLiteral("Gn 1:1*"); });
        if (replaced != others.end())
            others.erase(replaced);
        FUZZ_CHECK(XRefModel::valueOf(after.mid(0, after.size() - 1)) == XRefModel::valueOf(others));
        // Made again it changes nothing, unless an edited file held two of them.
        const auto reciprocals = std::count_if(after.begin(), after.end(),
            [](const XRefEntry &entry) { return entry.reference == QStringLiteral("Gn 1:1*"); });
        if (reciprocals == 1)
            FUZZ_CHECK(XRefModel::withReciprocal(target, QStringLiteral("Gn"), 1, QStringLiteral("c")) == target);
    }

    if (const std::optional<QList<XRefParsing::DroppedRef>> dropped = XRefParsing::droppedBookmark(value)) {
        for (const XRefParsing::DroppedRef &ref : *dropped) {
            FUZZ_CHECK(ref.book >= 1 && ref.book <= 73);
            FUZZ_CHECK(storable(ref.row.text) && storable(ref.row.comment));
        }
    }
    if (const std::optional<XRefParsing::DroppedRef> entry = XRefParsing::droppedListEntry(value))
        FUZZ_CHECK(storable(entry->row.text));
    return 0;
}
