/*
 * Finds the words of a query in a text, so that they can be marked. highlightTerms cuts the query
 * into tokens, drops metanames, then walks the rest with a nesting depth and a negation flag to
 * keep the operands that are not excluded. findTerms folds the text, splits it into words and
 * tries the terms at each one. The two sides meet only because both end in the engine's spelling.
 * Matching works on folded positions, and the origin list brings a hit back to the caller's
 * characters.
 */
#include "search/SearchHighlight.h"

#include "search/EngineQuery.h"

#include <algorithm>

namespace {

// After the fold to the index characters only ASCII is left; the engine's
// words are its runs of letters and digits.
bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

bool isWildcard(QChar c)
{
    return c == QLatin1Char('*') || c == QLatin1Char('?');
}

QChar lowerAscii(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
}

// The engine's spelling of a piece of text: Latin normalized, folded, lower case.
QString engineSpelling(const QString &text, SearchLanguage language)
{
    QString folded = engineQuery(text, language);
    for (QChar &c : folded)
        c = lowerAscii(c);
    return folded;
}

// ---- the query --------------------------------------------------------------

struct Token
{
    enum class Kind
    {
        Word,
        Phrase,
        Open,
        Close
    };
    Kind kind;
    QString text;
};

QList<Token> tokensOf(const QString &query)
{
    QList<Token> tokens;
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            tokens.append({Token::Kind::Word, word});
        word.clear();
    };
    for (qsizetype i = 0; i < query.size(); ++i) {
        const QChar c = query[i];
        if (c == QLatin1Char('\'')) {
            endWord();
            // A quote that is never closed makes a phrase of the rest; close then lies past the
            // last character and the loop ends.
            qsizetype close = query.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0)
                close = query.size();
            tokens.append({Token::Kind::Phrase, query.mid(i + 1, close - i - 1)});
            i = close;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            endWord();
            tokens.append({c == QLatin1Char('(') ? Token::Kind::Open : Token::Kind::Close, QString()});
        } else if (c.isSpace()) {
            endWord();
        } else {
            word += c;
        }
    }
    endWord();
    return tokens;
}

// "meta=word", "meta= word" and "meta =word" limit the word to a metaname;
// the metaname itself is no word of the text.
QList<Token> withoutMetanames(const QList<Token> &tokens)
{
    QList<Token> kept;
    for (Token token : tokens) {
        if (token.kind == Token::Kind::Word) {
            // For "meta =word" the name is already in kept as a word of its own, so it is taken
            // back out. A lone "=" does the same and is then dropped as empty, which covers "meta
            // = word".
            if (token.text.startsWith(QLatin1Char('=')) && !kept.isEmpty() && kept.last().kind == Token::Kind::Word)
                kept.removeLast();
            token.text = token.text.mid(token.text.lastIndexOf(QLatin1Char('=')) + 1);
            if (token.text.isEmpty())
                continue;
        }
        kept.append(token);
    }
    return kept;
}

bool isOperator(const QString &lowerWord)
{
    if (lowerWord == QLatin1String("and") || lowerWord == QLatin1String("or") || lowerWord == QLatin1String("not"))
        return true;
    if (!lowerWord.startsWith(QLatin1String("near")))
        return false;
    // all_of holds for an empty rest, so "near" and "near5" are operators while "nearby" is a
    // word.
    return std::all_of(lowerWord.cbegin() + 4, lowerWord.cend(), [](QChar c) { return c.isDigit(); });
}

// The words of one operand in the engine's spelling. The engine splits a
// typed word at a character that is no word character ("bar-jona") and
// looks for each part on its own; a phrase keeps its words together.
HighlightTerm wordsOf(const QString &operand, SearchLanguage language)
{
    HighlightTerm words;
    QString word;
    const auto endWord = [&] {
        // A piece made of wildcards alone is dropped: a lone "*" would match every word of the
        // text.
        if (std::any_of(word.cbegin(), word.cend(), isWordCharacter))
            words << word;
        word.clear();
    };
    for (const QChar c : engineSpelling(operand, language)) {
        if (isWordCharacter(c) || isWildcard(c))
            word += c;
        else
            endWord();
    }
    endWord();
    return words;
}

// ---- the text ---------------------------------------------------------------

// The text in the engine's spelling, with the position in the original text
// of each of its characters (a ligature gives two).
struct FoldedText
{
    QString text;
    QList<int> origin;
};

FoldedText foldText(QStringView text, SearchLanguage language)
{
    FoldedText folded;
    folded.text.reserve(text.size());
    folded.origin.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // j and v are ASCII too, but in Latin they change letter, so they must take the long way
        // through engineSpelling.
        const bool plain
            = c.unicode() < 0x80 && !(language == SearchLanguage::Latin && QStringView(u"jJvV").contains(c));
        const QString piece = plain ? QString(lowerAscii(c)) : engineSpelling(QString(c), language);
        for (const QChar p : piece) {
            folded.text += p;
            // One entry per folded character keeps both lists the same length: "cælum" becomes
            // "caelum" with origins 0, 1, 1, 2, 3, 4.
            folded.origin.append(static_cast<int>(i));
        }
    }
    return folded;
}

