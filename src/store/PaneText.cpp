#include "store/PaneText.h"

PaneText englishPaneText(const QString &english)
{
    PaneText pane {english, {}, 0};
    if (english.isEmpty())
        return pane;
    qsizetype pairs = 0; // CR LF pairs so far
    // Room for verses of a usual length, so few chapters grow the list.
    pane.lines.reserve(english.size() / 48 + 2);
    pane.lines.append({0, 0});
    for (qsizetype at = english.indexOf(QLatin1Char('\n')); at >= 0; at = english.indexOf(QLatin1Char('\n'), at + 1)) {
        if (at > 0 && english[at - 1] == QLatin1Char('\r'))
            ++pairs;
        pane.lines.append({at + 1, static_cast<int>(at + 1 - pairs)});
    }
    pane.length = static_cast<int>(english.size() - pairs);
    return pane;
}
