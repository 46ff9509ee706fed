/*
 * Rewrites a typed query in one pass from left to right, replacing plain words with groups of
 * alternatives and copying the rest. expandFormsQuery splits the text and tracks "not" and the
 * parentheses; textLemmasOf finds a word's lemmas through the table, the lookup and then other
 * spellings. Only lemmas that have forms in the table are used, so a word without one stays as
 * typed.
 */
#include "words/FormsQuery.h"

#include "words/FormsTable.h"
#include "words/WordAnswer.h"
#include "words/WordEngine.h"

namespace {

bool isOperator(const QString &word)
{
    const QString lower = word.toLower();
    return lower == QLatin1String("and") || lower == QLatin1String("or") || lower == QLatin1String("not");
}

// Letters only: a digit, wildcard or "=" anywhere makes the expander leave the word alone.
bool isPlainWord(const QString &word)
{
    for (const QChar c : word) {
        if (!c.isLetter())
            return false;
    }
    return !word.isEmpty();
}

// A word that is itself one of its lemmas (a headword: "caritas", not the
// form of careo it also is) means that lemma.
QStringList usedLemmas(const QString &form, const QStringList &lemmas, const FormsTable &table)
{
    if (lemmas.contains(form) && !table.formsOf(form).isEmpty())
        return {form};
    QStringList used;
    for (const QString &lemma : lemmas) {
        if (!table.formsOf(lemma).isEmpty())
            used << lemma;
    }
    return used;
}

// Spellings of the same word the texts may use: ae, oe and e stand for one
// another, as do ti and ci before a vowel, and y and i.
QStringList otherSpellings(const QString &form)
{
    // Each spelling differs from the form in one place, since every swap starts again from the
    // original. "coelum" gives "caelum", "celum" and "coaelum", in that order, and the caller
    // takes the first that leads to a lemma.
    static const QList<QPair<QString, QString>> swaps {{QStringLiteral("oe"), QStringLiteral("ae")},
        {QStringLiteral("ae"), QStringLiteral("oe")}, {QStringLiteral("oe"), QStringLiteral("e")},
        {QStringLiteral("ae"), QStringLiteral("e")}, {QStringLiteral("e"), QStringLiteral("ae")},
        {QStringLiteral("ti"), QStringLiteral("ci")}, {QStringLiteral("ci"), QStringLiteral("ti")},
        {QStringLiteral("y"), QStringLiteral("i")}, {QStringLiteral("i"), QStringLiteral("y")}};
    QStringList spellings;
    for (const auto &swap : swaps) {
        for (qsizetype at = form.indexOf(swap.first); at >= 0; at = form.indexOf(swap.first, at + 1)) {
            QString other = form;
            other.replace(at, swap.first.size(), swap.second);
            if (!spellings.contains(other))
                spellings << other;
        }
    }
    return spellings;
}

} // namespace

QStringList textLemmasOf(const QString &word, const FormsTable &table, const LemmaLookup &lookup)
{
    const QString form = foldLatinWord(word);
    QStringList lemmas = table.holds(form) ? table.lemmas(form) : (lookup ? lookup(form) : QStringList());
    lemmas = usedLemmas(form, lemmas, table);
    // A form the table holds is settled even when none of its lemmas is used; other spellings are
    // tried only for a form it does not hold.
    if (!lemmas.isEmpty() || table.holds(form))
        return lemmas;
    for (const QString &other : otherSpellings(form)) {
        // Other spellings are looked up in the table alone and never passed to lookup.
        if (table.holds(other)) {
            lemmas = usedLemmas(other, table.lemmas(other), table);
            if (!lemmas.isEmpty())
                return lemmas;
        }
    }
    return lemmas;
}

FormsExpansion expandFormsQuery(const QString &typed, const FormsTable &table, const LemmaLookup &lookup)
{
    FormsExpansion expansion;
    QString out;
    int depth = 0;
    int keptDepth = -1; // inside a group after "not": kept as typed
    bool afterNot = false;
    qsizetype i = 0;
    while (i < typed.size()) {
        const QChar c = typed.at(i);
        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('(')) {
            // Remembers the depth outside the group. For "not (a (b) c)" that is 0, so the inner
            // ")" returns to depth 1 and changes nothing, and the outer one returns to 0 and ends
            // the kept stretch.
            if (afterNot && keptDepth < 0)
                keptDepth = depth;
            afterNot = false;
            ++depth;
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            if (keptDepth == depth)
                keptDepth = -1;
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // A phrase stays as typed.
            const qsizetype end = typed.indexOf(QLatin1Char('\''), i + 1);
            // A phrase without its closing quote runs to the end of the query.
            const qsizetype stop = end < 0 ? typed.size() : end + 1;
            out += typed.mid(i, stop - i);
            i = stop;
            afterNot = false;
            continue;
        }
        // The character at i is none of the stop characters, so the word has at least one
        // character and the outer loop always moves on.
        qsizetype end = i;
        while (end < typed.size() && !typed.at(end).isSpace() && typed.at(end) != QLatin1Char('(')
            && typed.at(end) != QLatin1Char(')') && typed.at(end) != QLatin1Char('\''))
            ++end;
        const QString word = typed.mid(i, end - i);
        i = end;
        if (isOperator(word)) {
            out += word;
            // White space leaves this flag set, so it reaches the next word, group or phrase;
            // another operator clears it.
            afterNot = word.toLower() == QLatin1String("not");
            continue;
        }
        const bool kept = afterNot || keptDepth >= 0 || !isPlainWord(word);
        afterNot = false;
        const QStringList lemmas = kept ? QStringList() : textLemmasOf(word, table, lookup);
        if (lemmas.isEmpty()) {
            out += word;
            continue;
        }
        // The typed word comes first, then one token per lemma. The parentheses keep the "or" list
        // together beside the operators around it.
        QStringList alternatives {word};
        for (const QString &lemma : lemmas) {
            alternatives << lemmaToken(lemma);
            for (const QString &form : table.formsOf(lemma)) {
                // Two lemmas or two words can share a form; each is listed once.
                if (!expansion.forms.contains(form))
                    expansion.forms << form;
            }
        }
        out += QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    expansion.query = out;
    return expansion;
}

// The returned function keeps a reference to the engine, so the engine must outlive it. A failed
// answer gives an empty list and its error text is dropped.
LemmaLookup engineLemmas(WordEngine &engine)
{
    return [&engine](const QString &form) {
        QString text;
        QString error;
        return engine.answer(form, &text, &error) ? parseWordAnswer(text).lemmas() : QStringList();
    };
}
