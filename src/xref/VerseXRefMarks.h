#pragma once

#include <QList>
#include <QMap>
#include <QString>

class Catalogue;
class XRefVerses;

// One cross reference as the mark after a verse's number lists it.
struct VerseXRef
{
    QString reference; // as shown: "Is 7:14", or "Mt 1" where the verse there is not known
    QString comment;
    // Where following it goes; verse 1 for a chapter as a whole.
    int book = 0;
    int chapter = 0;
    int verse = 0;

    friend bool operator==(const VerseXRef &a, const VerseXRef &b)
    {
        return a.reference == b.reference && a.comment == b.comment && a.book == b.book && a.chapter == b.chapter
            && a.verse == b.verse;
    }
};

// The verses of one chapter that have cross references, each with its
// references in order.
struct VerseXRefMarks
{
    int book = 0;
    int chapter = 0;
    QMap<int, QList<VerseXRef>> verses;

    friend bool operator==(const VerseXRefMarks &a, const VerseXRefMarks &b)
    {
        return a.book == b.book && a.chapter == b.chapter && a.verses == b.verses;
    }
    friend bool operator!=(const VerseXRefMarks &a, const VerseXRefMarks &b) { return !(a == b); }
};

namespace VerseXRefs {

// Which verses of chapter `chapter` of `book` have a cross reference:
// - an entry of the chapter made in this program from a verse (its verse is
//   in `verses`) marks that verse; an older entry, and a reciprocal one,
//   knows no verse and marks none;
// - an ordinary entry of another chapter this one is linked with (by its
//   reciprocal entry or one of its own) that names a verse here marks that
//   verse, listed as the other chapter, with the verse it was made from when
//   that is known.
// Each reference once. A linked chapter whose book has not been read is
// looked at in its book's .ref file; no other book is read.
VerseXRefMarks marksOf(Catalogue &catalogue, XRefVerses &verses, int book, int chapter);

// A reference with its comment on one line: "Is 7:14 - sign".
QString lineOf(const VerseXRef &ref);
// The references of a mark, one a line, as its tool tip says them.
QString textOf(const QList<VerseXRef> &refs);

} // namespace VerseXRefs
