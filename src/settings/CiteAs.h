#pragma once

#include <QString>

// How a copied or exported passage names its book: the catalogue
// abbreviation ("Jo 3:16"), the Douay-Rheims name ("John 3:16") or the
// Latin name ("Joannes 3:16"). Stored under "CiteAs" as "Abbreviation",
// "Douay" or "Latin".
enum class CiteAs
{
    Abbreviation,
    Douay,
    Latin
};

QString citeAsText(CiteAs form);
// False when the text is none of the stored forms.
bool parseCiteAs(const QString &text, CiteAs *form);
