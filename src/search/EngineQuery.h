#pragma once

#include "search/SearchLanguage.h"

#include <QString>

// The query as the engine receives it. Latin queries get the Latin
// normalization. Then every character outside ASCII is folded the way the
// indexes fold their Windows-1252 documents (TranslateCharacters :ascii7:
// in the committed configurations): an argument reaches swish-e as UTF-8,
// whose bytes would never match the index's 8-bit letters. Characters that
// fold to no letter become spaces, as they split words in the documents.
QString engineQuery(const QString &typed, SearchLanguage language);

// The ASCII fold alone.
QString foldToIndexCharacters(const QString &text);
