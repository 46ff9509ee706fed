#pragma once

#include "store/PaneText.h"

#include <QString>

// The Latin layout and orthography choices that change the displayed text.
struct LatinStyle
{
    bool Paragraphs = false; // continuous paragraphs instead of a verse a line
    bool Poetry = true; // break lines of poetry (only with Paragraphs)
    bool IJ = true; // keep i and j apart
    bool UV = true; // keep u and v apart
    bool AE = true; // keep æ, Æ, œ, Œ and ë
};

// Turns a chapter's stored Latin text into the text of the Latin pane:
// headings in capitals, paragraph and poetry marks applied or removed, and
// the letters rewritten as the style asks.
QString FormatLatin(QString text, bool Paragraphs, bool Poetry, bool IJ, bool UV, bool AE);
QString FormatLatin(const QString &text, const LatinStyle &style);

// The Latin pane's text of a chapter, as FormatLatin makes it, with where
// each of the chapter's verse lines begins in it.
PaneText latinPaneText(const QString &latin, const LatinStyle &style);
