#pragma once

#include <QString>

// Verse text bound for a terminal: every control character other than tab
// and line feed (C0, DEL and C1) is written as a visible escape "\xHH", so a
// verse file cannot move the cursor, change colours or retitle the window.
// Everything else, backslashes included, stays as it is.
QString escapeControlCharacters(const QString &text);

// True when standard output is a terminal rather than a pipe or a file.
bool standardOutputIsTerminal();
