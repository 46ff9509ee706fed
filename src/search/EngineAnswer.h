#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What one search by the engine answered, read from its standard output.
// The header is read by its labels, not by line numbers: swish-e 2.4.7 as
// Debian ships it puts a "# Removed stopwords:" line before the hit count.
struct EngineAnswer
{
    enum class Kind
    {
        Hits,
        NoResults, // the engine's "err: no results"
        Error, // any other "err:" line
        Unreadable // neither a hit count nor an error: the engine said nothing usable
    };

    Kind kind = Kind::Unreadable;
    int hitCount = 0; // from "# Number of hits: "
    QString searchWords; // the query as the engine read it, from "# Search words: "
    QString errorLine; // the whole "err:" line
    QStringList resultLines; // after the header, up to the line that begins with "."
};

EngineAnswer readEngineAnswer(const QByteArray &output);

// A result line such as `387 text/045-002.010 "045-002.010" 98` as a
// passage reference, "1Mcc 2:10". Empty for a line naming no document
// under "text/" or a book outside the catalogue.
QString resultItem(const QString &line);
