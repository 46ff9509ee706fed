#pragma once

#include "store/LatinFormatter.h"

#include <QString>

class SettingsStore;

// The program-wide option values, named after their settings keys.
struct Options
{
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

    LatinStyle latinStyle() const { return {Paragraphs, Poetry, IJ, UV, AE}; }

    // Reads the option keys of the "Options" section, each with its default.
    static Options read(SettingsStore &store);
    // Writes every option except SaveLoc, which the exit sequence writes last.
    void write(SettingsStore &store) const;

    // Sets one option from its settings key and stored text form, as the
    // command line's --option does. False when the key is no option key or
    // the value is not of the option's form.
    bool set(const QString &key, const QString &value);
};
