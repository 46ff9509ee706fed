/*
 * Reads a pair file into a map of chapter to value, merges three such maps, and writes a map back
 * as bytes. An empty value and an absent chapter mean the same throughout: reading, merging and
 * writing each drop empties, so a side that clears a value has deleted it.
 */
#include "store/PairFileMerge.h"

#include "store/BookFiles.h"

#include <set>

PairValues pairValuesOf(const QByteArray &bytes, int chapterCount, bool *whole)
{
    Chapters chapters;
    for (int c = 0; c < chapterCount; ++c)
        chapters.Add(QString(), QString(), 0);
    // The chapters' XRef keeps a value as it is stored, whatever file it came from.
    const bool taken = applyRefFile(chapters, bytes);
    if (whole)
        *whole = taken;
    PairValues values;
    for (int c = 1; c <= chapters.Count(); ++c) {
        if (!chapters.Item(c).XRef().isEmpty())
            values[c] = chapters.Item(c).XRef();
    }
    return values;
}

QByteArray pairValuesBytes(const PairValues &values)
{
    QByteArray out;
    for (const auto &[chapter, value] : values) {
        if (value.isEmpty())
            continue;
        out += ' ' + QByteArray::number(chapter) + " \r\n";
        out += encodeWindows1252(value);
        out += "\r\n";
    }
    return out;
}

PairMerge mergePairValues(
    const PairValues &base, const PairValues &ours, const PairValues &theirs, const ValueMerge &mergeValue)
{
    const auto valueIn = [](const PairValues &values, int chapter) {
        const auto it = values.find(chapter);
        return it == values.end() ? QString() : it->second;
    };
    std::set<int> chapters;
    for (const PairValues *values : {&base, &ours, &theirs}) {
        for (const auto &pair : *values)
            chapters.insert(pair.first);
    }
    PairMerge merge;
    for (const int c : chapters) {
        const QString b = valueIn(base, c);
        const QString o = valueIn(ours, c);
        const QString t = valueIn(theirs, c);
        QString value = o;
        // Ours is unchanged, so theirs stands even when empty: base "a", ours "a" and theirs ""
        // leave the chapter out of the result.
        if (o == b) {
            value = t;
        } else if (t != b && t != o) {
            // Reached only when all three values differ; the same change on both sides needs no
            // merge. Without a mergeValue, or when it returns nothing, value is still ours and the
            // chapter is listed.
            const std::optional<QString> merged = mergeValue ? mergeValue(b, o, t) : std::nullopt;
            if (merged)
                value = *merged;
            else
                merge.conflicts << c;
        }
        if (!value.isEmpty())
            merge.values[c] = value;
    }
    return merge;
}
