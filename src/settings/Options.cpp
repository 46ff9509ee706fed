/*
 * Moves the option values between an Options and the settings store, and sets single ones from
 * text. Two tables tie the boolean and number keys to their members, and reading, writing and
 * setting all go through them; the text options have their own checks and are handled one by one.
 * Reading replaces an unusable value with the default, while set() refuses it and leaves the
 * option as it was.
 */
#include "settings/Options.h"

#include "settings/LatinStyles.h"
#include "settings/SettingsStore.h"
#include "settings/Themes.h"

namespace {

const QString kSection = QStringLiteral("Options");

// One row of the option keys: how to reach the value in an Options.
struct BoolKey
{
    const char *key;
    bool Options::*member;
};

// A stored number outside min..max takes the option's default.
struct IntKey
{
    const char *key;
    int Options::*member;
    int min;
    int max;

    bool inRange(int value) const { return value >= min && value <= max; }
};

// A row here is enough for a boolean member to be read, written and settable by key.
constexpr BoolKey kBoolKeys[] = {
    {"SaveHistory", &Options::SaveHistory},
    {"SaveLoc", &Options::SaveLoc},
    {"Paragraphs", &Options::Paragraphs},
    {"Poetry", &Options::Poetry},
    {"IJ", &Options::IJ},
    {"UV", &Options::UV},
    {"AE", &Options::AE},
    {"Spelling", &Options::Spelling},
    {"ShowBM", &Options::ShowBM},
    {"ShowXRef", &Options::ShowXRef},
    {"ShowWord", &Options::ShowWord},
    {"SearchForms", &Options::SearchForms},
    {"HideEnglish", &Options::HideEnglish},
    {"Aligned", &Options::Aligned},
};

constexpr IntKey kIntKeys[] = {
    {"FontSize", &Options::FontSize, Options::kMinFontSize, Options::kMaxFontSize},
    {"Style", &Options::Style, LatinStyles::kMissals, LatinStyles::kOwnRules},
};

const BoolKey *findBool(const QString &key)
{
    for (const BoolKey &row : kBoolKeys) {
        if (key == QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

const IntKey *findInt(const QString &key)
{
    for (const IntKey &row : kIntKeys) {
        if (key == QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

// Exact and case-sensitive. psalmNumbering() takes anything but "Hebrew" as Vulgate, so other
// values are stopped here.
bool isPsalmNumbers(const QString &value)
{
    return value == QLatin1String("Vulgate") || value == QLatin1String("Hebrew");
}

} // namespace

Options Options::read(SettingsStore &store)
{
    const Options defaults;
    Options o;
    o.FontName = store.text(kSection, QStringLiteral("FontName"), defaults.FontName);
    o.Theme = store.text(kSection, QStringLiteral("Theme"), defaults.Theme);
    if (!Themes::isTheme(o.Theme))
        o.Theme = defaults.Theme;
    for (const IntKey &row : kIntKeys) {
        // A stored text without a leading number comes back as 0, below both minimums, so
        // "FontSize" of "abc" ends as the default 8, just as 250 does.
        const int value = store.number(kSection, QLatin1String(row.key), defaults.*(row.member));
        o.*(row.member) = row.inRange(value) ? value : defaults.*(row.member);
    }
    for (const BoolKey &row : kBoolKeys)
        o.*(row.member) = store.boolean(kSection, QLatin1String(row.key), defaults.*(row.member));
    const QString psalms = store.text(kSection, QStringLiteral("PsalmNumbers"), defaults.PsalmNumbers);
    o.PsalmNumbers = isPsalmNumbers(psalms) ? psalms : defaults.PsalmNumbers;
    if (!parseCiteAs(store.text(kSection, QStringLiteral("CiteAs"), citeAsText(defaults.CiteAsForm)), &o.CiteAsForm))
        o.CiteAsForm = defaults.CiteAsForm;
    return o;
}

// Fills only the store's memory; the file changes when the store is synced.
void Options::write(SettingsStore &store) const
{
    store.setText(kSection, QStringLiteral("FontName"), FontName);
    store.setText(kSection, QStringLiteral("CiteAs"), citeAsText(CiteAsForm));
    store.setText(kSection, QStringLiteral("Theme"), Theme);
    for (const IntKey &row : kIntKeys)
        store.setNumber(kSection, QLatin1String(row.key), this->*(row.member));
    for (const BoolKey &row : kBoolKeys) {
        // Told apart by member pointer, not by key text. Changing SaveLoc and calling write()
        // leaves its stored value alone.
        if (row.member != &Options::SaveLoc)
            store.setBoolean(kSection, QLatin1String(row.key), this->*(row.member));
    }
    store.setText(kSection, QStringLiteral("PsalmNumbers"), PsalmNumbers);
}

bool Options::set(const QString &key, const QString &value)
{
    if (key == QLatin1String("FontName")) {
        FontName = value;
        return true;
    }
    if (key == QLatin1String("PsalmNumbers")) {
        if (!isPsalmNumbers(value))
            return false;
        PsalmNumbers = value;
        return true;
    }
    if (key == QLatin1String("CiteAs"))
        return parseCiteAs(value, &CiteAsForm);
    if (key == QLatin1String("Theme")) {
        if (!Themes::isTheme(value))
            return false;
        Theme = value;
        return true;
    }
    // The parser ignores case and outer spaces and writes the member only when it knows the word.
    if (const BoolKey *row = findBool(key))
        return parseSettingsBoolean(value, &(this->*(row->member)));
    if (const IntKey *row = findInt(key)) {
        int number = 0;
        // Checked in a local first, so a refused number never reaches the option. Text after the
        // number is ignored: "12pt" sets 12, while "0" is out of range.
        if (!parseSettingsNumber(value, &number) || !row->inRange(number))
            return false;
        this->*(row->member) = number;
        return true;
    }
    return false;
}
