/*
 * Builds the translated texts that tell the reader which of a book's files could not be read and
 * what happens to them. It changes no file; it formats what the caller has found and, for a
 * damaged file, looks up the name its copy would get.
 */
#include "store/UnreadableFileMessages.h"

#include "store/Book.h"
#include "store/UserFile.h"

#include <QCoreApplication>

namespace UnreadableFileMessages {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("UnreadableFileMessages", text);
}

} // namespace

Message unreadableFile(const UnreadableFile &file)
{
    Message message;
    // The backup name given for a damaged file is the one free now; backupUserFile searches again
    // when it copies, so the two agree as long as no file takes that name in between.
    if (file.damaged) {
        // Told when the book is read, naming the copy the next save keeps.
        message.backup = nextBackupPath(file.path);
        message.information = true;
        const QString text = file.kind == UnreadableFile::Kind::Notes
            ? tr("Part of the notes of %1 in %2 could not be read; the notes up to it are shown. Before the "
                 "file is rewritten, it is kept as it is now as %3.")
            : tr("Part of the cross references of %1 in %2 could not be read; those up to it are shown. Before "
                 "the file is rewritten, it is kept as it is now as %3.");
        // One arg call fills the three places in a single pass, so a percent sign in a path is not
        // taken for another place marker.
        message.text = text.arg(file.book, file.path, message.backup);
        return message;
    }
    const QString text = file.kind == UnreadableFile::Kind::Notes
        ? tr("The notes of %1 could not be read from %2: %3.\nThe file is left as it is, and no note of this "
             "book is saved into it in this run.")
        : tr("The cross references of %1 could not be read from %2: %3.\nThe file is left as it is, and no "
             "cross reference of this book is saved into it in this run.");
    message.text = text.arg(file.book, file.path, file.reason);
    return message;
}

QString unreadableText(const clsBook &book)
{
    QString text = tr("The text of %1 could not be read. Check that %2 and %3 exist and are readable.")
                       .arg(book.Name(), book.latinPath(), book.englishPath());
    if (!book.textError().isEmpty())
        text += QLatin1Char('\n') + book.textError();
    return text;
}

// Speaks of a copy already made, whereas unreadableFile announces one still to come.
QString backedUp(const QString &copy)
{
    return tr("Part of a file could not be read, so it was copied to %1 before it was rewritten.").arg(copy);
}

} // namespace UnreadableFileMessages
