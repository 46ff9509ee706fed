#pragma once

#include <QString>
#include <QStringList>

// A bookmark's data: its passages, the separator character, its comment
// (lines ended by CR LF).

// The part before the first separator (the whole data when it has none) and
// the part after it (empty when none).
QString bookmarkPassages(const QString &data);
QString bookmarkComment(const QString &data);
bool hasBookmarkSeparator(const QString &data);
QString bookmarkData(const QString &passages, const QString &comment);

enum class BookmarkField
{
    Name,
    Passages,
    Comment
};

// The characters of text that would not come back the same from the
// bookmark file, each listed once in the order they first appear: anything
// Windows-1252 cannot hold, 0xFD (read back as a line break) in every field,
// 0xFC in a name (it ends the name) and the separator in the passages (it
// starts the comment). 0xFC and the separator inside the data, and the
// separator inside a name, come back as they were and are allowed.
QStringList unstorableCharacters(const QString &text, BookmarkField field);
