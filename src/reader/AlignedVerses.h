#pragma once

#include "store/LatinFormatter.h"

#include <QList>
#include <QString>

// One chapter as rows of verses side by side: each verse's number, its Latin
// in the chosen style (poetry lines broken by line separators, headings in
// capitals) and its English as stored.
struct AlignedRow
{
    int verse = 0;
    QString latin;
    QString english;
    bool startsParagraph = false; // the verse before it ended a paragraph
};

// The chapter's Latin and English verse lines ("v text", joined by CR LF).
// Verses are listed in the Latin's order; a verse only one text has gets an
// empty cell in the other.
QList<AlignedRow> alignVerses(const QString &latin, const QString &english, const LatinStyle &style);
