/*
 * Swaps double quotes one for one, so length and positions stay the same.
 */
#include "search/PhraseQuotes.h"

QString withApostrophePhrases(const QString &query)
{
    QString converted = query;
    converted.replace(QLatin1Char('"'), QLatin1Char('\''));
    return converted;
}
