#pragma once

#include "bookmarks/BookmarkNode.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Merging the bookmark file another program saved while this run had its own
// changes: the bookmarks the other side added since this run read the file
// are added to this run's tree.

// A subtree the other side added, and where: the names of its parent's
// path below the root (empty for a child of the root).
struct BookmarkAddition
{
    QStringList parentPath;
    const BookmarkNode *subtree = nullptr; // inside the tree it was found in
};

// The subtrees `theirs` holds beyond `base`, in display order, when adding
// them is all it changed: every bookmark of base is still there, under the
// same parent, in the same order, with the same name and data. Nothing when
// theirs renamed, changed, moved or deleted one.
std::optional<std::vector<BookmarkAddition>> bookmarksAdded(const BookmarkNode &base, const BookmarkNode &theirs);

// Creates a node as the last child of parent.
using BookmarkAdder = std::function<BookmarkNode *(BookmarkNode *parent, const QString &text, const QString &data)>;

// Copies the additions into `ours`, each as the last child of the first
// bookmark there with its parent's path. False, with nothing added, when one
// of those parents is no longer in ours.
bool addBookmarks(BookmarkNode &ours, const std::vector<BookmarkAddition> &additions, const BookmarkAdder &add);
