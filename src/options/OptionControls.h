#pragma once

#include "settings/CiteAs.h"
#include "settings/LatinStyles.h"

#include <QString>

struct Options;

// What the options dialog's controls hold, without the widgets, so that
// filling and applying can be checked on their own.
struct OptionControls
{
    QString fontName; // lblFontName
    QString fontSize; // lblFontSize: the size in points as decimal text
    bool verseCts = false; // optVerseCts selected, else optVerseNew
    bool poetry = true; // chkPoetry, kept while it is disabled
    int style = LatinStyles::kMissals; // the selected style button, 0 when none is
    LatinDistinctions distinctions; // chkIJ, chkUV, chkAE, chkSpell
    bool saveHistory = true; // chkSaveHist
    bool saveLoc = true; // chkSaveLoc
    bool showBM = true; // chkShowBM
    bool showXRef = true; // chkShowXRef
    bool hebrewPsalms = false; // optPsalmsHebrew selected, else optPsalmsVulgate
    CiteAs citeAs = CiteAs::Abbreviation; // cmbCiteAs
    QString theme = QStringLiteral("Desktop"); // cmbTheme
    bool aligned = false; // chkAligned

    // Poetry breaks only apply to continuous text.
    bool poetryEnabled() const { return verseCts; }
    bool distinctionsEnabled() const { return LatinStyles::distinctionsEditable(style); }
};

namespace OptionValues {

// The font sizes the font chooser offers, in points.
constexpr double kMinFontSize = 6;
constexpr double kMaxFontSize = 24;

// The controls as the options fill them. The distinctions show the stored
// values even where the selected style's preset would set others, and a
// style outside 1 to 4 selects no button.
OptionControls fill(const Options &options);

// Copies the controls' values into the options. A style of 0 (no button
// selected) keeps the stored style.
void apply(const OptionControls &controls, Options &options);

// The size label's numeric value in points; 0 when the text starts with no
// number.
double fontSizeValue(const QString &text);

// The size label's numeric value rounded to a whole number of points, a
// half to the even neighbour (10.5 gives 10, 11.5 gives 12); 0 when the
// text starts with no number.
int fontSizeFromText(const QString &text);

// A size as the label shows it: "10", or "10.5" for a fractional size.
QString fontSizeText(double points);

// A size the font chooser returned, brought within its limits.
double limitFontSize(double points);

} // namespace OptionValues
