#include "reader/LongLines.h"

bool needsWrapAnywhere(QStringView text)
{
    // A run longer than the limit holds one of every (limit + 1)-th
    // characters, so only those are looked at, and around those that are no
    // white space the run is measured.
    constexpr qsizetype step = kLongestRunWrappedAtWords + 1;
    const qsizetype n = text.size();
    for (qsizetype at = kLongestRunWrappedAtWords; at < n; at += step) {
        if (text[at].isSpace())
            continue;
        qsizetype from = at;
        while (from > 0 && !text[from - 1].isSpace())
            --from;
        qsizetype to = at + 1;
        while (to < n && !text[to].isSpace() && to - from <= kLongestRunWrappedAtWords)
            ++to;
        if (to - from > kLongestRunWrappedAtWords)
            return true;
    }
    return false;
}
