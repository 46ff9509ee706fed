#include "bookmarks/BookmarkModel.h"

#include "bookmarks/BookmarkFormat.h"

BookmarkModel::BookmarkModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<BookmarkNode>(bookmarkRootText(), QString()))
{
}

BookmarkModel::~BookmarkModel() = default;

void BookmarkModel::resetTree(std::unique_ptr<BookmarkNode> root)
{
    beginResetModel();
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
    imageMayHaveChanged(parent);
    Q_EMIT edited();
    return added;
}

void BookmarkModel::removeBookmark(BookmarkNode *node)
{
    if (!node || node->isRoot())
        return;
    BookmarkNode *parent = node->parent();
    const int row = node->row();
    beginRemoveRows(indexOf(parent), row, row);
    parent->take(row);
    endRemoveRows();
    imageMayHaveChanged(parent);
    Q_EMIT edited();
}

bool BookmarkModel::moveBookmark(BookmarkNode *node, BookmarkNode *newParent)
{
    if (!node || !newParent || node->isRoot() || node->contains(newParent))
        return false;
    BookmarkNode *oldParent = node->parent();
    const int row = node->row();
    if (oldParent == newParent && row == newParent->childCount() - 1)
        return true; // already the last child
    beginMoveRows(indexOf(oldParent), row, row, indexOf(newParent), newParent->childCount());
    newParent->append(oldParent->take(row));
    endMoveRows();
    imageMayHaveChanged(oldParent);
    imageMayHaveChanged(newParent);
    Q_EMIT edited();
    return true;
}

void BookmarkModel::setText(BookmarkNode *node, const QString &text)
{
    if (node->text == text)
        return;
    node->text = text;
    const QModelIndex at = indexOf(node);
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
    Q_EMIT edited();
}

void BookmarkModel::setNodeData(BookmarkNode *node, const QString &data)
{
    if (node->data == data)
        return;
    node->data = data;
    const QModelIndex at = indexOf(node);
    Q_EMIT dataChanged(at, at, {BookmarkDataRole});
    Q_EMIT edited();
}

void BookmarkModel::refreshImages()
{
    const QList<int> roles {Qt::DecorationRole, ImageRole};
    const QModelIndex top = indexOf(m_root.get());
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

void BookmarkModel::imageMayHaveChanged(const BookmarkNode *node)
{
    const QModelIndex at = indexOf(node);
    Q_EMIT dataChanged(at, at, {Qt::DecorationRole, ImageRole});
}

QModelIndex BookmarkModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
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
        return m_images.value(static_cast<int>(nodeImage(*node)) - 1);
    case ImageRole:
        return static_cast<int>(nodeImage(*node));
    case BookmarkDataRole:
        return node->data;
    default:
        return {};
    }
}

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
    if (!node->isRoot())
        f |= Qt::ItemIsEditable;
    return f;
}
