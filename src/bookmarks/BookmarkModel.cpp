/*
 * Shows a bookmark tree to Qt views as a one-column item model and keeps a bounded stack of steps
 * for taking edits back. Editing methods change the nodes between the notifications Qt expects,
 * record an UndoStep where the edit can be undone, and emit edited(). undo() pops the newest step
 * and takeBack() reverses it with notifications of its own. Each index carries its node's pointer,
 * and the root is itself a row, the only one under the invalid index.
 */
#include "bookmarks/BookmarkModel.h"

#include "bookmarks/BookmarkFormat.h"

// One change as it can be taken back. Nodes named here are alive while the
// step is: the steps are taken back newest first, so a node removed later
// is back in the tree by the time an older step needs it.
struct BookmarkModel::UndoStep
{
    enum class Kind
    {
        Added,
        Removed,
        Moved,
        Renamed,
        DataEdited
    };
    Kind kind = Kind::Added;
    // Not owned through this pointer; for Removed it is the top of the subtree that `removed`
    // holds until takeBack() puts it back.
    BookmarkNode *node = nullptr;
    BookmarkNode *parent = nullptr; // Removed, Moved: where the node was
    int row = 0;
    QString before; // Renamed, DataEdited
    std::unique_ptr<BookmarkNode> removed; // Removed: the subtree itself
    bool typing = false; // DataEdited: the next edit of the node joins it

    static std::unique_ptr<UndoStep> make(
        Kind kind, BookmarkNode *node, BookmarkNode *parent = nullptr, int row = 0, const QString &before = {})
    {
        auto step = std::make_unique<UndoStep>();
        step->kind = kind;
        step->node = node;
        step->parent = parent;
        step->row = row;
        step->before = before;
        return step;
    }
};

BookmarkModel::BookmarkModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<BookmarkNode>(bookmarkRootText(), QString()))
{
}

// Defined here because destroying m_undo deletes UndoSteps, and that type is complete only in this
// file.
BookmarkModel::~BookmarkModel() = default;

void BookmarkModel::resetTree(std::unique_ptr<BookmarkNode> root)
{
    beginResetModel();
    // The steps point into the old tree, so they go before it does.
    m_undo.clear();
    m_root = std::move(root);
    endResetModel();
}

QModelIndex BookmarkModel::indexOf(const BookmarkNode *node) const
{
    if (!node)
        return {};
    return createIndex(node->row(), 0, const_cast<BookmarkNode *>(node));
}

BookmarkNode *BookmarkModel::nodeAt(const QModelIndex &index) const
{
    // An index of another model, such as a proxy, carries a pointer that is no BookmarkNode, so it
    // must not reach the cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<BookmarkNode *>(index.internalPointer());
}

BookmarkNode *BookmarkModel::addBookmark(BookmarkNode *parent, const QString &text, const QString &data)
{
    const QModelIndex parentIndex = indexOf(parent);
    beginInsertRows(parentIndex, parent->childCount(), parent->childCount());
    BookmarkNode *added = parent->append(std::make_unique<BookmarkNode>(text, data));
    endInsertRows();
    record(UndoStep::make(UndoStep::Kind::Added, added));
    imageMayHaveChanged(parent);
    Q_EMIT edited();
    return added;
}

void BookmarkModel::removeBookmark(BookmarkNode *node)
{
    if (!node || node->isRoot())
        return;
    // Parent and row are read while the node is still attached, since the step needs both to put
    // the subtree back.
    BookmarkNode *parent = node->parent();
    const int row = node->row();
    beginRemoveRows(indexOf(parent), row, row);
    std::unique_ptr<BookmarkNode> removed = parent->take(row);
    endRemoveRows();
    auto step = UndoStep::make(UndoStep::Kind::Removed, node, parent, row);
    // The step takes ownership, which keeps the node alive for the older steps that name it.
    step->removed = std::move(removed);
    record(std::move(step));
    imageMayHaveChanged(parent);
    Q_EMIT edited();
}

