/*
 * Finds a theme's fixed colours by exact, case-sensitive name, and measures contrast by
 * linearising each channel, weighting the three into a luminance and comparing two luminances.
 */
#include "settings/Themes.h"

#include <algorithm>
#include <cmath>

namespace Themes {

namespace {

double linear(std::uint32_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

QStringList names()
{
    return {kDesktop, kPaper, kNight};
}

bool isTheme(const QString &name)
{
    return names().contains(name);
}

std::optional<Colours> colours(const QString &name)
{
    if (name == kPaper)
        return Colours {0x2b2118, 0xf7f0e1, 0xc9a45c};
    if (name == kNight)
        return Colours {0xe4e0d6, 0x1b1d22, 0x3f5f8a};
    return std::nullopt;
}

double relativeLuminance(std::uint32_t rgb)
{
    return 0.2126 * linear((rgb >> 16) & 0xff) + 0.7152 * linear((rgb >> 8) & 0xff) + 0.0722 * linear(rgb & 0xff);
}

double contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter colour goes on top, so argument order does not matter; white against black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace Themes
