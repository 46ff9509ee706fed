/*
 * Two exchanges with the reader about verse texts that the data directory lacks. One asks for a
 * verse file and hands its folder to seedVerseTexts; the other lists the books that
 * booksWithoutText finds and leaves the copying to the reader. Neither keeps state, so each call
 * looks at the directory afresh.
 */
#include "reader/TextsPrompt.h"

#include "store/Catalogue.h"
#include "store/DataDirectory.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool offerVerseTexts(const QString &dataDir)
{
    const QString target = QDir::toNativeSeparators(dataDir + QStringLiteral("/text"));
    // "%1" stands twice in the question, and the one arg() call fills both.
    const bool choose = Dialogs::askYesNo(nullptr, Dialogs::kTitle,
        QCoreApplication::translate("TextsPrompt",
            "There are no Bible texts in %1 yet.\n\nChoose one of the verse files (.lat or .eng) in the folder that "
            "holds the texts? Quillmere then copies that folder's verse files to %1.")
            .arg(target),
        true, Dialogs::Icon::Question);
    if (!choose)
        return false;
    const QString file
        = Dialogs::openFileName(nullptr, QCoreApplication::translate("TextsPrompt", "Choose a verse file of the texts"),
            QDir::homePath(), QCoreApplication::translate("TextsPrompt", "Verse files (*.lat *.eng)"));
    if (file.isEmpty())
        return false;
    QString error;
    // Only the folder of the chosen file counts: picking /data/texts/a.lat seeds from /data/texts.
    if (!seedVerseTexts(dataDir, QFileInfo(file).absolutePath(), &error)) {
        Dialogs::message(nullptr, Dialogs::kTitle, error, Dialogs::Icon::Warning);
        return false;
    }
    // A copy that reported success still counts only if the directory now has texts.
    return hasVerseTexts(dataDir);
}

bool reportBooksWithoutText(QWidget *parent, const QString &dataDir)
{
    const QList<BookWithoutText> books = booksWithoutText(dataDir);
    if (books.isEmpty())
        return false;
    Dialogs::message(parent, Dialogs::kTitle,
        QCoreApplication::translate("TextsPrompt",
            "%1 of the %2 books have no text in %3, so they show and find nothing: %4.\n\nCopy their .lat and .eng "
            "files there, or start once with --texts DIR to copy them from DIR.")
            .arg(books.size())
            .arg(kBookCount)
            .arg(QDir::toNativeSeparators(dataDir + QStringLiteral("/text")), booksWithoutTextList(books)),
        Dialogs::Icon::Warning);
    return true;
}
