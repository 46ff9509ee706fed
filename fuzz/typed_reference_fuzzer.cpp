// References as a reader types them: parsing never fails, an understood
// reference reads back from its abbreviation form, letter case does not
// matter, and every book suggested is a name the parser understands.

#include "FuzzCheck.h"
#include "store/BookNames.h"
#include "store/Catalogue.h"
#include "store/PassageRef.h"
#include "store/TypedReference.h"

#include <QString>

#include <cstdint>

namespace {

// Parses the input once and checks the fields that go with success or with a problem, then parses
// two variants of it and compares: the abbreviation form of an understood reference, and the
// upper-case text. isAscii limits the second variant to texts where changing case is one letter
// for one.
bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 128)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const TypedReference r = parseTypedReference(text);
    FUZZ_CHECK(r.text == text);

    if (r.ok()) {
        FUZZ_CHECK(r.book >= 1 && r.book <= kBookCount);
        FUZZ_CHECK(r.chapter >= 0 && r.verse >= 0 && r.lastChapter >= 0 && r.lastVerse >= 0);
        // A verse cannot be typed without a chapter; with neither typed, the reference is chapter
        // 1, verse 1.
        FUZZ_CHECK(r.chapterTyped || (r.chapter == 1 && !r.verseTyped));
        FUZZ_CHECK(r.verseTyped || r.verse == 1);
        FUZZ_CHECK(r.message().isEmpty() && r.suggestions.isEmpty());
        // Only the start is written out, so lastChapter and lastVerse are not compared.
        const TypedReference back = parseTypedReference(verseRefText(r.book, r.chapter, r.verse));
        FUZZ_CHECK(back.ok() && back.book == r.book && back.chapter == r.chapter && back.verse == r.verse);
    } else {
        FUZZ_CHECK(r.book == -1);
        FUZZ_CHECK(!r.message().isEmpty() && !r.message().contains(QLatin1Char('\n')));
        // An ambiguous book needs at least two suggestions, an unknown one may have some or none,
        // and other problems have none.
        if (r.problem == TypedReference::Problem::AmbiguousBook)
            FUZZ_CHECK(r.suggestions.size() >= 2);
        else if (r.problem != TypedReference::Problem::UnknownBook)
            FUZZ_CHECK(r.suggestions.isEmpty());
    }
    for (const QString &name : r.suggestions)
        FUZZ_CHECK(matchBookName(name).kind == BookNameMatch::Kind::Found);

    // Outside ASCII, upper-casing can change the letters themselves: "ß" becomes "SS".
    if (isAscii(text)) {
        const TypedReference upper = parseTypedReference(text.toUpper());
        FUZZ_CHECK(upper.problem == r.problem && upper.book == r.book && upper.chapter == r.chapter
            && upper.verse == r.verse && upper.suggestions == r.suggestions);
    }
    return 0;
}
