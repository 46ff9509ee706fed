#pragma once

#include "export/Citation.h"
#include "store/LatinFormatter.h"

#include <QList>
#include <QString>

class Catalogue;

// A stretch of one book: from firstChapter:firstVerse to
// lastChapter:lastVerse. firstVerse 0 starts at the chapter's beginning,
// lastVerse 0 runs to the chapter's end. A passage is a list of them.
struct VerseRange
{
    int book = -1;
    int firstChapter = 1;
    int firstVerse = 0;
    int lastChapter = 1;
    int lastVerse = 0;

    friend bool operator==(const VerseRange &a, const VerseRange &b)
    {
        return a.book == b.book && a.firstChapter == b.firstChapter && a.firstVerse == b.firstVerse
            && a.lastChapter == b.lastChapter && a.lastVerse == b.lastVerse;
    }
};
using Passage = QList<VerseRange>;

// One verse in both texts, each without its verse number. In the print
// layout the Latin keeps the breaks its layout puts inside the verse (CR LF).
struct PassageRow
{
    int chapter = 0;
    int verse = 0;
    QString latin;
    QString english;
};

// The verses of one range as copied, exported and printed.
struct PassageBlock
{
    int book = -1;
    QString reference; // in the cited form
    QString latinTitle; // "Joannes 3", "Psalmus 22"
    QString englishTitle; // "John 3", "Psalm 22"
    QList<PassageRow> rows;
};

// How the Latin is given: in the reader's style, and with the breaks of the
// chosen layout inside each verse (print) or on one line (copy, export).
struct PassageStyle
{
    LatinStyle latin;
    CiteAs citeAs = CiteAs::Abbreviation;
    bool keepLayout = false;
    bool bothPsalmNumbers = false; // the reader types the Hebrew numbers
};

// The range's verses read from the catalogue, cited as whole chapters when
// it names no verse. False with a one-line reason
// when the book has no text or the range runs outside it.
bool collectPassage(
    Catalogue &catalogue, const VerseRange &range, const PassageStyle &style, PassageBlock *block, QString *error);

// A passage as the reader types it ("Jo 3:16-18", "Gn 1:26-2:3", "Ps 22"),
// as a range; false with the reason when it is not understood.
bool typedRange(const QString &text, VerseRange *range, QString *error);

// The verse text of a one-verse line, without its leading verse number.
QString verseTextOf(const QString &line);
QStringView verseTextOf(QStringView line);
