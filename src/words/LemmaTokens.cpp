/*
 * Writes the lemma tokens of a verse from its form numbers. append() has lookUpTo() fetch the
 * lemmas of forms not met before and then works on numbers alone. Fetched lemmas are kept, so the
 * table should be complete before the first call.
 */
#include "words/LemmaTokens.h"

#include "words/FormsTable.h"
#include "words/LatinVerseForms.h"

LemmaTokens::LemmaTokens(const FormsTable &table, const LatinVerseForms &forms)
    : m_table(table)
    , m_forms(forms)
{
}

void LemmaTokens::lookUpTo(int form)
{
    // m_lemmaStarts has one entry more than the forms looked up, so this resumes at the first new
    // one. Forms in between are fetched too, as the ranges must have no gaps.
    for (int f = int(m_lemmaStarts.size()) - 1; f <= form; ++f) {
        for (const QString &lemma : m_table.lemmas(m_forms.form(f))) {
            auto number = m_numberOfLemma.constFind(lemma);
            if (number == m_numberOfLemma.cend()) {
                number = m_numberOfLemma.insert(lemma, int(m_tokens.size()));
                m_tokens.push_back(lemmaToken(lemma).toLatin1());
                // Zero means in no verse yet, as append() counts verses from 1.
                m_seenIn.push_back(0);
            }
            m_formLemmas.push_back(*number);
        }
        m_lemmaStarts.push_back(qsizetype(m_formLemmas.size()));
    }
}

bool LemmaTokens::append(const int *forms, size_t count, QByteArray *bytes)
{
    // Numbered verses: a lemma seen in an earlier one is not seen in this one.
    ++m_verse;
    m_verseLemmas.clear();
    qsizetype length = 0;
    for (size_t i = 0; i < count; ++i) {
        const int form = forms[i];
        if (form + 1 >= int(m_lemmaStarts.size()))
            lookUpTo(form);
        for (qsizetype l = m_lemmaStarts[size_t(form)]; l < m_lemmaStarts[size_t(form) + 1]; ++l) {
            const int lemma = m_formLemmas[size_t(l)];
            // Comparing verse numbers spares clearing the marks for each verse.
            if (m_seenIn[size_t(lemma)] == m_verse)
                continue;
            m_seenIn[size_t(lemma)] = m_verse;
            m_verseLemmas.push_back(lemma);
            length += m_tokens[size_t(lemma)].size() + 1;
        }
    }
    if (m_verseLemmas.empty())
        return false;
    // One allocation for the verse's line.
    bytes->reserve(bytes->size() + length + 2);
    for (size_t i = 0; i < m_verseLemmas.size(); ++i) {
        if (i > 0)
            bytes->append(' ');
        const QByteArray &token = m_tokens[size_t(m_verseLemmas[i])];
        bytes->append(token.constData(), token.size());
    }
    return true;
}