struct Word
{
    int start; // in the folded text
    int end;
};

QList<Word> textWords(const QString &folded)
{
    QList<Word> words;
    const int n = static_cast<int>(folded.size());
    for (int i = 0; i < n;) {
        if (!isWordCharacter(folded[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && isWordCharacter(folded[i]))
            ++i;
        words.append({start, i});
    }
    return words;
}

// A trailing "*" matches any rest, "?" any one character.
bool matches(QStringView pattern, QStringView word)
{
    qsizetype at = 0;
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const QChar p = pattern[k];
        // Tested before the length check, so "ab*" also matches "ab" itself. A "*" elsewhere is
        // compared as a plain character and, as words hold only letters and digits, fails.
        if (p == QLatin1Char('*') && k == pattern.size() - 1)
            return true;
        if (at >= word.size() || (p != QLatin1Char('?') && p != word[at]))
            return false;
        ++at;
    }
    return at == word.size();
}

QList<TextSpan> merged(QList<TextSpan> spans)
{
    std::sort(spans.begin(), spans.end(), [](const TextSpan &a, const TextSpan &b) { return a.start < b.start; });
    QList<TextSpan> out;
    for (const TextSpan &span : spans) {
        // Strictly less, so spans that only touch stay apart: {0, 3} and {3, 2} remain two.
        if (!out.isEmpty() && span.start < out.last().start + out.last().length) {
            TextSpan &last = out.last();
            // The larger end wins, since a span may lie inside the last one: {0, 5} with {3, 4}
            // gives {0, 7}, but with {1, 2} it stays {0, 5}.
            last.length = std::max(last.start + last.length, span.start + span.length) - last.start;
        } else {
            out.append(span);
        }
    }
    return out;
}

} // namespace

QList<HighlightTerm> highlightTerms(const QString &query, SearchLanguage language)
{
    QList<HighlightTerm> terms;
    int depth = 0;
    int excludedBelow = -1; // the depth at which a "not (" began
    bool negated = false;
    for (const Token &token : withoutMetanames(tokensOf(query))) {
        switch (token.kind) {
        case Token::Kind::Open:
            // Only the outermost excluded group is remembered; a group nested in it is excluded
            // anyway.
            if (negated && excludedBelow < 0)
                excludedBelow = depth;
            negated = false;
            ++depth;
            continue;
        case Token::Kind::Close:
            // In "not (a (b) c) d" the group began at depth 0: the inner ")" returns to 1 and c
            // stays excluded, the outer one returns to 0 and d counts again. A surplus ")" stops
            // at 0.
            depth = std::max(depth - 1, 0);
            if (excludedBelow >= depth)
                excludedBelow = -1;
            negated = false;
            continue;
        case Token::Kind::Word:
            if (const QString lower = token.text.toLower(); isOperator(lower)) {
                if (lower == QLatin1String("not"))
                    negated = !negated;
                continue;
            }
            break;
        case Token::Kind::Phrase:
            break;
        }
        const bool wanted = !negated && excludedBelow < 0;
        // A "not" covers one operand: "not a b" drops a and keeps b.
        negated = false;
        if (!wanted)
            continue;
        const HighlightTerm words = wordsOf(token.text, language);
        const auto add = [&terms](const HighlightTerm &term) {
            // An empty term has to stay out, because findTerms would index words[w - 1] for it.
            if (!term.isEmpty() && !terms.contains(term))
                terms.append(term);
        };
        if (token.kind == Token::Kind::Phrase) {
            add(words);
        } else {
            for (const QString &word : words)
                add(HighlightTerm {word});
        }
    }
    return terms;
}

QList<TextSpan> findTerms(QStringView text, const QList<HighlightTerm> &terms, SearchLanguage language)
{
    if (terms.isEmpty())
        return {};
    const FoldedText folded = foldText(text, language);
    const QList<Word> words = textWords(folded.text);
    const QStringView foldedView(folded.text);
    QList<TextSpan> spans;
    for (qsizetype w = 0; w < words.size(); ++w) {
        for (const HighlightTerm &term : terms) {
            if (w + term.size() > words.size())
                continue;
            bool all = true;
            for (qsizetype k = 0; k < term.size() && all; ++k) {
                const Word &word = words[w + k];
                all = matches(term[k], foldedView.mid(word.start, word.end - word.start));
            }
            if (!all)
                continue;
            const int start = folded.origin[words[w].start];
            // The last character is mapped first and 1 added after, as end itself may lie past the
            // origin list. For "cælum" origin[5] is 4, so the span is {0, 5}.
            const int end = folded.origin[words[w + term.size() - 1].end - 1] + 1;
            spans.append({start, end - start});
        }
    }
    // Two terms can hit the same word, as "ab" and "a*" do, and merging makes that one span.
    return merged(spans);
}
