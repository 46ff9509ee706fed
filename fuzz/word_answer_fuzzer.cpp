// The reader of the Latin engine's answer to a word: any bytes give one of
// its kinds; an unreadable answer names its reason and gives no lemma; a
// known one holds entries whose lemmas are letters a to z.

#include "FuzzCheck.h"
#include "words/WordAnswer.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const WordAnswer answer = parseWordAnswer(text);
    switch (answer.kind) {
    case WordAnswer::Kind::Unreadable:
        FUZZ_CHECK(!answer.error.isEmpty());
        FUZZ_CHECK(answer.entries.isEmpty());
        FUZZ_CHECK(answer.lemmas().isEmpty());
        break;
    case WordAnswer::Kind::Unknown:
    case WordAnswer::Kind::Empty:
        FUZZ_CHECK(answer.entries.isEmpty());
        break;
    case WordAnswer::Kind::Known:
        FUZZ_CHECK(answer.error.isEmpty());
        break;
    }
    for (const QString &lemma : answer.lemmas()) {
        FUZZ_CHECK(!lemma.isEmpty());
        for (const QChar c : lemma)
            FUZZ_CHECK(c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    }
    for (const WordEntry &entry : answer.entries) {
        for (const WordForm &form : entry.forms)
            FUZZ_CHECK(form.described().startsWith(form.partOfSpeech));
        entry.shortForm();
    }
    return 0;
}
