#pragma once

#include <QString>

// The query with double quotes as the engine's phrase marks: "good shepherd"
// searches as 'good shepherd' does. The engine is told the apostrophe marks
// phrases, so a double quote would otherwise be taken as part of a word.
QString withApostrophePhrases(const QString &query);
