#pragma once

#include "bookmarks/BookmarkNode.h"

#include <QString>
#include <QStringList>

// Builds and prints small bookmark trees for comparisons.
namespace BookmarkTestTree {

inline BookmarkNode *add(BookmarkNode *parent, const QString &text, const QString &data = QString())
{
    return parent->append(std::make_unique<BookmarkNode>(text, data));
}

inline QString visible(QString text)
{
    return text.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

inline void dumpInto(const BookmarkNode &node, int depth, QStringList &lines)
{
    lines << QString(depth * 2, QLatin1Char(' ')) + visible(node.text) + QLatin1Char('|') + visible(node.data);
    for (int i = 0; i < node.childCount(); ++i)
        dumpInto(*node.child(i), depth + 1, lines);
}

// One line per node in display order, indented by depth: "  text|data".
inline QStringList dump(const BookmarkNode &root)
{
    QStringList lines;
    dumpInto(root, 0, lines);
    return lines;
}

} // namespace BookmarkTestTree
