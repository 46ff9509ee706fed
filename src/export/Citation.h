#pragma once

#include "settings/CiteAs.h"

#include <QString>

// The book's name in the form; a psalm is named alone ("Psalm 22",
// "Psalmus 22") when the reference stays in one psalm.
QString citedBookName(int book, CiteAs form, bool oneChapter = true);

// "Jo 3:16", "Jo 3:16-18", "Gn 1:26-2:3", and with firstVerse 0 the whole
// chapters: "Jo 3", "Ps 22-24".
// With bothPsalmNumbers a psalm within one chapter also gives its Hebrew
// number where it differs: "Ps 22 (23)", "Ps 22 (23):1", "Ps 113:9 (115:1)".
QString citedReference(int book, int firstChapter, int firstVerse, int lastChapter, int lastVerse, CiteAs form,
    bool bothPsalmNumbers = false);
