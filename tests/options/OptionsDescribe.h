/*
 * Turns an Options value into one line of name=value pairs, so tests can compare two states as
 * plain strings.
 */
#pragma once

#include "settings/Options.h"

#include <QString>

// Every option in one line, so a comparison names the field that differs.
inline QString describe(const Options &o)
{
    // Each arg call fills the lowest marker still open, so the calls must keep the order of the
    // names; the second literal starts again at %1.
    return QStringLiteral("FontName=%1 FontSize=%2 Paragraphs=%3 Poetry=%4 Style=%5 IJ=%6 UV=%7 AE=%8 Spelling=%9 ")
               .arg(o.FontName)
               .arg(o.FontSize)
               .arg(o.Paragraphs)
               .arg(o.Poetry)
               .arg(o.Style)
               .arg(o.IJ)
               .arg(o.UV)
               .arg(o.AE)
               .arg(o.Spelling)
        + QStringLiteral("SaveHistory=%1 SaveLoc=%2 ShowBM=%3 ShowXRef=%4 PsalmNumbers=%5")
              .arg(o.SaveHistory)
              .arg(o.SaveLoc)
              .arg(o.ShowBM)
              .arg(o.ShowXRef)
              .arg(o.PsalmNumbers)
        + QStringLiteral(" CiteAs=") + citeAsText(o.CiteAsForm);
}
