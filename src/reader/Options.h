#pragma once

#include "store/LatinFormatter.h"

#include <QString>

class SettingsStore;

// The program-wide option values, named after their settings keys.
struct Options
{
    // Sizes the panes can draw; a stored size outside them takes the default.
    static constexpr int kMinFontSize = 1;
    static constexpr int kMaxFontSize = 200;

    QString FontName = QStringLiteral("Tahoma");
    int FontSize = 8;
    bool Paragraphs = false;
    bool Poetry = true;
    int Style = 1;
    bool IJ = true;
    bool UV = true;
    bool AE = true;
    bool Spelling = true;
    bool SaveHistory = true;
    bool SaveLoc = true;
    bool ShowBM = true;
    bool ShowXRef = true;
    QString Theme = QStringLiteral("Desktop"); // a name of Themes::names()
    bool HideEnglish = false;
    bool Aligned = false; // verses side by side in one view

    LatinStyle latinStyle() const { return {Paragraphs, Poetry, IJ, UV, AE}; }

    // Reads the option keys of the "Options" section, each with its default;
    // a number outside its range ("FontSize" 1 to 200, "Style" 1 to 4) or a
    // "Theme" of no known name takes the default too.
    static Options read(SettingsStore &store);
    // Writes every option except SaveLoc, which the exit sequence writes last.
    void write(SettingsStore &store) const;

    // Sets one option from its settings key and stored text form, as the
    // command line's --option does. False when the key is no option key or
    // the value is not of the option's form or outside its range.
    bool set(const QString &key, const QString &value);
};
