#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What one search by the engine answered, read from its standard output.
// The header is read by its labels, not by line numbers: swish-e 2.4.7 as
// Debian ships it puts a "# Removed stopwords:" line before the hit count.
struct EngineAnswer
{
    enum class Kind
    {
        Hits, // as many result lines as announced, then the closing "."
        NoResults, // the engine's "err: no results"
        Error, // any other "err:" line before the results
        Cut, // hits announced, but the list does not end as announced: no closing ".",
             // another number of lines, or an "err:" line amid the results
        Unreadable // neither a hit count nor an error: the engine said nothing usable
    };

    Kind kind = Kind::Unreadable;
    int hitCount = 0; // from "# Number of hits: "
    QString searchWords; // the query as the engine read it, from "# Search words: "
    bool hasIndexName = false; // the header names the index searched (swish-e -H 2)
    QString indexName; // from "# Name: ": the IndexName it was built with
    QString errorLine; // the whole "err:" line, also one that cut the results
    QStringList resultLines; // after the header, up to the line that begins with "."
    int resultLineCount = 0; // the result lines read, kept or passed on
};

EngineAnswer readEngineAnswer(const QByteArray &output);

// The same, but each result line is passed to `resultLine` as it is read (a
// view valid during the call only) instead of being kept in resultLines: a
// search that lists tens of thousands of verses copies none of its lines.
EngineAnswer readEngineAnswer(const QByteArray &output, const std::function<void(QStringView line)> &resultLine);

// The document name of a result line, "045-002.010" for either form below;
// empty when the line names no document under "text/".
QStringView documentNameOf(QStringView line);
inline QStringView documentNameOf(const QString &line)
{
    return documentNameOf(QStringView(line));
}

// A result line such as `text/045-002.010` (the path alone, as the search
// asks for it) or `387 text/045-002.010 "045-002.010" 98` (the engine's
// default form) as a passage reference, "1Mcc 2:10". Empty for a line naming no document
// under "text/" or a book outside the catalogue.
QString resultItem(const QString &line);

// The same for a document name already taken from its line.
QString resultItemOf(QStringView documentName);
