#pragma once

#include <QList>
#include <QString>

// The texts number the Psalms as the Vulgate does; modern Bibles follow the
// Hebrew numbering, which splits Vulgate 9 and 113, joins Vulgate 114 and
// 115 and splits Vulgate 147's halves differently. Verse numbers agree
// except where a psalm is split or joined.
namespace PsalmNumbering {

// Which numbering the reader types psalms in.
enum class Numbering
{
    Vulgate,
    Hebrew
};

struct Verse
{
    int chapter = 0;
    int verse = 0;
    bool operator==(const Verse &other) const { return chapter == other.chapter && verse == other.verse; }
};

// The Vulgate verses a Hebrew psalm covers: first and last; last.verse 0 is
// the end of last.chapter. An empty range (chapter 0) for a number outside
// 1..150.
struct Range
{
    Verse first;
    Verse last;
};

Verse vulgateFromHebrew(Verse hebrew);

// The verses of a Hebrew psalm that ends inside a Vulgate one (21 for 9, 8
// for 114); 0 where the psalm runs to the end of a Vulgate psalm, so the
// text tells.
int hebrewVerseCount(int hebrewPsalm);
Verse hebrewFromVulgate(Verse vulgate);
Range vulgateOfHebrewPsalm(int hebrewPsalm);

// The Hebrew psalms a Vulgate psalm holds, in order: {9, 10} for 9, {23}
// for 22.
QList<int> hebrewOfVulgatePsalm(int vulgatePsalm);

// The Hebrew number of a Vulgate psalm where it differs: "23", "9–10"
// for 9; empty where the numbers agree.
QString hebrewNumbers(int vulgatePsalm, const QString &dash = QStringLiteral("\u2013"));

// "22 (23)", "9 (9–10)"; just "1" where the numbers agree.
QString bothNumbers(int vulgatePsalm, const QString &dash = QStringLiteral("\u2013"));

// A verse cited in both numberings: "Ps 22 (23):1", "Ps 113:9 (115:1)",
// "Ps 1:1".
QString citeBoth(const QString &book, Verse vulgate);

} // namespace PsalmNumbering
