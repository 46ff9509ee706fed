/*
 * Moves the option values between the settings store's section and an Options, and sets a single
 * value from text. Reading and writing go key by key, while setting by key looks the name up in
 * two tables of member pointers, one for booleans and one for numbers; FontName, being text, is
 * handled apart. The key strings stand in the reader, the writer and the setter's tables, so a key
 * renamed in one place must be renamed in the others, or its stored value is not found again.
 */
#include "reader/Options.h"

#include "reader/SettingsStore.h"

namespace {

const QString kSection = QStringLiteral("Options");

// One row of the option keys: how to reach the value in an Options.
struct BoolKey
{
    const char *key;
    // Points to a member of the type, not to a value, so one constant table serves any Options
    // object.
    bool Options::*member;
};

struct IntKey
{
    const char *key;
    int Options::*member;
};

// A boolean option with no row here cannot be set by key, even if it is read and written.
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
};

constexpr IntKey kIntKeys[] = {
    {"FontSize", &Options::FontSize},
    {"Style", &Options::Style},
};

// The comparison minds case: "ShowBM" finds its row, "showbm" gives null. The row returned lives
// in the static table, so the caller may keep the pointer.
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

} // namespace

Options Options::read(SettingsStore &store)
{
    // The defaults are the member initializers of a fresh Options, so they are stated in one place
    // only.
    const Options defaults;
    Options o;
    o.SaveHistory = store.boolean(kSection, QStringLiteral("SaveHistory"), defaults.SaveHistory);
    o.SaveLoc = store.boolean(kSection, QStringLiteral("SaveLoc"), defaults.SaveLoc);
    o.FontName = store.text(kSection, QStringLiteral("FontName"), defaults.FontName);
    o.FontSize = store.number(kSection, QStringLiteral("FontSize"), defaults.FontSize);
    o.Paragraphs = store.boolean(kSection, QStringLiteral("Paragraphs"), defaults.Paragraphs);
    o.Poetry = store.boolean(kSection, QStringLiteral("Poetry"), defaults.Poetry);
    o.Style = store.number(kSection, QStringLiteral("Style"), defaults.Style);
    o.IJ = store.boolean(kSection, QStringLiteral("IJ"), defaults.IJ);
    o.UV = store.boolean(kSection, QStringLiteral("UV"), defaults.UV);
    o.AE = store.boolean(kSection, QStringLiteral("AE"), defaults.AE);
    o.Spelling = store.boolean(kSection, QStringLiteral("Spelling"), defaults.Spelling);
    o.ShowBM = store.boolean(kSection, QStringLiteral("ShowBM"), defaults.ShowBM);
    o.ShowXRef = store.boolean(kSection, QStringLiteral("ShowXRef"), defaults.ShowXRef);
    return o;
}

void Options::write(SettingsStore &store) const
{
    store.setBoolean(kSection, QStringLiteral("SaveHistory"), SaveHistory);
    store.setText(kSection, QStringLiteral("FontName"), FontName);
    store.setNumber(kSection, QStringLiteral("FontSize"), FontSize);
    store.setBoolean(kSection, QStringLiteral("Paragraphs"), Paragraphs);
    store.setBoolean(kSection, QStringLiteral("Poetry"), Poetry);
    store.setNumber(kSection, QStringLiteral("Style"), Style);
    store.setBoolean(kSection, QStringLiteral("IJ"), IJ);
    store.setBoolean(kSection, QStringLiteral("UV"), UV);
    store.setBoolean(kSection, QStringLiteral("AE"), AE);
    store.setBoolean(kSection, QStringLiteral("Spelling"), Spelling);
    store.setBoolean(kSection, QStringLiteral("ShowBM"), ShowBM);
    store.setBoolean(kSection, QStringLiteral("ShowXRef"), ShowXRef);
}

// "FontSize" misses the boolean table, is found among the numbers, and the parser is handed the
// address of this object's FontSize; the parser's result is the answer.
bool Options::set(const QString &key, const QString &value)
{
    if (key == QLatin1String("FontName")) {
        FontName = value;
        return true;
    }
    if (const BoolKey *row = findBool(key))
        return parseSettingsBoolean(value, &(this->*(row->member)));
    if (const IntKey *row = findInt(key))
        return parseSettingsNumber(value, &(this->*(row->member)));
    return false;
}
