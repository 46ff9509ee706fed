#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The colour themes of the reading panes. "Desktop" follows the desktop's
// palette; the others set their own colours, each an 0xRRGGBB value.
namespace Themes {

inline const QString kDesktop = QStringLiteral("Desktop");
inline const QString kPaper = QStringLiteral("Paper");
inline const QString kNight = QStringLiteral("Night");

struct Colours
{
    std::uint32_t text;
    std::uint32_t background;
    // The colour the marks on the text are blended towards.
    std::uint32_t highlight;
};

// The themes in the order the options offer them.
QStringList names();
bool isTheme(const QString &name);

// The colours of a theme of its own; none for "Desktop" or an unknown name.
std::optional<Colours> colours(const QString &name);

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(std::uint32_t rgb);
// The contrast ratio of two colours, 1 to 21.
double contrast(std::uint32_t a, std::uint32_t b);

} // namespace Themes