bool BookmarkModel::moveBookmark(BookmarkNode *node, BookmarkNode *newParent)
{
    // A node moved into its own subtree would cut that subtree off from the root.
    if (!node || !newParent || node->isRoot() || node->contains(newParent))
        return false;
    BookmarkNode *oldParent = node->parent();
    const int row = node->row();
    if (oldParent == newParent && row == newParent->childCount() - 1)
        return true; // already the last child
    // The destination is counted with the node still in place: among four siblings, row 1 moves to
    // destination 4 and ends up as row 3.
    beginMoveRows(indexOf(oldParent), row, row, indexOf(newParent), newParent->childCount());
    newParent->append(oldParent->take(row));
    endMoveRows();
    record(UndoStep::make(UndoStep::Kind::Moved, node, oldParent, row));
    imageMayHaveChanged(oldParent);
    imageMayHaveChanged(newParent);
    Q_EMIT edited();
    return true;
}

void BookmarkModel::setText(BookmarkNode *node, const QString &text)
{
    if (node->text == text)
        return;
    record(UndoStep::make(UndoStep::Kind::Renamed, node, nullptr, 0, node->text));
    node->text = text;
    const QModelIndex at = indexOf(node);
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
    Q_EMIT edited();
}

void BookmarkModel::setNodeData(BookmarkNode *node, const QString &data, bool undoable)
{
    if (node->data == data)
        return;
    const UndoStep *last = m_undo.empty() ? nullptr : m_undo.back().get();
    // A run of edits to one node comes back as one undo: going from "a" to "ab" to "abc" records a
    // single step holding "a". When undoable is false the data changes without a step, and an open
    // step stays open.
    const bool joins = last && last->kind == UndoStep::Kind::DataEdited && last->node == node && last->typing;
    if (undoable && !joins) {
        auto step = UndoStep::make(UndoStep::Kind::DataEdited, node, nullptr, 0, node->data);
        step->typing = true;
        record(std::move(step));
    }
    node->data = data;
    const QModelIndex at = indexOf(node);
    Q_EMIT dataChanged(at, at, {BookmarkDataRole});
    Q_EMIT edited();
}

void BookmarkModel::endTyping()
{
    if (!m_undo.empty())
        m_undo.back()->typing = false;
}

void BookmarkModel::record(std::unique_ptr<UndoStep> step)
{
    // Closes the previous step before the push, so the typing flag of the step being added
    // survives.
    endTyping();
    m_undo.push_back(std::move(step));
    // The oldest step goes first. A Removed step dropped here destroys its subtree for good; the
    // older steps that could name nodes in it are already gone.
    if (m_undo.size() > static_cast<size_t>(kUndoSteps))
        m_undo.erase(m_undo.begin());
}

BookmarkNode *BookmarkModel::undo()
{
    if (m_undo.empty())
        return nullptr;
    // Kept in a local until the end, off the stack before any signal goes out. The step now on top
    // was closed when this one was recorded, so later typing starts a step of its own.
    const std::unique_ptr<UndoStep> step = std::move(m_undo.back());
    m_undo.pop_back();
    BookmarkNode *concerned = takeBack(*step);
    Q_EMIT edited();
    return concerned;
}

// Changes the nodes directly, because the editing methods would record new steps. Returns the
// bookmark the undone change concerned.
BookmarkNode *BookmarkModel::takeBack(UndoStep &step)
{
    BookmarkNode *node = step.node;
    switch (step.kind) {
    case UndoStep::Kind::Added: {
        BookmarkNode *parent = node->parent();
        const int row = node->row();
        beginRemoveRows(indexOf(parent), row, row);
        // The result of take() is dropped, which destroys the added node, so the parent is
        // returned in its place.
        parent->take(row);
        endRemoveRows();
        imageMayHaveChanged(parent);
        return parent;
    }
    case UndoStep::Kind::Removed:
        beginInsertRows(indexOf(step.parent), step.row, step.row);
        // Ownership goes back to the tree, so the end of the step no longer destroys the subtree.
        step.parent->insert(step.row, std::move(step.removed));
        endInsertRows();
        imageMayHaveChanged(step.parent);
        return node;
    case UndoStep::Kind::Moved: {
        BookmarkNode *from = node->parent();
        const int row = node->row();
        // Qt counts the destination before the node leaves its place.
        const int destination = from == step.parent && step.row > row ? step.row + 1 : step.row;
        if (from == step.parent && step.row == row)
            return node;
        beginMoveRows(indexOf(from), row, row, indexOf(step.parent), destination);
        // take() runs before insert() places the node, so step.row counts without it, unlike
        // destination: going from row 1 down to row 3 needs destination 4, going from 3 up to 1
        // needs 1.
        step.parent->insert(step.row, from->take(row));
        endMoveRows();
        imageMayHaveChanged(from);
        imageMayHaveChanged(step.parent);
        return node;
    }
    case UndoStep::Kind::Renamed: {
        node->text = step.before;
        const QModelIndex at = indexOf(node);
        Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
        return node;
    }
    case UndoStep::Kind::DataEdited: {
        node->data = step.before;
        const QModelIndex at = indexOf(node);
        Q_EMIT dataChanged(at, at, {BookmarkDataRole});
        return node;
    }
    }
    return node;
}

