#pragma once

#include <QList>
#include <QString>

// A chapter's cross references are one text value: entries of reference
// text, separator, comment, separator, one after the other. A reference
// text ending in "*" is a reciprocal entry, one the program made to point
// back at the chapter that refers here.

// One entry as the cross-reference list shows it.
struct XRefRow
{
    QString text; // the reference without the reciprocal marker
    QString comment;
    QString tag; // "*" for a reciprocal entry, empty otherwise

    friend bool operator==(const XRefRow &a, const XRefRow &b)
    {
        return a.text == b.text && a.comment == b.comment && a.tag == b.tag;
    }
};

// One entry as stored: the reference text still carries its marker.
struct XRefEntry
{
    QString reference;
    QString comment;
};

namespace XRefModel {

constexpr auto kReciprocalMarker = "*";

// The entries of a value in order. A damaged value (possible only from an
// edited file) loses nothing: a last entry without its closing separator
// takes the rest of the value as its comment, and text after the last entry
// without any separator becomes an entry with an empty comment. Writing the
// entries back closes them.
QList<XRefEntry> entriesOf(const QString &value);
QString valueOf(const QList<XRefEntry> &entries);

// The rows of a value, and the value of rows.
QList<XRefRow> ShowRefs(const QString &value);
QString UpdateRefs(const QList<XRefRow> &rows);

// "Gn 1:1*": the reciprocal entry from chapter `chapter` of the book `abbrev`.
QString reciprocalReference(const QString &abbrev, int chapter);

// Whether a reference text points at chapter `chapter` of book `abbrev`: the
// text before its first blank is the abbreviation (case counts) and the
// leading number after that blank is the chapter. "Gn 10:3" is not Gn 1.
bool refersTo(const QString &reference, const QString &abbrev, int chapter);

// The value `target` after a cross reference was made from chapter `chapter`
// of book `abbrev` towards it with the comment `comment`: its reciprocal
// entry from there is replaced by a new one at the end; without one, a new
// one is appended unless an ordinary entry already refers there.
QString withReciprocal(const QString &target, const QString &abbrev, int chapter, const QString &comment);

// A chapter's value that this run (ours) and another program (theirs) both
// changed since base: ours with the entries theirs removed taken out and the
// entries theirs added appended. A reciprocal entry stands for one link
// whose comment the later maker refreshes, so ours wins where both have one
// for the same chapter. Never fails: an entry is only dropped when theirs
// removed it.
QString mergeValues(const QString &base, const QString &ours, const QString &theirs);

} // namespace XRefModel
