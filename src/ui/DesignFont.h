#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The designed windows are laid out in twips for Tahoma. Where the system
// has no Tahoma, the metric-compatible one of Debian's fonts-wine is loaded
// for this program alone, so captions fit their controls as designed; with
// neither, the windows use the desktop's font.
namespace DesignFont {

// fonts-wine's Tahoma, regular and bold.
QStringList wineTahomaFiles();

// Loads those of `files` that exist when the system has no Tahoma. True when
// Tahoma is there afterwards. Call once, before the first window.
bool ensureTahoma(const QStringList &files = wineTahomaFiles());

// "Tahoma" when it is available, else the desktop's font family.
QString family();

// The designed font at a size, e.g. the main window's 8.25 point.
QFont font(qreal pointSize, bool bold = false);

} // namespace DesignFont
