#pragma once

#include <QString>

// Which text a search or an index is about. Each has its own index file in
// the data directory, named by its letter: "l.idx" and "e.idx".
enum class SearchLanguage
{
    Latin,
    English
};

inline QString indexFileName(SearchLanguage language)
{
    return language == SearchLanguage::Latin ? QStringLiteral("l.idx") : QStringLiteral("e.idx");
}

// The IndexName the language's configuration gives its index; a search
// reads it back from the index header to tell one index from the other.
inline QString indexTitle(SearchLanguage language)
{
    return language == SearchLanguage::Latin ? QStringLiteral("Quillmere Latin") : QStringLiteral("Quillmere English");
}

inline QString languageName(SearchLanguage language)
{
    return language == SearchLanguage::Latin ? QStringLiteral("Latin") : QStringLiteral("English");
}
