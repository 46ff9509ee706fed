/*
 * Converts between a citation form and its stored word; parsing compares against the written
 * words, so both directions share one spelling.
 */
#include "settings/CiteAs.h"

QString citeAsText(CiteAs form)
{
    switch (form) {
    case CiteAs::Douay:
        return QStringLiteral("Douay");
    case CiteAs::Latin:
        return QStringLiteral("Latin");
    case CiteAs::Abbreviation:
        break;
    }
    return QStringLiteral("Abbreviation");
}

bool parseCiteAs(const QString &text, CiteAs *form)
{
    for (CiteAs candidate : {CiteAs::Abbreviation, CiteAs::Douay, CiteAs::Latin}) {
        if (text == citeAsText(candidate)) {
            *form = candidate;
            return true;
        }
    }
    // The match is case-sensitive, and *form stays untouched without one.
    return false;
}
