// Stored settings values as a hand-edited file may hold them: the input's
// lines are the values of the keys below, in order. Checked: the start's
// reading of the store keeps every number in its range and falls back to
// the defaults otherwise; and the leading-number rule itself (spaces before
// the number and text after it change nothing, a sign only negates, digits
// alone read as their value).

#include "FuzzCheck.h"
#include "reader/Session.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "store/Catalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace {

// Stores each input line under the key at the same index in an in-memory store, then lets
// readSession read that store and checks the session it returns. On the way in, each value also
// goes alone through checkNumberRule and a fresh Options. The order of the keys is part of the
// input format: moving one changes what existing inputs mean, and the check on "Paragraphs" relies
// on its index.
constexpr const char *kKeys[] = {"FormWidth", "FormHeight", "MainLeft", "MainTop", "BMTop", "BMLeft", "XRefTop",
    "XRefLeft", "FormState", "LB", "LC", "LV", "FontSize", "DisplaySize", "Style", "Paragraphs", "Poetry", "IJ", "UV",
    "AE", "Spelling", "SaveHistory", "SaveLoc", "ShowBM", "ShowXRef", "Bookmark1", "FontName"};

// The font size for each DisplaySize from 1 to 8, found at the value minus one: 3 gives 9.
constexpr std::array<int, 8> kDisplaySizeFonts = {6, 8, 9, 10, 12, 14, 16, 18};

bool isDigit(QChar c)
{
    // Only 0 to 9 count here; QChar::isDigit would also accept the decimal digits of other
    // scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void checkNumberRule(const QString &text)
{
    int value = 0;
    const bool ok = parseSettingsNumber(text, &value);
    int again = 0;
    FUZZ_CHECK(parseSettingsNumber(QLatin1Char(' ') + text, &again) == ok && (!ok || again == value));
    // Text after the number is ignored, so "12" and "12x" both read as 12.
    if (ok)
        FUZZ_CHECK(parseSettingsNumber(text + QLatin1Char('x'), &again) && again == value);
    if (!text.isEmpty() && isDigit(text[0])) {
        FUZZ_CHECK(parseSettingsNumber(QLatin1Char('-') + text, &again) && again == -value);
        // Nine digits reach at most 999999999, which fits an int; ten could overflow, and toInt
        // would then return 0.
        bool allDigits = text.size() <= 9;
        for (const QChar c : text)
            allDigits = allDigits && isDigit(c);
        if (allDigits)
            FUZZ_CHECK(value == text.toInt());
    }
    bool anyDigit = false;
    for (const QChar c : text)
        anyDigit = anyDigit || isDigit(c);
    if (!anyDigit)
        FUZZ_CHECK(!ok);
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList values = input.split(QLatin1Char('\n'));
    SettingsStore store = SettingsStore::inMemory();
    const QString options = QStringLiteral("Options");
    // Lines beyond the last key are ignored, and keys without a line stay unset.
    for (qsizetype i = 0; i < values.size() && i < qsizetype(std::size(kKeys)); ++i) {
        store.setText(options, QLatin1String(kKeys[i]), values[i]);
        checkNumberRule(values[i]);
        Options o;
        if (o.set(QLatin1String(kKeys[i]), values[i]))
            FUZZ_CHECK(inRange(o.FontSize, Options::kMinFontSize, Options::kMaxFontSize) && inRange(o.Style, 1, 4));
    }
    // Both values are taken before readSession runs, because DisplaySize is expected to be gone
    // from the store afterwards.
    const QString fontSizeText = store.text(options, QStringLiteral("FontSize"), QString());
    const int displaySize = store.number(options, QStringLiteral("DisplaySize"), -1);

    const Session s = readSession(store);
    const WindowPlaces &p = s.places;
    for (const int place : {p.formWidth, p.formHeight, p.mainLeft, p.mainTop, p.bmTop, p.bmLeft, p.xrefTop, p.xrefLeft})
        FUZZ_CHECK(inRange(place, 0, kMaxTwips));
    // Zero is allowed for the bookmark and cross-reference places, but not for these four.
    FUZZ_CHECK(p.formWidth > 0 && p.formHeight > 0 && p.mainLeft > 0 && p.mainTop > 0);
    FUZZ_CHECK(p.formState == 0 || p.formState == 2);
    FUZZ_CHECK(inRange(s.location.book, 1, kBookCount));
    FUZZ_CHECK(inRange(s.options.FontSize, Options::kMinFontSize, Options::kMaxFontSize));
    FUZZ_CHECK(inRange(s.options.Style, 1, 4));
    // A DisplaySize from 1 to 8 decides the font size even when FontSize is stored as well.
    // Otherwise an empty or absent FontSize must give the default.
    if (inRange(displaySize, 1, 8))
        FUZZ_CHECK(s.options.FontSize == kDisplaySizeFonts[size_t(displaySize - 1)]);
    else if (fontSizeText.isEmpty())
        FUZZ_CHECK(s.options.FontSize == Options().FontSize);
    FUZZ_CHECK(store.number(options, QStringLiteral("DisplaySize"), -1) == -1);

    const qsizetype paragraphs = 15; // kKeys index of "Paragraphs"
    if (values.size() > paragraphs) {
        // Starts from the default, which stands if parseSettingsBoolean sets nothing.
        bool expected = Options().Paragraphs;
        parseSettingsBoolean(values[paragraphs], &expected);
        FUZZ_CHECK(s.options.Paragraphs == expected);
    }
    return 0;
}
