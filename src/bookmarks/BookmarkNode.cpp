/*
 * Builds, rearranges and walks the bookmark tree. A parent owns its children through unique_ptr,
 * and each child holds a plain pointer back. That back pointer is kept in step by insert(),
 * appendAll() and take(), and row(), contains() and bookmarkPath() depend on it. Serial numbers
 * record creation and are not changed by a move.
 */
#include "bookmarks/BookmarkNode.h"

#include <QStringList>

#include <algorithm>

BookmarkNode::BookmarkNode(QString text, QString data)
    : text(std::move(text))
    , data(std::move(data))
{
}

BookmarkNode::~BookmarkNode()
{
    // Each node hands its children to this list before it dies, so its own destructor finds none
    // and the calls nest no deeper in a deep tree.
    std::vector<std::unique_ptr<BookmarkNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<BookmarkNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

quint64 BookmarkNode::nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

int BookmarkNode::row() const
{
    if (!m_parent)
        return 0;
    const auto &siblings = m_parent->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto &n) { return n.get() == this; });
    return static_cast<int>(it - siblings.begin());
}

bool BookmarkNode::contains(const BookmarkNode *other) const
{
    for (const BookmarkNode *n = other; n; n = n->m_parent) {
        if (n == this)
            return true;
    }
    return false;
}

BookmarkNode *BookmarkNode::append(std::unique_ptr<BookmarkNode> child)
{
    return insert(childCount(), std::move(child));
}

// row must lie in 0..childCount(), where childCount() appends. The raw pointer is read before the
// move, which leaves child empty.
BookmarkNode *BookmarkNode::insert(int row, std::unique_ptr<BookmarkNode> child)
{
    child->m_parent = this;
    BookmarkNode *added = child.get();
    m_children.insert(m_children.begin() + row, std::move(child));
    return added;
}

void BookmarkNode::appendAll(std::vector<std::unique_ptr<BookmarkNode>> children)
{
    for (auto &child : children)
        child->m_parent = this;
    m_children.insert(
        m_children.end(), std::make_move_iterator(children.begin()), std::make_move_iterator(children.end()));
}

// Ownership passes to the caller; with its parent cleared, the node answers isRoot() until it is
// inserted again.
std::unique_ptr<BookmarkNode> BookmarkNode::take(int row)
{
    std::unique_ptr<BookmarkNode> child = std::move(m_children[static_cast<size_t>(row)]);
    m_children.erase(m_children.begin() + row);
    child->m_parent = nullptr;
    return child;
}

NodeImage nodeImage(const BookmarkNode &node)
{
    if (node.isRoot())
        return NodeImage::BookStack;
    return node.childCount() > 0 ? NodeImage::OpenBook : NodeImage::NoteSheet;
}

QString bookmarkPath(const BookmarkNode &node)
{
    QStringList texts;
    for (const BookmarkNode *n = &node; n; n = n->parent())
        texts.prepend(n->text);
    return texts.join(QLatin1Char('\\'));
}

std::vector<const BookmarkNode *> nodesInCreationOrder(const BookmarkNode &root)
{
    std::vector<const BookmarkNode *> nodes {&root};
    // An index is used because the vector grows during the walk. With root 1, A 2, A1 (below A) 3
    // and B 4 the walk yields 1, 2, 4, 3, and the sort makes it 1, 2, 3, 4.
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (int c = 0; c < nodes[i]->childCount(); ++c)
            nodes.push_back(nodes[i]->child(c));
    }
    std::sort(nodes.begin(), nodes.end(), [](const auto *a, const auto *b) { return a->serial() < b->serial(); });
    return nodes;
}
