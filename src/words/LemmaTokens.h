#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

class FormsTable;
class LatinVerseForms;

// The lemma tokens of verses split by LatinVerseForms, as lemmaTokensOf()
// makes them: each distinct form is looked up in the table once.
class LemmaTokens
{
public:
    LemmaTokens(const FormsTable &table, const LatinVerseForms &forms);

    // Appends the tokens of the forms, one for each distinct lemma in the
    // order met, space-separated; false (nothing appended) when none.
    bool append(const int *forms, size_t count, QByteArray *bytes);

private:
    void lookUpTo(int form);

    const FormsTable &m_table;
    const LatinVerseForms &m_forms;
    std::vector<qsizetype> m_lemmaStarts {0}; // form i's lemma numbers, m_formLemmas[starts[i]..starts[i + 1])
    std::vector<int> m_formLemmas;
    QHash<QString, int> m_numberOfLemma;
    std::vector<QByteArray> m_tokens; // by lemma number, in Latin-1
    std::vector<unsigned> m_seenIn; // by lemma number, the verse it was last written for
    unsigned m_verse = 0;
    std::vector<int> m_verseLemmas; // the lemmas of the verse being written
};
