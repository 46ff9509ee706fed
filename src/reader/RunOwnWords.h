#pragma once

#include "search/NotesSearch.h"

#include <QList>

class BookmarkNode;
class Catalogue;

// The reader's own words as this run holds them, for the search of his
// notes, cross references and bookmarks: the books already read from memory
// (cross references are written only at exit), the others from their files,
// and the bookmarks from the tree. Either source may be null.
QList<OwnWordsEntry> runOwnWords(const QString &dataDir, Catalogue *catalogue, const BookmarkNode *bookmarks);
