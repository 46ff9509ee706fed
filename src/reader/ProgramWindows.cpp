#include "reader/ProgramWindows.h"

#include "bookmarks/BookmarkNode.h"
#include "bookmarks/BookmarkTree.h"
#include "lists/ReferenceList.h"
#include "reader/PassageActions.h"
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
    m_bookmarks.setReadingPlace(&m_main);
    m_bookmarks.setLookup(&m_lookup);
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
