/*
 * Finds the subtrees one bookmark tree holds beyond another and copies them into a third.
 * bookmarksAdded() walks base and theirs side by side and gives up when a base bookmark finds no
 * match; addBookmarks() looks up each parent in ours by its path of names and copies through the
 * callback. The additions point into theirs, so that tree must outlive the copying.
 */
#include "bookmarks/BookmarkMerge.h"

#include "bookmarks/BookmarkData.h"

#include <utility>

namespace {

// A bookmark that was only shown gains the separator as its data.
bool sameBookmark(const BookmarkNode &a, const BookmarkNode &b)
{
    // Data without a separator compares as if one stood at its end: "12" equals "12þ" but not
    // "12þnote".
    const auto data = [](const QString &d) { return hasBookmarkSeparator(d) ? d : d + QChar(u'\u00fe'); };
    return a.text == b.text && data(a.data) == data(b.data);
}

QStringList pathBelowRoot(const BookmarkNode *node)
{
    QStringList path;
    for (; node && !node->isRoot(); node = node->parent())
        path.prepend(node->text);
    return path;
}

BookmarkNode *findByPath(BookmarkNode &root, const QStringList &path)
{
    // An empty path skips the loop and yields the root, the parent of top-level additions.
    BookmarkNode *node = &root;
    for (const QString &text : path) {
        BookmarkNode *next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i) {
            if (node->child(i)->text == text)
                next = node->child(i);
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

} // namespace

// Walks both trees with a stack of their own, as a damaged file may nest deeply.
std::optional<std::vector<BookmarkAddition>> bookmarksAdded(const BookmarkNode &base, const BookmarkNode &theirs)
{
    std::vector<BookmarkAddition> additions;
    std::vector<std::pair<const BookmarkNode *, const BookmarkNode *>> pending {{&base, &theirs}};
    while (!pending.empty()) {
        const auto [b, t] = pending.back();
        pending.pop_back();
        int j = 0;
        for (int i = 0; i < b->childCount(); ++i) {
            // Whatever stands before the match counts as added. With base A, C and theirs A, B, C,
            // B is added; with theirs C, A, matching A passes C, and C then finds no partner, so
            // the result is nothing.
            while (j < t->childCount() && !sameBookmark(*b->child(i), *t->child(j))) {
                additions.push_back({pathBelowRoot(t), t->child(j)});
                ++j;
            }
            if (j == t->childCount())
                return std::nullopt;
            pending.emplace_back(b->child(i), t->child(j));
            ++j;
        }
        for (; j < t->childCount(); ++j)
            additions.push_back({pathBelowRoot(t), t->child(j)});
    }
    return additions;
}

bool addBookmarks(BookmarkNode &ours, const std::vector<BookmarkAddition> &additions, const BookmarkAdder &add)
{
    // All parents are found before the first add, so a missing one leaves ours untouched.
    std::vector<BookmarkNode *> parents;
    for (const BookmarkAddition &addition : additions) {
        BookmarkNode *parent = findByPath(ours, addition.parentPath);
        if (!parent)
            return false;
        parents.push_back(parent);
    }
    for (size_t a = 0; a < additions.size(); ++a) {
        std::vector<std::pair<const BookmarkNode *, BookmarkNode *>> pending {{additions[a].subtree, parents[a]}};
        while (!pending.empty()) {
            const auto [from, under] = pending.back();
            pending.pop_back();
            // The returned node takes the children of from, so add must return the node it
            // created.
            BookmarkNode *copy = add(under, from->text, from->data);
            // Pushed last first, so that the children come out in order.
            for (int i = from->childCount() - 1; i >= 0; --i)
                pending.emplace_back(from->child(i), copy);
        }
    }
    return true;
}
