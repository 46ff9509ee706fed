#include "reader/LongLines.h"

bool needsWrapAnywhere(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRunWrappedAtWords)
            return true;
    }
    return false;
}
