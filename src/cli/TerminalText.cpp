/*
 * Finds out whether standard output is a terminal and makes control characters visible, so that
 * callers can escape for a screen and leave piped text unchanged.
 */
#include "cli/TerminalText.h"

#include <unistd.h>

namespace {

bool isEscaped(char16_t c)
{
    if (c == u'\t' || c == u'\n')
        return false;
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

} // namespace

QString escapeControlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // Two upper-case hex digits: ESC (0x1b) becomes \x1B.
        if (isEscaped(ch.unicode()))
            out += QStringLiteral("\\x")
                + QString::number(ch.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

bool standardOutputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}
