#pragma once

#include "search/SearchLanguage.h"

#include <QList>
#include <QString>
#include <QStringList>

// The words of a query worth marking in the text it found, and where they
// stand in a pane's text.
//
// A term is one word or the words of a phrase in order, in the engine's
// spelling: lower case, folded to the index characters, and for Latin after
// the Latin normalization. A word ending in "*" stands for every word it
// begins, a "?" for any one letter. Operators ("and", "or", "near", "not"),
// metanames and everything a "not" excludes (a word, a phrase or a group in
// parentheses) are left out: the verses found do not hold those words.
using HighlightTerm = QStringList;

QList<HighlightTerm> highlightTerms(const QString &query, SearchLanguage language);

struct TextSpan
{
    int start = 0;
    int length = 0;

    friend bool operator==(const TextSpan &a, const TextSpan &b) { return a.start == b.start && a.length == b.length; }
};

// Every occurrence of the terms in the text, as the engine would match it
// (whole words, case and accents folded, and for Latin j, v and the
// ligatures read as i, u and their letters), given in the text's own
// characters: "iustitia" finds "Justitia", "caelum" finds "cælum". A phrase
// is one span from its first word to its last. In text order, overlaps
// merged.
QList<TextSpan> findTerms(QStringView text, const QList<HighlightTerm> &terms, SearchLanguage language);
