#pragma once

#include "bookmarks/BookmarkNode.h"

#include <QObject>
#include <QPixmap>
#include <QVariantList>

#include <array>

// The pictures of the tree's nodes, 16 x 16, drawn rather than shipped: an
// open book for a bookmark with children, a yellow note sheet for one
// without, a stack of books for the root. Each is also its node's drag icon.
QPixmap drawNodeImage(NodeImage image);

// imgTV: the three pictures, drawn once per window.
class NodeImageList : public QObject
{
public:
    explicit NodeImageList(QObject *parent = nullptr);

    const QPixmap &picture(NodeImage image) const { return m_pictures[static_cast<size_t>(image) - 1]; }
    // As the tree model shows them, in the order of NodeImage.
    QVariantList decorations() const;

private:
    std::array<QPixmap, 3> m_pictures;
};