void BookmarkModel::refreshImages()
{
    const QList<int> roles {Qt::DecorationRole, ImageRole};
    const QModelIndex top = indexOf(m_root.get());
    // The root gets a signal of its own; below it one signal covers each group of siblings, as a
    // dataChanged range must lie under one parent.
    Q_EMIT dataChanged(top, top, roles);
    std::vector<const BookmarkNode *> parents {m_root.get()};
    while (!parents.empty()) {
        const BookmarkNode *parent = parents.back();
        parents.pop_back();
        if (parent->childCount() == 0)
            continue;
        Q_EMIT dataChanged(indexOf(parent->child(0)), indexOf(parent->child(parent->childCount() - 1)), roles);
        for (int i = 0; i < parent->childCount(); ++i)
            parents.push_back(parent->child(i));
    }
}

// Compares nothing and only tells views to ask again, as data() works out the image on each
// request.
void BookmarkModel::imageMayHaveChanged(const BookmarkNode *node)
{
    const QModelIndex at = indexOf(node);
    Q_EMIT dataChanged(at, at, {Qt::DecorationRole, ImageRole});
}

QModelIndex BookmarkModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    // The invalid parent has just row 0, the root; the bookmarks at the top of the file are the
    // root's children.
    if (!parent.isValid())
        return row == 0 ? indexOf(m_root.get()) : QModelIndex();
    const BookmarkNode *node = nodeAt(parent);
    if (!node || row >= node->childCount())
        return {};
    return createIndex(row, 0, node->child(row));
}

QModelIndex BookmarkModel::parent(const QModelIndex &child) const
{
    const BookmarkNode *node = nodeAt(child);
    // The root has no parent node, and indexOf() turns that null into the invalid index, which
    // marks a top-level row in Qt.
    return node ? indexOf(node->parent()) : QModelIndex();
}

int BookmarkModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1;
    if (parent.column() != 0)
        return 0;
    const BookmarkNode *node = nodeAt(parent);
    return node ? node->childCount() : 0;
}

int BookmarkModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant BookmarkModel::data(const QModelIndex &index, int role) const
{
    const BookmarkNode *node = nodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->text;
    case Qt::DecorationRole:
        // Positions in m_images are one below the image numbers, so image 1 is looked up at 0; a
        // position without an entry gives a default value.
        return m_images.value(static_cast<int>(nodeImage(*node)) - 1);
    case ImageRole:
        return static_cast<int>(nodeImage(*node));
    case BookmarkDataRole:
        return node->data;
    default:
        return {};
    }
}

// Renames through setText(), so an edit made in a view can be undone. The root and an empty name
// are refused; an unchanged name returns true but records and signals nothing.
bool BookmarkModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    BookmarkNode *node = nodeAt(index);
    if (!node || node->isRoot() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    if (text.isEmpty())
        return false;
    setText(node, text);
    return true;
}

Qt::ItemFlags BookmarkModel::flags(const QModelIndex &index) const
{
    const BookmarkNode *node = nodeAt(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Matches setData(), which refuses to rename the root.
    if (!node->isRoot())
        f |= Qt::ItemIsEditable;
    return f;
}
