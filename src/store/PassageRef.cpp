/*
 * Turns a passage list into book, chapter and verse numbers: the list is cut at semicolons, then
 * each piece is parsed by itself. Nothing is rejected, so a piece left empty by a trailing ";"
 * still yields an entry, and the parsed references match the pieces one for one.
 */
#include "store/PassageRef.h"

#include "store/BookFiles.h"
#include "store/Catalogue.h"

QStringView trimSpaces(QStringView text)
{
    while (text.startsWith(QLatin1Char(' ')))
        text = text.mid(1);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString verseRefText(int book, int chapter, int verse)
{
    return QStringLiteral("%1 %2:%3").arg(bookAbbrev(book)).arg(chapter).arg(verse);
}

PassageRef parsePassage(const QString &text)
{
    QStringView piece(text);
    // The cut comes before the other searches, so "Gn 1:3-5" is read as "Gn 1:3", while "Gn 1-2:3"
    // loses its colon too and keeps verse 0.
    const qsizetype hyphen = piece.indexOf(QLatin1Char('-'));
    if (hyphen >= 0)
        piece = piece.left(hyphen);

    PassageRef ref;
    const qsizetype space = piece.indexOf(QLatin1Char(' '));
    ref.book = ResolveBook((space < 0 ? piece : piece.left(space)).toString());
    if (space >= 0)
        ref.chapter = leadingNumber(piece.mid(space));
    const qsizetype colon = piece.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        ref.verse = leadingNumber(piece.mid(colon + 1));
    return ref;
}

QStringList splitPassageList(const QString &text)
{
    QStringList pieces;
    for (QStringView piece : QStringView(text).split(QLatin1Char(';')))
        pieces << trimSpaces(piece).toString();
    return pieces;
}

QList<PassageRef> parsePassageList(const QString &text)
{
    QList<PassageRef> refs;
    for (const QString &piece : splitPassageList(text))
        refs << parsePassage(piece);
    return refs;
}
