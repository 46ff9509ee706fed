#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One form line of the Latin engine: "dix.it   V  3 1 PERF ACTIVE IND 3 S".
struct WordForm
{
    QString stem; // "dix"
    QString ending; // "it"; empty for an invariable word
    QString partOfSpeech; // "V"
    QStringList codes; // "3" "1" "PERF" "ACTIVE" "IND" "3" "S"
    QStringList remarks; // age and frequency: "Early", "uncommon"

    // The codes in words: "V 3rd conj. perfect active indicative, 3rd person singular".
    QString described() const;
};

// The forms of one dictionary entry, the entry and its meanings. An enclitic
// or an affix ("que TACKON") has no dictionary line; its meaning says it.
struct WordEntry
{
    QList<WordForm> forms;
    QString dictionary; // "dico, dicere, dixi, dictus  V (3rd)   [XXXAO]", as printed
    QString headword; // "dico, dicere, dixi, dictus"
    QString lemma; // "dico", folded (lower case, i for j, u for v); empty for an affix
    QStringList meanings;

    // "dico, dicere, dixi, dictus - say, declare, state"
    QString shortForm() const;
};

// The engine's whole answer to one word.
struct WordAnswer
{
    enum class Kind
    {
        Known,
        Unknown, // "word ==== UNKNOWN"
        Empty, // no answer at all (the single letters a, e, o)
        Unreadable // a line the parser does not know; error says which
    };

    Kind kind = Kind::Empty;
    QList<WordEntry> entries;
    QStringList notes; // the engine's remarks on spelling ("Syncope ...", "Word mod ...")
    bool compound = false; // read as two words joined, which the engine calls a guess
    QString error;

    // The distinct lemmas, in order; none for an answer read as two words.
    QStringList lemmas() const;
};

// Reads the lines the engine printed for one word, without the prompts.
WordAnswer parseWordAnswer(const QString &text);

// The fold under which forms and lemmas are compared: lower case, i for j,
// u for v, ae for æ, oe for œ, e for ë.
QString foldLatinWord(const QString &word);
