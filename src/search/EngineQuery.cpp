#include "search/EngineQuery.h"

#include "store/LatinNormalization.h"

namespace {

// swish-e's :ascii7: translation for U+00A0..U+00FF, as the indexes apply it
// (checked against the engine by the tests); a space where it leaves no
// letter. Note Æ and æ, which it folds to "e".
constexpr char kLatin1Fold[] = "  cloy   c    r "
                               "  23 u   1      "
                               "aaaaaaeceeeeiiii"
                               "dnooooo ouuuuy s"
                               "aaaaaaeceeeeiiii"
                               "dnooooo ouuuuy y";
static_assert(sizeof(kLatin1Fold) == 96 + 1);

} // namespace

QString foldToIndexCharacters(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            continue;
        c = QLatin1Char(u >= 0xa0 && u <= 0xff ? kLatin1Fold[u - 0xa0] : ' ');
    }
    return folded;
}

QString engineQuery(const QString &typed, SearchLanguage language)
{
    return foldToIndexCharacters(language == SearchLanguage::Latin ? normalizeLatin(typed) : typed);
}
