/*
 * Converts a chapter's cross references between stored text and lists, and works out the new text
 * when a link is made or two versions must be joined. The functions that change a value split it
 * with entriesOf, alter the list and join it again with valueOf. ShowRefs and UpdateRefs add the
 * step between the marker at the end of a stored reference and the tag of a row. Nothing is kept
 * between calls: each result depends on the arguments alone.
 */
#include "xref/XRefValue.h"

#include "store/BookFiles.h"

#include <algorithm>

namespace XRefModel {

QList<XRefEntry> entriesOf(const QString &value)
{
    QList<XRefEntry> entries;
    const QStringView rest(value);
    qsizetype pos = 0;
    // With / for the separator, "A/b/" gives A with comment b and pos 4, the size, which ends the
    // loop. "A/b" gives the same entry: the comment ends at size 3 and pos goes one past it.
    while (pos < rest.size()) {
        const qsizetype afterReference = rest.indexOf(kSeparator, pos);
        XRefEntry entry;
        if (afterReference < 0) {
            // Damaged: a reference without its separators. Kept as a row the
            // reader can see and delete, rather than lost at the next save.
            entry.reference = rest.mid(pos).toString();
            entries << entry;
            break;
        }
        entry.reference = rest.mid(pos, afterReference - pos).toString();
        const qsizetype commentStart = afterReference + 1;
        const qsizetype afterComment = rest.indexOf(kSeparator, commentStart);
        const qsizetype commentEnd = afterComment < 0 ? rest.size() : afterComment;
        entry.comment = rest.mid(commentStart, commentEnd - commentStart).toString();
        entries << entry;
        pos = commentEnd + 1;
    }
    return entries;
}

QString valueOf(const QList<XRefEntry> &entries)
{
    QString value;
    for (const XRefEntry &entry : entries) {
        // Neither field may hold the separator: a comment "a/b", with / for it, would be read back
        // as the comment "a" and a further reference "b".
        value += entry.reference;
        value += kSeparator;
        value += entry.comment;
        value += kSeparator;
    }
    return value;
}

QList<XRefRow> ShowRefs(const QString &value)
{
    QList<XRefRow> rows;
    const QList<XRefEntry> entries = entriesOf(value);
    rows.reserve(entries.size());
    for (const XRefEntry &entry : entries) {
        XRefRow row {entry.reference, entry.comment, QString()};
        if (row.text.endsWith(QLatin1String(kReciprocalMarker))) {
            // Just one marker is taken off, so "Gn 1:1**" shows as "Gn 1:1*" with a tag, and
            // UpdateRefs restores the stored text exactly by appending the tag.
            row.text.chop(1);
            row.tag = QLatin1String(kReciprocalMarker);
        }
        rows << row;
    }
    return rows;
}

QString UpdateRefs(const QList<XRefRow> &rows)
{
    QList<XRefEntry> entries;
    entries.reserve(rows.size());
    for (const XRefRow &row : rows)
        entries << XRefEntry {row.text + row.tag, row.comment};
    return valueOf(entries);
}

QString reciprocalReference(const QString &abbrev, int chapter)
{
    // The verse is fixed at 1, so one chapter has exactly one such text. withReciprocal finds an
    // earlier entry by comparing it whole; with another format, entries already stored would count
    // there as ordinary references and no longer be refreshed.
    return QStringLiteral("%1 %2:1").arg(abbrev).arg(chapter) + QLatin1String(kReciprocalMarker);
}

bool refersTo(const QString &reference, const QString &abbrev, int chapter)
{
    const qsizetype blank = reference.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    return QStringView(reference).left(blank) == abbrev
        && leadingNumber(QStringView(reference).mid(blank + 1)) == chapter;
}

QString withReciprocal(const QString &target, const QString &abbrev, int chapter, const QString &comment)
{
    QList<XRefEntry> entries = entriesOf(target);
    const QString reciprocal = reciprocalReference(abbrev, chapter);
    const auto existing = std::find_if(
        entries.begin(), entries.end(), [&](const XRefEntry &entry) { return entry.reference == reciprocal; });
    if (existing != entries.end()) {
        // Removed rather than changed in place, so that the refreshed entry moves to the end like
        // a new one.
        entries.erase(existing);
    } else {
        const bool referred = std::any_of(entries.begin(), entries.end(),
            [&](const XRefEntry &entry) { return refersTo(entry.reference, abbrev, chapter); });
        // The target goes back as it came, not split and joined, so even a damaged value compares
        // equal to what the caller passed in.
        if (referred)
            return target;
    }
    entries << XRefEntry {reciprocal, comment};
    return valueOf(entries);
}

namespace {

bool sameEntry(const XRefEntry &a, const XRefEntry &b)
{
    return a.reference == b.reference && a.comment == b.comment;
}

// Takes one entry equal to `entry` out of the list; false when none is there.
bool takeOne(QList<XRefEntry> &entries, const XRefEntry &entry)
{
    const auto it
        = std::find_if(entries.begin(), entries.end(), [&](const XRefEntry &e) { return sameEntry(e, entry); });
    if (it == entries.end())
        return false;
    entries.erase(it);
    return true;
}

} // namespace

QString mergeValues(const QString &base, const QString &ours, const QString &theirs)
{
    // What theirs did to base, entry by entry (equal entries counted apart).
    QList<XRefEntry> removed = entriesOf(base);
    QList<XRefEntry> added;
    // Each entry of theirs uses up one equal entry of base, and what is left in removed is what
    // theirs deleted. With base A B, theirs A C and ours A B D, removed is B, added is C and the
    // result is A D C.
    for (const XRefEntry &entry : entriesOf(theirs)) {
        if (!takeOne(removed, entry))
            added << entry;
    }
    // An entry of removed that ours no longer has is simply not found, so a deletion made on both
    // sides does no harm.
    QList<XRefEntry> result = entriesOf(ours);
    for (const XRefEntry &entry : removed)
        takeOne(result, entry);
    for (const XRefEntry &entry : added) {
        const bool reciprocal = entry.reference.endsWith(QLatin1String(kReciprocalMarker));
        // The result grows during the loop, so an entry theirs added twice is appended once.
        // Reciprocal entries are compared without their comment: if base has "Gn 1:1*" with
        // comment x, theirs with y and ours with z, only the one with z stays.
        const bool there = std::any_of(result.cbegin(), result.cend(),
            [&](const XRefEntry &e) { return reciprocal ? e.reference == entry.reference : sameEntry(e, entry); });
        if (!there)
            result << entry;
    }
    return valueOf(result);
}

} // namespace XRefModel
