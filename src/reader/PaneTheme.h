#pragma once

#include <QString>

class QWidget;

namespace PaneTheme {

// Gives the pane the colours of the named theme, or the desktop's palette
// for "Desktop" and any name of no theme. The marks on the text are blended
// from the palette, so they follow.
void apply(QWidget *pane, const QString &theme);

} // namespace PaneTheme
