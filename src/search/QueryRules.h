#pragma once

#include <QString>

// The rules a query must pass before it may be searched, tested on the text
// as typed. They keep the engine from being handed a query it can only
// reject: an open phrase (the apostrophe is its delimiter), unbalanced
// groups (only the counts are compared) or a double quote.

// Empty when the query may be searched; otherwise why not, in a few words.
QString queryProblem(const QString &query);

inline bool queryAllowed(const QString &query)
{
    return queryProblem(query).isEmpty();
}
