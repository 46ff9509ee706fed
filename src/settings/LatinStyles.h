#pragma once

#include <optional>

// The four Latin distinctions the options dialog edits.
struct LatinDistinctions
{
    bool IJ = true;
    bool UV = true;
    bool AE = true;
    bool Spelling = true;

    friend bool operator==(const LatinDistinctions &a, const LatinDistinctions &b)
    {
        return a.IJ == b.IJ && a.UV == b.UV && a.AE == b.AE && a.Spelling == b.Spelling;
    }
    friend bool operator!=(const LatinDistinctions &a, const LatinDistinctions &b) { return !(a == b); }
};

// The Latin styles, numbered as the "Style" option stores them.
namespace LatinStyles {

constexpr int kMissals = 1;
constexpr int kPrintedVulgates = 2;
constexpr int kClassical = 3;
constexpr int kOwnRules = 4;

// The distinctions a style's button sets. Only the first three styles are
// presets; the reader's own rules, and any number that names no style, have
// none.
std::optional<LatinDistinctions> preset(int style);

// The distinction boxes follow the preset and may be changed by hand only
// under the reader's own rules.
bool distinctionsEditable(int style);

} // namespace LatinStyles
