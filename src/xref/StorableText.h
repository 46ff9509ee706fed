#pragma once

#include <QString>
#include <QStringList>

// What the reader types into a note, a comment or a verse part must come
// back the same from the book's files: Windows-1252 text in which the
// separator character splits the fields (and, in a note, stands for a line
// break).
namespace StorableText {

// The characters of a note that would not come back, each listed once in the
// order they first appear: the separator and anything Windows-1252 lacks.
// Line breaks are kept.
QStringList unstorableInNote(const QString &text);

// The same for a comment or a verse part, which are one line: line breaks
// would end the file's line too.
QStringList unstorableInField(const QString &text);

} // namespace StorableText
