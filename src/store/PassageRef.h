#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A parsed location: book index (1..73, or -1 when the book did not
// resolve), chapter and verse as read; nothing is range-checked here.
struct PassageRef
{
    int book = -1;
    int chapter = 0;
    int verse = 0;

    friend bool operator==(const PassageRef &a, const PassageRef &b)
    {
        return a.book == b.book && a.chapter == b.chapter && a.verse == b.verse;
    }
};

// "Abbrev C:V", e.g. "Gn 1:1"; the book must be in 1..73.
QString verseRefText(int book, int chapter, int verse);

// One reference: the part from the first "-" on is dropped, the book is the
// text before the first space, the chapter the number after it and the verse
// the number after the first ":".
PassageRef parsePassage(const QString &text);

// The text without the spaces at either end; other white space is kept, as
// the passage rules trim spaces only.
QStringView trimSpaces(QStringView text);

// A bookmark's passage list: split at every ";", spaces trimmed from both ends
// of each piece (other white space is kept, so it can stop a book resolving).
QStringList splitPassageList(const QString &text);

// Every piece of a passage list parsed, in order.
QList<PassageRef> parsePassageList(const QString &text);
