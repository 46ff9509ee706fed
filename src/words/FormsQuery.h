#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class FormsTable;

// The query of an "All forms" search: each word becomes "(WORD or
// zzlLEMMA ...)", the word and the lemma tokens of its lemmas, so the
// verses of any form of it are found in one engine run. What must keep its
// meaning stays as typed: the operators, phrases, a word after "not" (and a
// group after it), a word with a wildcard or "=", and a word the dictionary
// does not know.
//
// A word is looked up in the forms table; a word the table does not hold is
// asked of `lookup` (the Latin engine), which gives its lemmas. When none of
// its lemmas is one of the texts' (a spelling the texts do not use:
// "coelum"), the spellings the texts may use instead are tried in the table
// ("caelum"). A word that is a lemma itself means that lemma alone.
struct FormsExpansion
{
    QString query;
    QStringList forms; // the texts' forms of the expanded words, to mark in the verses
};

using LemmaLookup = std::function<QStringList(const QString &form)>;

class WordEngine;
// The lemmas the engine gives a form the table does not hold; none when it
// cannot answer.
LemmaLookup engineLemmas(WordEngine &engine);

FormsExpansion expandFormsQuery(const QString &typed, const FormsTable &table, const LemmaLookup &lookup = {});

// The texts' lemmas of a word: from the table, else from `lookup`, else by
// another spelling; empty when none is one of the texts'.
QStringList textLemmasOf(const QString &word, const FormsTable &table, const LemmaLookup &lookup = {});
