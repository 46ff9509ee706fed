#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Catalogue;

// The cross-reference operations that reach beyond the chapter being read.
namespace CrossReferences {

// A cross reference was made from chapter `fromChapter` of book `fromBook`
// to chapter xCh of book xBk: makes or refreshes the reciprocal entry there,
// pointing back, with the comment xComment. Reads book xBk first when it has
// not been read. A chapter the book does not have is left alone. True when
// the value of chapter xCh changed.
bool CreateXRef(Catalogue &catalogue, int fromBook, int fromChapter, int xBk, int xCh, const QString &xComment);

// The cross references of chapter `chapter` of `book`, reading the book
// first when it has not been read; nothing for a chapter that is not there.
std::optional<QString> chapterXRef(Catalogue &catalogue, int book, int chapter);

// A cross reference is saved at both its ends or not at all: the .ref file
// of the book it is made in, and that of book xBk when chapter xCh there
// takes the reciprocal entry (book xBk is read first when it has not been).
// The book (1..73) whose file cannot take the save, with why as "path:
// reason"; book 0 when both can.
struct LinkProblem
{
    int book = 0;
    QString error;
};
LinkProblem linkProblem(Catalogue &catalogue, int fromBook, int xBk, int xCh);

// Removes the .ref file of every book and empties the cross references of
// every book in memory, running `yield` once per book so the windows stay
// painted. A missing file is no failure. A file that cannot be removed, or
// that is there but cannot be read (and so is kept, like every file the
// program could not read), is listed as "path: reason"; the others are
// still removed.
QStringList DeleteRefs(Catalogue &catalogue, const std::function<void()> &yield);

} // namespace CrossReferences
