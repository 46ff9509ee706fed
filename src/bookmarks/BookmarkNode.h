#pragma once

#include <QString>

#include <memory>
#include <vector>

// One bookmark: its name, its data (passages, the separator, the comment) and
// its children in display order. The node without a parent is the root.
class BookmarkNode
{
public:
    BookmarkNode() = default;
    BookmarkNode(QString text, QString data);
    // Frees the subtree without recursing, so a deeply nested tree from a
    // damaged file cannot exhaust the stack.
    ~BookmarkNode();

    BookmarkNode(const BookmarkNode &) = delete;
    BookmarkNode &operator=(const BookmarkNode &) = delete;

    QString text;
    QString data;

    BookmarkNode *parent() const { return m_parent; }
    bool isRoot() const { return m_parent == nullptr; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    BookmarkNode *child(int row) const { return m_children[static_cast<size_t>(row)].get(); }
    // Position among the parent's children; 0 for the root.
    int row() const;
    // True for this node and every node of its subtree.
    bool contains(const BookmarkNode *other) const;

    // Creation order of the process: nodes read from the file are numbered in
    // the order of their lines.
    quint64 serial() const { return m_serial; }

    BookmarkNode *append(std::unique_ptr<BookmarkNode> child);
    BookmarkNode *insert(int row, std::unique_ptr<BookmarkNode> child);
    // Appends several at once, in the order given.
    void appendAll(std::vector<std::unique_ptr<BookmarkNode>> children);
    std::unique_ptr<BookmarkNode> take(int row);

private:
    BookmarkNode *m_parent = nullptr;
    std::vector<std::unique_ptr<BookmarkNode>> m_children;
    quint64 m_serial = nextSerial();

    static quint64 nextSerial();
};

// The image of a node: 3 the root, 1 a bookmark with children, 2 any other.
enum class NodeImage
{
    OpenBook = 1,
    NoteSheet = 2,
    BookStack = 3
};
NodeImage nodeImage(const BookmarkNode &node);

// The texts from the root down to the node joined by "\", e.g. "Bookmarks\A\A1".
QString bookmarkPath(const BookmarkNode &node);

// Every node of the tree, in the order in which they were created.
std::vector<const BookmarkNode *> nodesInCreationOrder(const BookmarkNode &root);
