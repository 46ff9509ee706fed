#pragma once

#include <QString>

class BookmarkNode;
class SettingsStore;

// The bookmark selected at exit is found again at the next start by its full
// path, kept under "BMLast" in the "Options" section.

// The first node, in the order the file lists them, whose full path is the
// stored one exactly (case counting); nullptr when there is none.
const BookmarkNode *findLastBookmark(const SettingsStore &store, const BookmarkNode &root);

// Stores the selected node's path; with no selection the stored one stays.
void saveLastBookmark(SettingsStore &store, const BookmarkNode *selected);
