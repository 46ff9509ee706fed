#pragma once

#include "settings/CiteAs.h"
#include "store/LatinFormatter.h"
#include "store/PsalmNumbering.h"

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
    // How the reader types psalm numbers: "Vulgate" or "Hebrew".
    QString PsalmNumbers = QStringLiteral("Vulgate");
    // How copies and exports name a passage (see Citation.h).
    CiteAs CiteAsForm = CiteAs::Abbreviation;
    bool ShowWord = false; // the word panel
    bool SearchForms = false; // "All forms" in the search frame
    QString Theme = QStringLiteral("Desktop"); // a name of Themes::names()
    bool HideEnglish = false;
    bool Aligned = false; // verses side by side in one view

    LatinStyle latinStyle() const { return {Paragraphs, Poetry, IJ, UV, AE}; }
    PsalmNumbering::Numbering psalmNumbering() const
    {
        return PsalmNumbers == QLatin1String("Hebrew") ? PsalmNumbering::Numbering::Hebrew
                                                       : PsalmNumbering::Numbering::Vulgate;
    }

    // Reads the option keys of the "Options" section, each with its default;
    // a number outside its range ("FontSize" 1 to 200, "Style" 1 to 4), a
    // "PsalmNumbers" other than "Vulgate" or "Hebrew", a "CiteAs" that is
    // none of its forms, or a "Theme" of no known name takes the default too.
    static Options read(SettingsStore &store);
    // Writes every option except SaveLoc, which the exit sequence writes last.
    void write(SettingsStore &store) const;

    // Sets one option from its settings key and stored text form, as the
    // command line's --option does. False when the key is no option key or
    // the value is not of the option's form or outside its range.
    bool set(const QString &key, const QString &value);
};
