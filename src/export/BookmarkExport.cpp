/*
 * Turns a bookmark and everything below it into an export document, one section per node, and
 * finds a bookmark by its path. Passages that cannot be read or collected are listed as problems
 * in their section, so one bad reference does not stop the export.
 */
#include "export/BookmarkExport.h"

#include "bookmarks/BookmarkData.h"
#include "bookmarks/BookmarkNode.h"
#include "store/PassageRef.h"

#include <vector>

namespace {

void addSections(Catalogue &catalogue, const BookmarkNode &top, const PassageStyle &style, ExportDocument *document)
{
    // Without recursion: a damaged file may nest deeply.
    std::vector<std::pair<const BookmarkNode *, int>> pending {{&top, 1}};
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        ExportSection section;
        section.name = node->text;
        section.level = level;
        section.comment = bookmarkComment(node->data);
        for (const QString &piece : splitPassageList(bookmarkPassages(node->data))) {
            if (piece.isEmpty())
                continue;
            VerseRange range;
            PassageBlock block;
            QString error;
            // The && leaves the error of whichever step failed first.
            if (typedRange(piece, &range, &error) && collectPassage(catalogue, range, style, &block, &error))
                section.blocks << block;
            else
                section.problems << piece + QStringLiteral(": ") + error;
        }
        document->sections << section;
        // Pushed last to first, because the stack hands back the latest: child 0 comes out next,
        // and its whole subtree precedes child 1.
        for (int row = node->childCount() - 1; row >= 0; --row)
            pending.push_back({node->child(row), level + 1});
    }
}

} // namespace

ExportDocument bookmarkDocument(Catalogue &catalogue, const BookmarkNode &node, const PassageStyle &style)
{
    ExportDocument document;
    addSections(catalogue, node, style, &document);
    return document;
}

const BookmarkNode *bookmarkAtPath(const BookmarkNode &root, const QString &path)
{
    // If two bookmarks share a path, the first in this order is returned.
    for (const BookmarkNode *node : nodesInCreationOrder(root)) {
        if (bookmarkPath(*node) == path)
            return node;
    }
    return nullptr;
}
