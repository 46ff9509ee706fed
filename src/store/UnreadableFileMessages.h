#pragma once

#include <QString>

class clsBook;
struct UnreadableFile;

// What the reader is told of a book's files that could not be read; the
// reading window shows the texts, the catalogue finds the files.
namespace UnreadableFileMessages {

struct Message
{
    QString text;
    // Information for a damaged file (the part up to the damage is shown),
    // a warning for one that could not be read at all.
    bool information = false;
    // A damaged file: the copy its next save keeps, named in the text.
    QString backup;
};

// The message for an unreadable or damaged note or cross-reference file.
Message unreadableFile(const UnreadableFile &file);
// The verse files of `book` gave no chapter.
QString unreadableText(const clsBook &book);
// A damaged file was copied to `copy` before it was rewritten.
QString backedUp(const QString &copy);

} // namespace UnreadableFileMessages
