/*
 * Turns a book number and chapter and verse bounds into the text of a reference. citedReference
 * takes the name from citedBookName, then appends the numbers. Both treat a psalm differently when
 * the reference stays in one chapter.
 */
#include "export/Citation.h"

#include "store/BookNames.h"
#include "store/Catalogue.h"
#include "store/PsalmNumbering.h"

QString citedBookName(int book, CiteAs form, bool oneChapter)
{
    const bool psalm = book == kBookPsalms && oneChapter;
    switch (form) {
    case CiteAs::Douay:
        return psalm ? QStringLiteral("Psalm") : douayBookName(book);
    case CiteAs::Latin:
        return psalm ? QStringLiteral("Psalmus") : bookName(book);
    case CiteAs::Abbreviation:
        break;
    }
    return bookAbbrev(book);
}

QString citedReference(
    int book, int firstChapter, int firstVerse, int lastChapter, int lastVerse, CiteAs form, bool bothPsalmNumbers)
{
    const bool oneChapter = firstChapter == lastChapter;
    if (bothPsalmNumbers && book == kBookPsalms && oneChapter) {
        const QString name = citedBookName(book, form, oneChapter);
        // A last verse of 0, or one equal to the first, counts as a single verse.
        if (firstVerse > 0 && (lastVerse <= 0 || lastVerse == firstVerse))
            return PsalmNumbering::citeBoth(name, {firstChapter, firstVerse});
        QString text = name + QLatin1Char(' ') + PsalmNumbering::bothNumbers(firstChapter);
        if (firstVerse > 0)
            text += QLatin1Char(':') + QString::number(firstVerse) + QLatin1Char('-') + QString::number(lastVerse);
        return text;
    }
    QString text = citedBookName(book, form, oneChapter) + QLatin1Char(' ') + QString::number(firstChapter);
    // Without a first verse the last verse is ignored.
    if (firstVerse <= 0) {
        if (!oneChapter)
            text += QLatin1Char('-') + QString::number(lastChapter);
        return text;
    }
    text += QLatin1Char(':') + QString::number(firstVerse);
    // Across chapters the last verse is written as given, so the caller passes a real one: 1, 26,
    // 2, 3 gives "1:26-2:3".
    if (!oneChapter)
        text += QLatin1Char('-') + QString::number(lastChapter) + QLatin1Char(':') + QString::number(lastVerse);
    else if (lastVerse > 0 && lastVerse != firstVerse)
        text += QLatin1Char('-') + QString::number(lastVerse);
    return text;
}
