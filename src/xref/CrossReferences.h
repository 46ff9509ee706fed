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

// Removes the .ref file of every book and empties the cross references of
// every book in memory, running `yield` once per book so the windows stay
// painted. A missing file is no failure. A file that cannot be removed, or
// that is there but cannot be read (and so is kept, like every file the
// program could not read), is listed as "path: reason"; the others are
// still removed.
QStringList DeleteRefs(Catalogue &catalogue, const std::function<void()> &yield);

} // namespace CrossReferences
