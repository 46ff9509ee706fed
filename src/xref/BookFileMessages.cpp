/*
 * Turns what happens to the note and cross-reference files into message boxes over one window.
 * Signals from the saves arrive as they happen once follow() has connected them, while unreadable
 * files are fetched from the catalogue on request. Both paths share the list of announced backups,
 * so a copy named along with its damaged file is not announced a second time.
 */
#include "xref/BookFileMessages.h"

#include "store/Book.h"
#include "store/Catalogue.h"
#include "store/UnreadableFileMessages.h"
#include "ui/Dialogs.h"
#include "xref/BookSaves.h"

#include <QWidget>

BookFileMessages::BookFileMessages(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

void BookFileMessages::follow(BookSaves &saves)
{
    connect(&saves, &BookSaves::refsFailed, this,
        [this](const QString &error) { saveFailed(tr("The cross references"), error); });
    connect(
        &saves, &BookSaves::notesFailed, this, [this](const QString &error) { saveFailed(tr("The notes"), error); });
    connect(&saves, &BookSaves::conflictKept, this, &BookFileMessages::conflictKept);
    connect(&saves, &BookSaves::backedUp, this, &BookFileMessages::backedUp);
}

void BookFileMessages::reportUnreadable(Catalogue &catalogue, const QString &told)
{
    for (const UnreadableFile &file : catalogue.takeUnreadableFiles()) {
        // Only a cross-reference file is matched against told; a note file is reported whatever
        // path was given.
        if (!told.isEmpty() && file.kind == UnreadableFile::Kind::CrossReferences && file.path == told)
            continue;
        const UnreadableFileMessages::Message message = UnreadableFileMessages::unreadableFile(file);
        // Remembered so that backedUp() stays silent when a save names the same copy later.
        if (!message.backup.isEmpty())
            m_announcedBackups << message.backup;
        Dialogs::message(m_window, Dialogs::kTitle, message.text,
            message.information ? Dialogs::Icon::Information : Dialogs::Icon::Warning);
    }
}

void BookFileMessages::saveFailed(const QString &what, const QString &error)
{
    // Only failures wait for the exit; conflicts and backups still open their boxes.
    if (m_failuresToExit)
        return;
    Dialogs::message(m_window, Dialogs::kTitle,
        tr("%1 could not be saved:\n%2\n\nThey are kept in memory for this run; saving is tried again with the next "
           "change and when the program ends.")
            .arg(what, error),
        Dialogs::Icon::Warning);
}

void BookFileMessages::conflictKept(const QString &path, const QString &copy)
{
    // Both values go into one arg() call, so a path that itself contains "%2" is not filled in
    // again.
    Dialogs::message(m_window, Dialogs::kTitle,
        tr("%1 was changed by another program since Quillmere read it, in a way that could not be merged with the "
           "changes of this window (the same chapter changed by both, or a damaged file). Its version is kept as %2; "
           "this window's is saved in %1.")
            .arg(path, copy),
        Dialogs::Icon::Warning);
}

void BookFileMessages::backedUp(const QString &copy)
{
    // The message about the damaged file named this copy already.
    if (m_announcedBackups.contains(copy))
        return;
    Dialogs::message(m_window, Dialogs::kTitle, UnreadableFileMessages::backedUp(copy), Dialogs::Icon::Information);
}
