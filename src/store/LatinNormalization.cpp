/*
 * Rewrites the text through one fixed table, row by row. No row yields a letter that another row
 * replaces, so normalizing twice changes nothing more: "Væ" gives "Uae".
 */
#include "store/LatinNormalization.h"

namespace {

struct Replacement
{
    char16_t from;
    const char16_t *to;
};

// In this order; each row replaces every occurrence, case-sensitively.
constexpr Replacement kTable[] = {
    {u'j', u"i"},
    {u'J', u"I"},
    {u'v', u"u"},
    {u'V', u"U"},
    {u'\u00e6', u"ae"},
    {u'\u0153', u"oe"},
    {u'\u00eb', u"e"},
    {u'\u00c6', u"Ae"},
    {u'\u0152', u"Oe"},
};

} // namespace

QString normalizeLatin(QString text)
{
    for (const Replacement &row : kTable)
        text.replace(QChar(row.from), QString::fromUtf16(row.to));
    return text;
}
