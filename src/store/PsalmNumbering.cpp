/*
 * Converts psalm and verse numbers between the Hebrew and Vulgate numberings and formats citations
 * that show both. Psalms listed in a small constant table are converted segment by segment; the
 * others go through a fixed shift of one or none. The text functions at the end build on those
 * lookups. Nothing is stored between calls, and a psalm number outside 1 to 150 is handed back
 * unchanged or gives an empty or zero result.
 */
#include "store/PsalmNumbering.h"

namespace PsalmNumbering {

namespace {

// Where the numberings part within a psalm: Hebrew psalm `hebrew` from
// verse `hebrewFrom` is Vulgate `vulgate` from `vulgateFrom`, up to
// `vulgateTo` (0: the psalm's end).
struct Segment
{
    int hebrew;
    int hebrewFrom;
    int vulgate;
    int vulgateFrom;
    int vulgateTo;
};

// Rows of one psalm must stand in ascending verse order, because the verse lookups keep the last
// row whose start is not past the verse, and the psalm lookups take the first and last rows as its
// two ends.
constexpr Segment kSplitAndJoined[] = {
    {9, 1, 9, 1, 21},
    {10, 1, 9, 22, 0},
    {114, 1, 113, 1, 8},
    {115, 1, 113, 9, 0},
    {116, 1, 114, 1, 0},
    {116, 10, 115, 1, 0},
    {147, 1, 146, 1, 0},
    {147, 12, 147, 1, 0},
};

constexpr int kPsalmCount = 150;

bool isSplitOrJoinedHebrew(int hebrew)
{
    for (const Segment &s : kSplitAndJoined) {
        if (s.hebrew == hebrew)
            return true;
    }
    return false;
}

bool isSplitOrJoinedVulgate(int vulgate)
{
    for (const Segment &s : kSplitAndJoined) {
        if (s.vulgate == vulgate)
            return true;
    }
    return false;
}

// Outside the split and joined psalms the two differ by one or not at all.
int shiftedToVulgate(int hebrew)
{
    // Callers look in the table first: Hebrew 10 would come out here as 10, though it belongs to
    // Vulgate 9. Hebrew 23 gives 22, and 148 stays 148.
    return (hebrew >= 11 && hebrew <= 113) || (hebrew >= 117 && hebrew <= 146) ? hebrew - 1 : hebrew;
}

int shiftedToHebrew(int vulgate)
{
    return (vulgate >= 10 && vulgate <= 112) || (vulgate >= 116 && vulgate <= 145) ? vulgate + 1 : vulgate;
}

} // namespace

Verse vulgateFromHebrew(Verse hebrew)
{
    if (hebrew.chapter < 1 || hebrew.chapter > kPsalmCount)
        return hebrew;
    const Segment *found = nullptr;
    for (const Segment &s : kSplitAndJoined) {
        if (s.hebrew == hebrew.chapter && s.hebrewFrom <= hebrew.verse)
            found = &s;
    }
    if (!found) {
        if (isSplitOrJoinedHebrew(hebrew.chapter)) // verse 0 or below
            return {vulgateOfHebrewPsalm(hebrew.chapter).first.chapter, hebrew.verse};
        return {shiftedToVulgate(hebrew.chapter), hebrew.verse};
    }
    // Carries the offset within the segment over: Hebrew 116:12 falls in the row starting at
    // 116:10, so it becomes Vulgate 115, verse 1 + 12 - 10 = 3.
    return {found->vulgate, found->vulgateFrom + hebrew.verse - found->hebrewFrom};
}

int hebrewVerseCount(int hebrewPsalm)
{
    const Segment *last = nullptr;
    for (const Segment &s : kSplitAndJoined) {
        if (s.hebrew == hebrewPsalm)
            last = &s;
    }
    if (!last || last->vulgateTo == 0)
        return 0;
    // For Hebrew 9 this is 1 + 21 - 1 = 21.
    return last->hebrewFrom + last->vulgateTo - last->vulgateFrom;
}

Verse hebrewFromVulgate(Verse vulgate)
{
    if (vulgate.chapter < 1 || vulgate.chapter > kPsalmCount)
        return vulgate;
    const Segment *found = nullptr;
    for (const Segment &s : kSplitAndJoined) {
        if (s.vulgate == vulgate.chapter && s.vulgateFrom <= vulgate.verse)
            found = &s;
    }
    if (!found) {
        // A verse below 1 comes before the start of each row, so the first Hebrew psalm stands in:
        // Vulgate 113:0 gives 114:0.
        if (isSplitOrJoinedVulgate(vulgate.chapter))
            return {hebrewOfVulgatePsalm(vulgate.chapter).value(0), vulgate.verse};
        return {shiftedToHebrew(vulgate.chapter), vulgate.verse};
    }
    return {found->hebrew, found->hebrewFrom + vulgate.verse - found->vulgateFrom};
}

Range vulgateOfHebrewPsalm(int hebrewPsalm)
{
    if (hebrewPsalm < 1 || hebrewPsalm > kPsalmCount)
        return {};
    const Segment *first = nullptr;
    const Segment *last = nullptr;
    for (const Segment &s : kSplitAndJoined) {
        if (s.hebrew == hebrewPsalm) {
            if (!first)
                first = &s;
            last = &s;
        }
    }
    if (!first) {
        const int vulgate = shiftedToVulgate(hebrewPsalm);
        return {{vulgate, 1}, {vulgate, 0}};
    }
    // Hebrew 116 has two rows and gives 114:1 to 115:0, the end of Vulgate 115.
    return {{first->vulgate, first->vulgateFrom}, {last->vulgate, last->vulgateTo}};
}

QList<int> hebrewOfVulgatePsalm(int vulgatePsalm)
{
    if (vulgatePsalm < 1 || vulgatePsalm > kPsalmCount)
        return {};
    QList<int> hebrew;
    for (const Segment &s : kSplitAndJoined) {
        if (s.vulgate == vulgatePsalm && !hebrew.contains(s.hebrew))
            hebrew << s.hebrew;
    }
    if (hebrew.isEmpty())
        hebrew << shiftedToHebrew(vulgatePsalm);
    return hebrew;
}

QString hebrewNumbers(int vulgatePsalm, const QString &dash)
{
    const QList<int> hebrew = hebrewOfVulgatePsalm(vulgatePsalm);
    // Compares psalm numbers, not verses: Vulgate 147 gives an empty string although its verse 1
    // is Hebrew 147:12.
    if (hebrew.isEmpty() || (hebrew.size() == 1 && hebrew.front() == vulgatePsalm))
        return {};
    QString numbers = QString::number(hebrew.front());
    if (hebrew.size() > 1)
        numbers += dash + QString::number(hebrew.back());
    return numbers;
}

QString bothNumbers(int vulgatePsalm, const QString &dash)
{
    const QString hebrew = hebrewNumbers(vulgatePsalm, dash);
    if (hebrew.isEmpty())
        return QString::number(vulgatePsalm);
    return QStringLiteral("%1 (%2)").arg(vulgatePsalm).arg(hebrew);
}

QString citeBoth(const QString &book, Verse vulgate)
{
    const Verse hebrew = hebrewFromVulgate(vulgate);
    if (hebrew == vulgate)
        return QStringLiteral("%1 %2:%3").arg(book).arg(vulgate.chapter).arg(vulgate.verse);
    // Here the psalm number alone differs, as with 22:1 and 23:1; where the verse moves too, as
    // from 9:22 to 10:1, the longer form below is used.
    if (hebrew.verse == vulgate.verse)
        return QStringLiteral("%1 %2 (%3):%4").arg(book).arg(vulgate.chapter).arg(hebrew.chapter).arg(vulgate.verse);
    return QStringLiteral("%1 %2:%3 (%4:%5)")
        .arg(book)
        .arg(vulgate.chapter)
        .arg(vulgate.verse)
        .arg(hebrew.chapter)
        .arg(hebrew.verse);
}

} // namespace PsalmNumbering
