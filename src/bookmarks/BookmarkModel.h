#pragma once

#include "bookmarks/BookmarkNode.h"

#include <QAbstractItemModel>
#include <QVariantList>

#include <memory>
#include <vector>

// The bookmark tree as an item model: one top-level row, the root, with the
// bookmarks below it. Every change made through it is announced by edited(),
// so that a delayed save can follow; replacing the whole tree is not a change.
// The reader's changes of this run can be taken back, newest first.
class BookmarkModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role
    {
        ImageRole = Qt::UserRole + 1, // NodeImage as int
        BookmarkDataRole
    };

    explicit BookmarkModel(QObject *parent = nullptr);
    ~BookmarkModel() override;

    // How many changes can be taken back; older ones are forgotten.
    static constexpr int kUndoSteps = 100;

    BookmarkNode *root() const { return m_root.get(); }
    // Also forgets the changes that could be taken back.
    void resetTree(std::unique_ptr<BookmarkNode> root);

    QModelIndex indexOf(const BookmarkNode *node) const;
    BookmarkNode *nodeAt(const QModelIndex &index) const;

    // The new node goes last among the parent's children.
    BookmarkNode *addBookmark(BookmarkNode *parent, const QString &text, const QString &data);
    // Removes the node with its subtree; never the root.
    void removeBookmark(BookmarkNode *node);
    // Makes the node, with its subtree, the last child of newParent. Refused
    // (false, nothing changed) for the root and when newParent is the node
    // itself or lies in its subtree.
    bool moveBookmark(BookmarkNode *node, BookmarkNode *newParent);
    void setText(BookmarkNode *node, const QString &text);
    // Edits of one node's data in a row are one change (typing into a box)
    // until endTyping(). A data change the reader did not make (filling in a
    // missing separator) is not `undoable`.
    void setNodeData(BookmarkNode *node, const QString &data, bool undoable = true);
    void endTyping();

    bool canUndo() const { return !m_undo.empty(); }
    // Takes back the newest change (an addition, removal, move, rename or
    // data edit), which counts as an edit like any other. Gives the node it
    // concerned, or the parent of an addition taken back; nullptr when
    // there was nothing to take back.
    BookmarkNode *undo();

    // Tells the views that the images may have changed.
    void refreshImages();
    // What the decoration of images 1, 2 and 3 is (pictures, made by the window).
    void setImages(const QVariantList &images) { m_images = images; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A label edited in place: the root's is never changed, and an empty
    // label is not taken (the old name stays).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    void edited();

private:
    struct UndoStep;

    void imageMayHaveChanged(const BookmarkNode *node);
    void record(std::unique_ptr<UndoStep> step);
    BookmarkNode *takeBack(UndoStep &step);

    std::unique_ptr<BookmarkNode> m_root;
    std::vector<std::unique_ptr<UndoStep>> m_undo; // oldest first
    QVariantList m_images;
};
