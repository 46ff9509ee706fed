// The marking of a query's words: any query gives terms of words the engine
// could hold, and any text gives spans inside it, in order, apart, that
// begin and end on characters the engine reads as word characters. Input: the query, a line feed, the text.

#include "FuzzCheck.h"
#include "search/SearchHighlight.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace {

bool isPatternCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || c == QLatin1Char('*') || c == QLatin1Char('?');
}

// The engine folds some signs to letters (© is "c"), but never a space or
// ASCII punctuation.
bool foldsToWordCharacter(QChar c)
{
    return c.unicode() < 0x80 ? c.isLetterOrNumber() : !c.isSpace();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf(QLatin1Char('\n'));
    const QString query = split < 0 ? input : input.left(split);
    const QString text = split < 0 ? input : input.mid(split + 1);

    for (const SearchLanguage language : {SearchLanguage::Latin, SearchLanguage::English}) {
        const QList<HighlightTerm> terms = highlightTerms(query, language);
        for (const HighlightTerm &term : terms) {
            FUZZ_CHECK(!term.isEmpty());
            FUZZ_CHECK(terms.count(term) == 1);
            for (const QString &word : term) {
                FUZZ_CHECK(!word.isEmpty());
                FUZZ_CHECK(std::all_of(word.cbegin(), word.cend(), isPatternCharacter));
                FUZZ_CHECK(language == SearchLanguage::English
                    || (!word.contains(QLatin1Char('j')) && !word.contains(QLatin1Char('v'))));
            }
        }
        int end = 0;
        for (const TextSpan &span : findTerms(text, terms, language)) {
            FUZZ_CHECK(span.length > 0);
            FUZZ_CHECK(span.start >= end);
            end = span.start + span.length;
            FUZZ_CHECK(end <= text.size());
            FUZZ_CHECK(foldsToWordCharacter(text[span.start]) && foldsToWordCharacter(text[end - 1]));
        }
    }
    return 0;
}
