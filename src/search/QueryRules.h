#pragma once

#include <QString>

// The rules a query must pass before it may be searched, tested on the text
// as typed.
//
// The form rules keep the engine from being handed a query it can only
// reject: an open phrase (the apostrophe is its delimiter), unbalanced
// groups (only the counts are compared) or a double quote. The search button
// follows them as the query is typed.
//
// The bound rules refuse what the engine could take but should not: a query
// longer than the bound (swish-e's memory grows with every word; thousands
// of words take gigabytes) or one holding a NUL, which would reach the
// engine cut off at it, or an "=": the engine's syntax for searching one
// field of the index ("field=word"), which this program does not offer and
// which swish-e answers with a crash, no hits or an "Unknown metaname".

constexpr int kMaxQueryCharacters = 1000;
constexpr int kMaxQueryWords = 64;

// Each is empty when the query passes; otherwise why not, in a few words.
QString queryFormProblem(const QString &query);
QString queryBoundProblem(const QString &query);

// Both, the form first.
QString queryProblem(const QString &query);

inline bool queryAllowed(const QString &query)
{
    return queryProblem(query).isEmpty();
}
