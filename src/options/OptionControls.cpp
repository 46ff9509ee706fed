/*
 * Carries the option values to and from a plain struct of control values, and converts the font
 * size between number and label text. fill and apply mirror each other, so an option added to one
 * needs its line in the other. A stored style out of range becomes 0 in fill, which apply skips,
 * so the odd value survives an opening and applying of the dialog.
 */
#include "options/OptionControls.h"

#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace OptionValues {

namespace {

bool isStyle(int style)
{
    return style >= LatinStyles::kMissals && style <= LatinStyles::kOwnRules;
}

} // namespace

OptionControls fill(const Options &options)
{
    OptionControls c;
    c.fontName = options.FontName;
    c.fontSize = QString::number(options.FontSize);
    c.verseCts = options.Paragraphs;
    c.poetry = options.Poetry;
    c.style = isStyle(options.Style) ? options.Style : 0;
    // Filled by position, so the order here has to match the members of LatinDistinctions.
    c.distinctions = {options.IJ, options.UV, options.AE, options.Spelling};
    c.saveHistory = options.SaveHistory;
    c.saveLoc = options.SaveLoc;
    c.showBM = options.ShowBM;
    c.showXRef = options.ShowXRef;
    // Text other than exactly "Hebrew" selects the Vulgate numbering, and apply then stores
    // "Vulgate" in its place.
    c.hebrewPsalms = options.PsalmNumbers == QLatin1String("Hebrew");
    c.citeAs = options.CiteAsForm;
    c.theme = options.Theme;
    c.aligned = options.Aligned;
    return c;
}

void apply(const OptionControls &controls, Options &options)
{
    options.FontName = controls.fontName;
    options.FontSize = fontSizeFromText(controls.fontSize);
    options.Paragraphs = controls.verseCts;
    options.Poetry = controls.poetry;
    if (isStyle(controls.style))
        options.Style = controls.style;
    options.IJ = controls.distinctions.IJ;
    options.UV = controls.distinctions.UV;
    options.AE = controls.distinctions.AE;
    options.Spelling = controls.distinctions.Spelling;
    options.SaveHistory = controls.saveHistory;
    options.ShowBM = controls.showBM;
    options.ShowXRef = controls.showXRef;
    options.PsalmNumbers = controls.hebrewPsalms ? QStringLiteral("Hebrew") : QStringLiteral("Vulgate");
    options.CiteAsForm = controls.citeAs;
    options.Theme = controls.theme;
    options.Aligned = controls.aligned;
    options.SaveLoc = controls.saveLoc;
}

double fontSizeValue(const QString &text)
{
    double value = 0;
    return parseLeadingNumber(text, &value) ? value : 0;
}

int fontSizeFromText(const QString &text)
{
    const double value = fontSizeValue(text);
    // The clamp comes before the cast because converting a double beyond int's range is undefined;
    // 3000000000 ends as 2147483647.
    const double limit = std::numeric_limits<int>::max();
    // The default rounding mode, which nothing here changes, takes a half to the even neighbour.
    return static_cast<int>(std::nearbyint(std::clamp(value, -limit, limit)));
}

QString fontSizeText(double points)
{
    return QString::number(points);
}

double limitFontSize(double points)
{
    // 4 becomes 6 and 30 becomes 24, while 10.5 stays as it is.
    return std::clamp(points, kMinFontSize, kMaxFontSize);
}

} // namespace OptionValues
