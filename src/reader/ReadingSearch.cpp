/*
 * Connects the search frame, its result list and the preview to the reading window. Selecting an
 * entry runs showPreview(), which leaves the passage alone; activating one runs followResult(),
 * which moves the reading place or opens a bookmark. Both first ask the frame whether the entry is
 * one of the reader's own words, and otherwise treat it as a verse reference. The catalogue is
 * fetched through a callback at each use, because it can be null for part of the run.
 */
#include "reader/ReadingSearch.h"

#include "bookmarks/BookmarkModel.h"
#include "bookmarks/FrmBookmarks.h"
#include "lists/ReferenceList.h"
#include "reader/ChapterView.h"
#include "reader/RunOwnWords.h"
#include "search/NotesSearch.h"
#include "search/ResultEntries.h"
#include "search/ResultPreview.h"
#include "search/SearchFrame.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "store/PassageRef.h"
#include "ui/Described.h"
#include "ui/ReadingPlace.h"
#include "ui/Twips.h"

#include <QCheckBox>

// The result list is made before the frame, which takes it as an argument, and the preview last.
// The pointers inside the copied Reading are used by later signals and callbacks, so what they
// point to must outlive this object.
ReadingSearch::ReadingSearch(const QString &dataDir, const Reading &reading, QWidget *client, QObject *parent)
    : QObject(parent)
    , m_reading(reading)
    , m_results(new ReferenceList({QStringLiteral("lstResults"), QStringLiteral("tmrDragRes"),
                                      QStringLiteral("mnuPopupRes"), QStringLiteral("mnuGoRes")},
          client))
{
    m_results->hide();
    describe(m_results, tr("Search results"),
        tr("The verses the search found. Enter or a double-click goes to one; the Menu key or a right-click opens "
           "its menu."));
    connect(m_results, &ReferenceList::goToRequested, this, &ReadingSearch::followResult);

    m_frame = new SearchFrame(dataDir, m_results, client);
    m_results->setEntryToolTip([this](const QString &entry) {
        Catalogue *catalogue = m_reading.catalogue();
        return catalogue
            ? resultVerseText(*catalogue, entry, m_frame->listedLanguage(), m_reading.options->latinStyle())
            : QString();
    });
    m_frame->setCurrentBook([this] { return m_reading.place->currentBook(); });
    m_frame->setOwnWordsSource([this, dataDir] {
        // m_bookmarks is read when the search asks, not now: it is still null here and
        // setBookmarks() may fill it later.
        return runOwnWords(dataDir, m_reading.catalogue(), m_bookmarks ? m_bookmarks->model()->root() : nullptr);
    });
    connect(m_frame->chkForms(), &QCheckBox::toggled, this, [this](bool on) { m_reading.options->SearchForms = on; });

    m_preview = new ResultPreview(client);
    m_preview->setPlaceholderText(tr("Select a search result to read its verse here"));
    connect(m_results, &ReferenceList::currentEntryChanged, this, &ReadingSearch::showPreview);
}

void ReadingSearch::showOptions()
{
    // If this changes the box, toggled writes the same value back to SearchForms, which does no
    // harm.
    m_frame->chkForms()->setChecked(m_reading.options->SearchForms);
}

void ReadingSearch::restoreScope(const SettingsStore &store)
{
    m_frame->setScopeSetting(store.text(QStringLiteral("Options"), QStringLiteral("SearchScope"), QString()));
}

void ReadingSearch::storeScope(SettingsStore &store) const
{
    store.setText(QStringLiteral("Options"), QStringLiteral("SearchScope"), m_frame->scopeSetting());
}

void ReadingSearch::place(const MainLayout::Rects &r)
{
    Twips::place(m_results, r.lstResults.left, r.lstResults.top, r.lstResults.width, r.lstResults.height);
    Twips::place(m_frame, r.fraSearch.left, r.fraSearch.top, r.fraSearch.width, r.fraSearch.height);
    Twips::place(m_preview, r.txtPreview.left, r.txtPreview.top, r.txtPreview.width, r.txtPreview.height);
}

// The preview reads the verse from the books; the passage shown stays.
void ReadingSearch::showPreview(const QString &entry)
{
    Catalogue *catalogue = m_reading.catalogue();
    // Without a catalogue even a note or bookmark entry gets no preview, since this test comes
    // before the own-words one.
    if (entry.isEmpty() || !catalogue) {
        m_preview->clearVerse();
        return;
    }
    if (const OwnWordsEntry *own = m_frame->ownWordsEntry(entry)) {
        // A detail goes in front of the text with a colon, so detail "A" and text "B" give "A: B";
        // without a detail the text stands alone.
        const QString text = own->detail.isEmpty() ? own->text : own->detail + QStringLiteral(": ") + own->text;
        m_preview->showVerse(entry, text, m_frame->listedQuery(), SearchLanguage::English);
        return;
    }
    const SearchLanguage language = m_frame->listedLanguage();
    m_preview->showVerse(entry, resultVerseText(*catalogue, entry, language, m_reading.options->latinStyle()),
        m_frame->listedQuery(), language);
}

void ReadingSearch::followResult(const QString &entry)
{
    if (const OwnWordsEntry *own = m_frame->ownWordsEntry(entry)) {
        openOwnWords(*own);
        return;
    }
    m_reading.goToReference(entry);
    // goToReference() may refuse the entry, so the place actually reached is compared with the
    // reference before marking. Otherwise the query's words would be marked in a chapter the
    // result does not belong to. The marking comes last because it applies to the passage now
    // shown.
    const PassageRef ref = parsePassage(entry);
    if (ref.book == m_reading.place->currentBook() && ref.chapter == m_reading.place->currentChapter())
        m_reading.view->markFound(m_frame->listedMarks(), m_frame->listedLanguage());
}

// A note's or a cross reference's chapter (its note icon shows the note),
// or the bookmark selected in the tree.
void ReadingSearch::openOwnWords(const OwnWordsEntry &entry)
{
    if (entry.kind != OwnWordsEntry::Kind::Bookmark) {
        // These entries are opened by book and chapter alone, so the chapter is shown from verse
        // 1.
        m_reading.place->ShowVerse(entry.book, entry.chapter, 1);
        return;
    }
    if (m_bookmarks)
        m_bookmarks->showBookmark(entry.ref);
}
