#pragma once

#include "export/PassageFormats.h"

class BookmarkNode;
class Catalogue;

// The node and everything under it as a handout: a section for each
// bookmark, its name a heading one level below its parent's, its comment,
// and its passages in both texts. A passage that cannot be given is named
// in the section with the reason.
ExportDocument bookmarkDocument(Catalogue &catalogue, const BookmarkNode &node, const PassageStyle &style);

// The first node, in creation order, whose full path ("Bookmarks\Lent") is
// the one given; nullptr when none is.
const BookmarkNode *bookmarkAtPath(const BookmarkNode &root, const QString &path);
