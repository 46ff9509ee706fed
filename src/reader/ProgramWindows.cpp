/*
 * Owns the program's windows and wires them together through callbacks and signals, so that they
 * need not know each other. load() loads the bookmarks, sets owners, connects the windows and
 * loads the main window last. The lookup callbacks fetch the catalogue at each call, so they can
 * be set before it exists.
 */
#include "reader/ProgramWindows.h"

#include "bookmarks/BookmarkNode.h"
#include "bookmarks/BookmarkTree.h"
#include "lists/ReferenceList.h"
#include "reader/PassageActions.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "xref/FrmXRef.h"

#include <QMimeData>
#include <QTreeWidget>

ProgramWindows::ProgramWindows(const QString &dataDir, SettingsStore &store)
    : m_bookmarks(dataDir)
    , m_main(dataDir, store)
{
}

void ProgramWindows::load()
{
    m_bookmarks.load();
    m_bookmarks.setOwner(&m_main);
    m_options.setOwner(&m_main);
    m_main.setToolWindows({&m_bookmarks, &m_lookup, &m_options});
    connectWindows();
    m_main.load();
}

void ProgramWindows::connectWindows()
{
    frmXRef *xref = m_main.xrefWindow();
    xref->setLookup(&m_lookup);
    connectLookup();
    m_bookmarks.setReadingPlace(&m_main);
    m_bookmarks.setLookup(&m_lookup);
    // History and results rows carry only their text, so the comment stays empty.
    const auto entry = [](const QMimeData *data) { return frmBookmarks::DroppedPassage {data->text(), {}}; };
    m_bookmarks.acceptPassagesFrom(m_main.historyList(), entry);
    m_bookmarks.acceptPassagesFrom(m_main.resultsList(), entry);
    QObject::connect(
        &m_bookmarks, &frmBookmarks::exportRequested, m_main.passageActions(), &PassageActions::exportBookmark);
    // Cross references and bookmarks are dragged between the two windows.
    m_bookmarks.acceptPassagesFrom(xref->lstRef(), [xref](const QMimeData *) {
        const std::optional<XRefRow> row = xref->selectedRowData();
        return row ? frmBookmarks::DroppedPassage {row->text, row->comment} : frmBookmarks::DroppedPassage {};
    });
    frmBookmarks *bookmarks = &m_bookmarks;
    xref->acceptBookmarksFrom(bookmarks->tvBM(), [bookmarks]() -> std::optional<QString> {
        if (const BookmarkNode *node = bookmarks->nodX())
            return node->data;
        return std::nullopt;
    });
}

void ProgramWindows::connectLookup()
{
    QStringList abbreviations;
    // Books count from 1 but the list from 0, so book 1 sits at index 0.
    for (int i = 1; i <= kBookCount; ++i)
        abbreviations << bookAbbrev(i);
    frmMain *main = &m_main;
    m_lookup.setBooks(abbreviations, [main](int book) {
        Catalogue *catalogue = main->loadedCatalogue();
        // Until a catalogue is loaded, a book has 0 chapters.
        return catalogue ? catalogue->NumChaps(book) : 0;
    });
    m_lookup.setVerseCount([main](int book, int chapter) {
        Catalogue *catalogue = main->loadedCatalogue();
        // Tested before the book's chapters are fetched; the check below then keeps Item() within
        // 1 to Count().
        if (!catalogue || chapter > catalogue->NumChaps(book))
            return 0;
        const Chapters &chapters = catalogue->book(book).chapters();
        return chapter >= 1 && chapter <= chapters.Count() ? chapters.Item(chapter).NumVerses() : 0;
    });
}
