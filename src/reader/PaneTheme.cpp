/*
 * Looks a theme's colours up by name and sets them in a widget's palette, or clears the widget's
 * own palette when the name yields none.
 */
#include "reader/PaneTheme.h"

#include "settings/Themes.h"

#include <QPalette>
#include <QWidget>

namespace PaneTheme {

void apply(QWidget *pane, const QString &theme)
{
    const std::optional<Themes::Colours> colours = Themes::colours(theme);
    if (!colours) {
        // A palette that sets nothing inherits the desktop's again.
        pane->setPalette(QPalette());
        return;
    }
    const QColor text = QColor::fromRgb(colours->text);
    const QColor background = QColor::fromRgb(colours->background);
    const QColor highlight = QColor::fromRgb(colours->highlight);
    // Starting from the present palette keeps the roles not set below.
    QPalette palette = pane->palette();
    // All three groups get the same colours, so the pane looks alike when its window loses the
    // focus or it is disabled. On equal contrast the selected text takes the text colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Highlight, highlight);
        // Selected text keeps whichever of the two reads better on the highlight.
        palette.setColor(group, QPalette::HighlightedText,
            Themes::contrast(colours->text, colours->highlight)
                    >= Themes::contrast(colours->background, colours->highlight)
                ? text
                : background);
    }
    pane->setPalette(palette);
}

} // namespace PaneTheme
