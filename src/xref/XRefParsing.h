#pragma once

#include "xref/XRefValue.h"

#include <QList>
#include <QString>

#include <optional>

class Catalogue;

// Reading the references of the cross-reference list: a row's text when it
// is followed or edited, and what is dropped on the list.
namespace XRefParsing {

// A row's text taken apart: the book is the text before the first blank,
// the chapter the leading number after it, the verse part what follows the
// first ":" after the blank (verse its leading number, 0 when there is none).
struct RowTarget
{
    int book = -1; // -1: no blank, or no book of that abbreviation
    int chapter = 0;
    int verse = 0;
    QString versePart;
};

RowTarget parseRow(const QString &text);

enum class RowProblem
{
    None,
    NoBook, // no blank, or an abbreviation the catalogue does not have
    NoChapter // the book has no such chapter
};

// Reads the book to count its chapters.
RowProblem checkRow(Catalogue &catalogue, const RowTarget &target);

// One reference dropped on the list: the row to add, and the chapter that
// gets the reciprocal entry.
struct DroppedRef
{
    XRefRow row;
    int book = -1;
    int chapter = 0;
};

// A history or results entry. Nothing when it is empty, has no blank or
// names no book.
std::optional<DroppedRef> droppedListEntry(const QString &entry);

// A bookmark's data (passages, separator, comment). Nothing at all when the
// data holds no separator; otherwise one reference for each passage whose
// book is in the catalogue, in order, each with the comment put on one line.
std::optional<QList<DroppedRef>> droppedBookmark(const QString &data);

// A text that can stand as one field of a stored value: line breaks and the
// separator, which would split the entry or the file's line, become blanks.
QString storableField(const QString &text);

} // namespace XRefParsing
