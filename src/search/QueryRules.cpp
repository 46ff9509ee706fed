#include "search/QueryRules.h"

QString queryProblem(const QString &query)
{
    if (query.isEmpty())
        return QStringLiteral("the query is empty");
    if (query.count(QLatin1Char('\'')) % 2 != 0)
        return QStringLiteral("a phrase is not closed (odd number of apostrophes)");
    if (query.count(QLatin1Char('(')) != query.count(QLatin1Char(')')))
        return QStringLiteral("the parentheses do not pair up");
    if (query.contains(QLatin1Char('"')))
        return QStringLiteral("the query holds a double quote");
    return {};
}
