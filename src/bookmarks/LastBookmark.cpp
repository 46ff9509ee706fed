/*
 * Remembers the selected bookmark as a path in the settings and finds it again by comparing that
 * path with each node's. Saving and finding both build it with bookmarkPath, so the two forms
 * always match.
 */
#include "bookmarks/LastBookmark.h"

#include "bookmarks/BookmarkNode.h"
#include "settings/SettingsStore.h"

namespace {

const QString kSection = QStringLiteral("Options");
const QString kKey = QStringLiteral("BMLast");

} // namespace

const BookmarkNode *findLastBookmark(const SettingsStore &store, const BookmarkNode &root)
{
    const QString path = store.text(kSection, kKey, QString());
    if (path.isEmpty())
        return nullptr;
    for (const BookmarkNode *node : nodesInCreationOrder(root)) {
        if (bookmarkPath(*node) == path)
            return node;
    }
    return nullptr;
}

void saveLastBookmark(SettingsStore &store, const BookmarkNode *selected)
{
    if (selected)
        store.setText(kSection, kKey, bookmarkPath(*selected));
}
