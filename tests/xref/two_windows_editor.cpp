// One of two programs on one data directory in the concurrent-save test: it
// reads what a reading window reads at its start, waits for "go" on its
// standard input, makes the edits a reader would (a bookmark, a cross
// reference from Gn to Ex with the verse it was made from, a note on Gn) and
// saves them as the window does,
// printing each file whose other version it had to keep aside.
#include "bookmarks/BookmarkFile.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "xref/BookSaves.h"
#include "xref/CrossReferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8) {
        std::fprintf(stderr, "usage: %s DATADIR NAME FROM-CHAPTER TO-CHAPTER VERSE NOTE-CHAPTER FROM-VERSE\n", argv[0]);
        return 2;
    }
    const QString dataDir = args[1];
    const QString name = args[2];
    const int from = args[3].toInt();
    const int to = args[4].toInt();
    const int verse = args[5].toInt();
    const int noteChapter = args[6].toInt();
    const int fromVerse = args[7].toInt();

    Catalogue catalogue(dataDir);
    BookSaves saves(catalogue);
    QTextStream out(stdout);
    QObject::connect(&saves, &BookSaves::conflictKept,
        [&out](const QString &path, const QString &copy) { out << "conflict " << path << ' ' << copy << '\n'; });
    BookmarkFile bookmarks(QDir(dataDir).filePath(QStringLiteral("bookmarks")));
    const BookmarkTree tree = bookmarks.read();
    catalogue.book(1).ReadChapters();
    catalogue.book(2).ReadChapters();
    saves.verses().records();
    out << "read" << Qt::endl;

    std::string line;
    if (!std::getline(std::cin, line) || line != "go")
        return 2;

    tree.root->append(std::make_unique<BookmarkNode>(name, QStringLiteral("Gn 1:1") + QChar(kSeparator)));
    clsChapter &chapter = catalogue.book(1).chapters().Item(from);
    const QString reference = QStringLiteral("Ex %1:%2").arg(to).arg(verse);
    chapter.setXRef(chapter.XRef() + reference + QChar(kSeparator) + name + QChar(kSeparator));
    saves.refsChanged(1);
    saves.verses().record({QStringLiteral("Gn"), from, reference, name}, fromVerse);
    saves.versesChanged();
    if (CrossReferences::CreateXRef(catalogue, 1, from, 2, to, name))
        saves.refsChanged(2);
    catalogue.book(1).chapters().Item(noteChapter).setNote(name);
    bool saved = saves.notesChanged(1);
    saved = saves.SaveRefs() && saved;
    QString error;
    saved = bookmarks.write(*tree.root, &error) && saved;
    if (!bookmarks.conflictPath().isEmpty())
        out << "conflict " << bookmarks.path() << ' ' << bookmarks.conflictPath() << '\n';
    out.flush();
    if (!saved) {
        std::fprintf(stderr, "not saved: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
