#pragma once

#include "search/SearchLanguage.h"

#include <QList>
#include <QString>

// Whether a language's index still matches the texts of the data directory.
enum class IndexState
{
    Current,
    Stale, // older than a verse file of its language
    Missing // the index or its property file is not there
};

IndexState indexState(const QString &dataDir, SearchLanguage language);

// The languages whose index is stale or missing, Latin first.
QList<SearchLanguage> indexesToBuild(const QString &dataDir);
