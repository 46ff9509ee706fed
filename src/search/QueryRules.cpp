/*
 * Checks the text of a query and returns the first problem as a message, or an empty string when
 * there is none. queryProblem looks at the form first and at the bounds only when the form holds,
 * so a query with several problems reports just one.
 */
#include "search/QueryRules.h"

namespace {

// Counts each step from space to non-space, so operators count as words and brackets do not split
// them: "(a or b)" has 3.
int wordCount(const QString &query)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : query) {
        const bool space = c.isSpace();
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

} // namespace

QString queryFormProblem(const QString &query)
{
    if (query.isEmpty())
        return QStringLiteral("the query is empty");
    // Apostrophes inside words count too, so a single one is enough to refuse the query.
    if (query.count(QLatin1Char('\'')) % 2 != 0)
        return QStringLiteral("a phrase is not closed (odd number of apostrophes)");
    if (query.count(QLatin1Char('(')) != query.count(QLatin1Char(')')))
        return QStringLiteral("the parentheses do not pair up");
    if (query.contains(QLatin1Char('"')))
        return QStringLiteral("the query holds a double quote");
    return {};
}

QString queryBoundProblem(const QString &query)
{
    if (query.contains(QChar(u'\0')))
        return QStringLiteral("the query holds a NUL character; remove it");
    if (query.contains(QLatin1Char('=')))
        return QStringLiteral("the query holds \"=\", which names a field of the index to search, but only the "
                              "words of the verses can be searched; remove it");
    if (query.size() > kMaxQueryCharacters)
        return QStringLiteral("the query is longer than %1 characters (it has %2); shorten it")
            .arg(kMaxQueryCharacters)
            .arg(query.size());
    const int words = wordCount(query);
    if (words > kMaxQueryWords)
        return QStringLiteral("the query has more than %1 words (it has %2); search with fewer")
            .arg(kMaxQueryWords)
            .arg(words);
    return {};
}

QString queryProblem(const QString &query)
{
    const QString form = queryFormProblem(query);
    return form.isEmpty() ? queryBoundProblem(query) : form;
}
