#pragma once

#include "bookmarks/BookmarkNode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The bookmark file "bookmarks": Windows-1252, CR LF line ends. A node line is
// the node's text, the byte 0xFC, its data; a CR LF inside either is the byte
// 0xFD. A node's children follow its line between "CHILDREN n" and
// "END CHILDREN n", listed last first. The file is the root's line, the
// root's block numbered 1 when it has children, and one empty line.

constexpr char16_t kTextEnd = u'\u00fc'; // ü: ends the text of a node line
constexpr char16_t kLineBreak = u'\u00fd'; // ý: stands for CR LF in a node line

// The root's text: every read creates the root afresh under this name.
inline QString bookmarkRootText()
{
    return QStringLiteral("Bookmarks");
}

QString EncodeBookmarkLine(const QString &text, const QString &data);
// The part of a node line before its first 0xFC (the whole line when it has
// none), and the part after it; 0xFD turned back into CR LF in both.
QString DecodeBookmarkText(const QString &line);
QString DecodeBookmarkData(const QString &line);

// Builds under the parent the nodes the lines of one block describe, nested
// blocks included. Lines the writer never writes are read without loss where
// they can be: a line without 0xFC becomes a node named after the whole line,
// a block without its end line runs to the end of the enclosing block, and a
// block before any node of its own block goes under the parent. *damaged
// (when given) is set when any line was not read as the writer writes it.
void ReadBookmarkBlock(const QStringList &lines, BookmarkNode *parent, bool *damaged = nullptr);

struct BookmarkTree
{
    std::unique_ptr<BookmarkNode> root;
    // Something in the file was changed or left out by reading it: lines
    // outside the root's block, or lines ReadBookmarkBlock had to repair.
    // The file must be kept before it is replaced.
    bool damaged = false;
};

// The tree a file's bytes describe: the root "Bookmarks" without data (the
// stored root line is not used) and the nodes of the block "CHILDREN 1".
BookmarkTree ReadBookmarks(const QByteArray &bytes);

// Appends the lines of the children group the member belongs to (the root
// alone forms a group of one), inside the block numbered `enclosing`.
void WriteBookmarkGroup(const BookmarkNode *member, int enclosing, QString &text);

// The whole file for the tree under root.
QByteArray WriteBookmarks(const BookmarkNode &root);
