/*
 * Maps a style number to its fixed distinctions and tells which style may be edited by hand.
 */
#include "settings/LatinStyles.h"

namespace LatinStyles {

std::optional<LatinDistinctions> preset(int style)
{
    switch (style) {
    case kMissals:
        return LatinDistinctions {true, true, true, true};
    case kPrintedVulgates:
        // The order is IJ, UV, AE, Spelling: only UV is on.
        return LatinDistinctions {false, true, false, false};
    case kClassical:
        return LatinDistinctions {false, false, false, false};
    default:
        return std::nullopt;
    }
}

bool distinctionsEditable(int style)
{
    return style == kOwnRules;
}

} // namespace LatinStyles
