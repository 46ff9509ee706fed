/*
 * Builds and reads the semicolon-separated text of a bookmark's passages. The functions work on
 * text alone and keep no state between calls. A reference made by lookupReferenceText has the
 * "Abbrev C:V" shape that followedPassage splits at its first space and first colon.
 */
#include "bookmarks/PassageList.h"

#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/PassageRef.h"

#include <algorithm>

QString appendedPassages(const QString &passages, const QString &reference)
{
    QString text = trimSpaces(passages).toString();
    if (!text.isEmpty())
        text += QStringLiteral(" ; ");
    return trimSpaces(text + reference).toString();
}

FollowedPassage followedPassage(const QString &text, int caret)
{
    // Indexes into s count from 0; s[j + 1] is box position j.
    const QString s = QLatin1Char(';') + text + QLatin1Char(';');
    qsizetype j = std::clamp<qsizetype>(caret, 0, text.size());
    // The semicolon put in front stops this walk at index 0 at the latest, and the one behind ends
    // the last passage. In "Jo 3:16 ; Ps 22" a caret at 12 goes back to s[9], skips one space to j
    // = 10, and highlights 5 characters from box position 10.
    while (s[j] != QLatin1Char(';'))
        --j;
    while (s[j + 1] == QLatin1Char(' '))
        ++j;

    FollowedPassage result;
    const qsizetype next = s.indexOf(QLatin1Char(';'), j + 1);
    QString p = s.mid(j + 1, next - (j + 1));
    while (p.endsWith(QLatin1Char(' ')))
        p.chop(1);
    result.highlightStart = static_cast<int>(j);
    result.highlightLength = static_cast<int>(p.size());

    const qsizetype hyphen = p.indexOf(QLatin1Char('-'));
    if (hyphen >= 0)
        p.truncate(hyphen);
    result.passage = p;
    const qsizetype space = p.indexOf(QLatin1Char(' '));
    if (space < 0)
        return result;
    result.chapter = leadingNumber(QStringView(p).mid(space));
    const qsizetype colon = p.indexOf(QLatin1Char(':'));
    result.verse = leadingNumber(colon < 0 ? QStringView(p) : QStringView(p).mid(colon + 1));
    result.book = ResolveBook(p.left(space));
    result.valid = result.book >= 1;
    return result;
}

QString lookupReferenceText(const QString &abbrev, int chapterPosition, const QString &verse)
{
    return QStringLiteral("%1 %2:%3").arg(abbrev, QString::number(chapterPosition + 1), verse);
}

QString confirmedVerseText(const QString &verse)
{
    return leadingNumber(verse) == 0 ? QStringLiteral("1") : verse;
}
