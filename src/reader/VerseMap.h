#pragma once

#include "store/PaneText.h"

#include <QList>
#include <QString>

// Where each verse begins in the text a pane shows: the position of its
// number. With one verse a line every line begins with its verse's number;
// in paragraph layout the numbers stand inside running text, where only the
// next number in sequence counts as a verse, so a number in a verse's own
// words cannot be taken for one.
class VerseMap
{
public:
    VerseMap() = default;
    explicit VerseMap(QStringView text);

    // The verses of a text made of verse lines, read at the start of each
    // line alone: each must begin with its number, as the text's own reading
    // would find it there. False, and the map left alone, when one does not.
    static bool fromLines(const PaneText &text, VerseMap *map);

    bool isEmpty() const { return m_starts.isEmpty(); }

    // The verses of the text, in text order.
    QList<int> verses() const;

    // The verse running at the position: the last one that begins at or
    // before it (the first verse for a position before every number); 0 for
    // a text without verses.
    int verseAt(int position) const;

    // The first verse whose number lies in [from, to); 0 when none does.
    int firstVerseIn(int from, int to) const;

    // The position of the verse's number; -1 when the text has no such verse.
    int startOf(int verse) const;

    // Where the verse ends: the next verse's number, else the end of the
    // text; -1 when the text has no such verse.
    int endOf(int verse) const;

private:
    struct Start
    {
        int verse;
        int position;
    };

    qsizetype indexOf(int verse) const;

    QList<Start> m_starts; // in text order, verse numbers rising
    int m_length = 0;
};
