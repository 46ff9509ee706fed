#pragma once

#include "search/BookCounts.h"
#include "search/SearchLanguage.h"

#include <QString>
#include <QStringList>

class Catalogue;
struct LatinStyle;

// What the results list can tell about its entries besides their references.

// Books 1 to 46 of the catalogue are the Old Testament, 47 (Matthew) to 73 the New.
constexpr int kLastOldTestamentBook = 46;

struct TestamentCounts
{
    int oldTestament = 0;
    int newTestament = 0;
};

// The entries per testament; an entry that names no book counts in neither.
TestamentCounts countByTestament(const QStringList &entries);
// The same from the entries already counted by book.
TestamentCounts countByTestament(const BookCounts &books);

// The text of the verse an entry names, in the language searched, without
// its number: English as stored, Latin as the Latin pane spells it (the
// style's letters and headings) but without paragraph or poetry breaks.
// Reads the book on first need; empty when the entry names no verse of the
// texts.
QString resultVerseText(Catalogue &catalogue, const QString &entry, SearchLanguage language, const LatinStyle &style);
