/*
 * Runs the main window: it builds the controls, opens the session, shows the chosen passage and
 * saves everything on exit. Selectors, history, search and typed references lead to
 * displayPassage, which fills the heading, the cross references and the panes from the catalogue.
 * Three flags steer it: m_suppressDisplay and m_holdDisplay stop a display, and m_chapterOnly
 * shows a chapter without a history entry or a scroll to the verse. The catalogue exists only from
 * load to exitSequence, so the helpers get it through functions or are told when it goes.
 */
#include "reader/FrmMain.h"

#include "bookmarks/FrmBookmarks.h"
#include "bookmarks/FrmLookup.h"
#include "help/FrmHelp1.h"
#include "lists/History.h"
#include "lists/ReferenceList.h"
#include "options/OptionsDialogOnFirstUse.h"
#include "reader/ChapterHeading.h"
#include "reader/ChapterView.h"
#include "reader/GoToOnFirstUse.h"
#include "reader/MainLayout.h"
#include "reader/MainMenus.h"
#include "reader/MainWindowPlace.h"
#include "reader/PassageActions.h"
#include "reader/PassageSelectors.h"
#include "reader/PlaceKeeper.h"
#include "reader/ReadingPanes.h"
#include "reader/ReadingSearch.h"
#include "reader/ReadingWordPanel.h"
#include "reader/ToolWindowPlaces.h"
#include "reader/UnsavedChanges.h"
#include "search/SearchFrame.h"
#include "settings/SettingsStore.h"
#include "store/Book.h"
#include "store/DataDirectoryWatch.h"
#include "store/PassageRef.h"
#include "store/TypedReference.h"
#include "store/UnreadableFileMessages.h"
#include "ui/Described.h"
#include "ui/DesignFont.h"
#include "ui/Dialogs.h"
#include "ui/ScreenPlacement.h"
#include "ui/SmartNetButton.h"
#include "ui/Twips.h"
#include "updates/DownloadedUpdate.h"
#include "words/FrmWord.h"
#include "xref/BookFileMessages.h"
#include "xref/BookSaves.h"
#include "xref/FrmXRef.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

void place(QWidget *widget, const MainLayout::Rect &r)
{
    Twips::place(widget, r.left, r.top, r.width, r.height);
}

} // namespace

frmMain::frmMain(const QString &dataDir, SettingsStore &store, QWidget *parent)
    : QMainWindow(parent)
    , m_dataDir(dataDir)
    , m_store(store)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Dialogs::kTitle);
    setFont(DesignFont::font(8.25));
    m_place = std::make_unique<MainWindowPlace>(this);
    // The menus connect to the chapter view and describeControls orders widgets made by
    // createControls, so this call comes first.
    createControls();
    createMenus();
    describeControls();
    // An installed update leaves the indexes older than the texts.
    connect(this, &frmMain::textsUpdated, this, &frmMain::checkIndexes);
}

frmMain::~frmMain() = default;

void frmMain::createControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    // The constants give the outer size of the window; the client area gets what is left without
    // the frame.
    client->setMinimumSize(Twips::toPixelsX(client, MainLayout::kMinOuterWidth - MainLayout::kFrameWidth),
        Twips::toPixelsY(client, MainLayout::kMinOuterHeight - MainLayout::kFrameHeight));

    m_heading = new ChapterHeading(client, this);
    connect(m_heading, &ChapterHeading::noteClicked, this, &frmMain::smtNotes_Click);

    // The zoom changes this FontSize in place. load assigns to the same m_session, so the
    // reference taken here stays good.
    m_view = new ChapterView(client, options().FontSize, this);

    m_lstHistory = new ReferenceList({QStringLiteral("lstHistory"), QStringLiteral("tmrDragHist"),
                                         QStringLiteral("mnuPopupHist"), QStringLiteral("mnuGoHist")},
        client);
    connect(m_lstHistory, &ReferenceList::goToRequested, this, &frmMain::goToReference);

    m_selectors = new PassageSelectors(client, this);
    connect(m_selectors->back(), &QPushButton::clicked, this, [this] { stepChapter(-1); });
    connect(m_selectors->forward(), &QPushButton::clicked, this, [this] { stepChapter(1); });
    connect(m_selectors->go(), &QPushButton::clicked, this, &frmMain::cmdGo_Click);
    connect(m_selectors, &PassageSelectors::bookChosen, this, &frmMain::cmbBook_Click);
    connect(m_selectors, &PassageSelectors::chapterChosen, this, &frmMain::cmbChapter_Click);
    connect(m_selectors, &PassageSelectors::verseChosen, this, &frmMain::cmbVerse_Click);

    // The catalogue is passed as a function because it is made in load and gone again after
    // exitSequence; a pointer taken now would be null.
    m_search = new ReadingSearch(m_dataDir,
        {this, m_view, &m_session.options, [this] { return m_catalogue.get(); },
            [this](const QString &entry) { goToReference(entry); }},
        client, this);
    // Enter presses Search while the search frame has the focus, and Go! otherwise.
    connect(m_search->frame(), &SearchFrame::defaultButtonWanted, this, [this](bool searchFrameHasFocus) {
        setDefaultButton(searchFrameHasFocus ? m_search->frame()->cmdSearch() : m_selectors->go());
    });

    setDefaultButton(m_selectors->go());

    m_fileMessages = new BookFileMessages(this);
    m_xrefs = new ReadingXRefs(
        *this, m_view, [this](const QString &told) { m_fileMessages->reportUnreadable(*m_catalogue, told); },
        [this] { cmdGo_Click(); }, this);
    // m_menus is made later, in createMenus; the lambda reads it only when the signal comes.
    connect(xrefWindow(), &frmXRef::hiddenByReader, this, [this] { m_menus->crossReferencesClosed(); });

    auto *words = new ReadingWordPanel(m_dataDir, m_view->latin(), m_session.options, this);
    m_toolPlaces = std::make_unique<ToolWindowPlaces>(xrefWindow(), words->panel());
}

void frmMain::createMenus()
{
    m_menus = new MainMenus(this, m_session.options);
    connect(m_menus, &MainMenus::installUpdateWanted, this, &frmMain::fileUpd_Click);
    connect(m_menus, &MainMenus::toolWindowsChanged, this, &frmMain::showToolWindows);
    connect(m_menus, &MainMenus::clearHistoryWanted, this, &frmMain::clearHistory);
    connect(m_menus, &MainMenus::optionsWanted, this, &frmMain::mnuOptions_Click);
    connect(m_menus, &MainMenus::hideEnglishChanged, m_view, &ChapterView::setHideEnglish);
    connect(m_menus, &MainMenus::showAllWanted, m_view, &ChapterView::revealAll);
    auto *goTo = new GoToOnFirstUse(*this, m_view, m_session.options, this);
    connect(m_menus, &MainMenus::goToWanted, goTo, &GoToOnFirstUse::open);
    connect(m_menus, &MainMenus::helpWanted, this, &frmMain::showHelp);

    m_passageActions = new PassageActions(
        {this, m_view->latin(), m_view->english(), this, &m_session.options, [this] { return m_catalogue.get(); }},
        this);
    m_passageActions->addFileItems(m_menus->fileMenu(), m_menus->fileSeparator());
    m_passageActions->addEditMenu(menuBar(), m_menus->helpMenu()->menuAction());
}

void frmMain::describeControls()
{
    describe(m_lstHistory, tr("History"),
        tr("The passages read lately, newest first. Enter or a double-click goes to one; the Menu key or a "
           "right-click opens its menu."));

    // From the selectors to the panes, the lists and the search, as the eye reads the window.
    QWidget *order[] = {m_selectors->book(), m_selectors->chapter(), m_selectors->verse(), m_selectors->go(),
        m_selectors->back(), m_selectors->forward(), m_view->latin(), m_view->english(), m_heading->noteIcon(0),
        m_heading->noteIcon(1), m_lstHistory, searchFrame()->txtSearch(), searchFrame()->optLatin(),
        searchFrame()->optEnglish(), searchFrame()->cmdSearch(), resultsList()};
    // Each call links a widget to the one before it, so the loop starts at 1: first book to
    // chapter, then chapter to verse, and so on.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// ---- tool windows -------------------------------------------------------------

void frmMain::setToolWindows(const ToolWindows &tools)
{
    // The bookmarks, lookup and options windows may each be null, and are tested before use. load
    // restores the last bookmark, so this has to be called before it.
    m_tools = tools;
    m_toolPlaces->setBookmarks(m_tools.bookmarks);
    m_search->setBookmarks(m_tools.bookmarks);
    if (frmBookmarks *bookmarks = m_tools.bookmarks)
        connect(bookmarks, &frmBookmarks::closedByUser, m_menus, &MainMenus::bookmarksClosed);
}

void frmMain::showToolWindows()
{
    // Hiding or resizing the window while it exits must not bring the tool windows back.
    if (!m_exited)
        m_toolPlaces->show(options(), isMinimized());
}

// ---- start ------------------------------------------------------------------

void frmMain::load()
{
    // Comes first: the history, the places and the start passage below are all taken from the
    // session.
    m_session = readSession(m_store);
    m_catalogue = std::make_unique<Catalogue>(m_dataDir);
    // The saves work on the catalogue, so they are made after it, and exitSequence destroys them
    // before it.
    m_saves = std::make_unique<BookSaves>(*m_catalogue);
    m_xrefs->controller().setBooks(m_catalogue.get(), m_saves.get());
    m_fileMessages->follow(*m_saves);
    connect(m_saves.get(), &BookSaves::merged, this, &frmMain::bookMerged);
    m_lstHistory->setEntries(m_session.history);
    ScreenPlacement::standOver(xrefWindow(), this);
    m_search->restoreScope(m_store);
    // The place is restored while the window is still hidden, so it does not appear elsewhere and
    // then jump.
    m_place->restore(m_session.places);
    m_toolPlaces->restore(m_store, m_session.places);
    if (m_tools.bookmarks)
        m_tools.bookmarks->RestoreLastBookmark(m_store);

    if (m_session.places.formState == 2)
        showMaximized();
    else
        show();
    // Lets the pending show and resize events through, so that the frame is fitted on a window
    // already shown.
    QApplication::processEvents();
    m_place->fitShownFrame();

    // Selecting the start passage would show it once per selector changed;
    // UpdateOpts shows it once, as Go! does.
    m_holdDisplay = true;
    const Location start = m_session.location;
    ShowVerse(start.book, start.chapter, start.verse);
    // ShowVerse returns before touching the selectors when the chapter does not exist: a stored
    // chapter 30 in a book of 28 gives its message and leaves them as they were. A book without
    // chapters is not tried again, which would only repeat the warning.
    const bool bookHasChapters = m_catalogue->book(start.book).chapters().Count() > 0;
    if (bookHasChapters && (selectedBook() != start.book || selectedChapter() < 1)) {
        // The stored chapter is not in its book: open the book's first chapter.
        ShowVerse(start.book, 1, 1);
    }
    // Released before UpdateOpts, whose display would otherwise be dropped as well.
    m_holdDisplay = false;
    UpdateOpts();
    showToolWindows();

    QApplication::processEvents();
    activateWindow();
    setFocus();
    checkIndexes();
    // A text update or an index build run beside the window: the books on
    // screen show the new text, and the search frame sees the new indexes.
    m_watch = new DataDirectoryWatch(m_dataDir, this);
    // Watching starts last, when the catalogue, the selectors and the search frame are ready for a
    // change.
    connect(m_watch, &DataDirectoryWatch::changed, this, [this] {
        reloadChangedTexts();
        checkIndexes();
    });
}

void frmMain::openRequested(const QString &typedPassage)
{
    // Before load and after the exit there is no catalogue to look a passage up in.
    if (m_exited || !m_catalogue)
        return;
    // Only the minimized state is taken off, so a maximized window comes back maximized.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    // Without a passage the request just brings the window to the front.
    if (typedPassage.isEmpty())
        return;
    const TypedReference ref = parseTypedReference(typedPassage);
    if (!ref.ok()) {
        Dialogs::message(this, Dialogs::kTitle, ref.message(), Dialogs::Icon::Warning);
        return;
    }
    ShowVerse(ref.book, ref.chapter, ref.verse);
}

void frmMain::checkIndexes()
{
    m_search->frame()->checkIndexes();
}

QSizeF frmMain::outerSizeTwips() const
{
    return m_place->outerSizeTwips();
}

void frmMain::setOuterSizeTwips(double width, double height)
{
    m_place->setOuterSizeTwips(width, height);
}

// ---- layout -----------------------------------------------------------------

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    applyLayout();
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        applyLayout();
}

void frmMain::applyLayout()
{
    // Comes before the test for a minimized window, because the tool windows have to follow
    // minimizing too.
    showToolWindows();
    if (isMinimized())
        return;
    // Lives to the end of the method, so the reader's place is kept across the rewrapping the new
    // widths cause.
    const KeptPlace kept(m_view->panes().sync());
    const QSizeF outer = outerSizeTwips();
    // The layout is never worked out for less than the minimum, whatever size the window reports.
    const double W = std::max(outer.width(), MainLayout::kMinOuterWidth);
    const double H = std::max(outer.height(), MainLayout::kMinOuterHeight);
    const MainLayout::Rects r = MainLayout::forOuterSize(W, H);
    m_heading->place(r.lblTitle, r.smtNotes);
    m_view->place(r.txtLatin, r.txtEnglish);
    place(m_lstHistory, r.lstHistory);
    m_search->place(r);
    m_selectors->place(r);
}

// ---- default button -----------------------------------------------------------

void frmMain::setDefaultButton(QPushButton *button)
{
    m_defaultButton.set(button);
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    // A main window has no default button of its own; Enter presses ours.
    if (m_defaultButton.press(event)) {
        // Accepted, so the key does not travel on and act a second time.
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- navigation -------------------------------------------------------------

bool frmMain::bookHasText(int book)
{
    // True when the book has at least one chapter after reading. Files that cannot be read are
    // reported either way, and a book left without chapters gets a warning of its own.
    clsBook &b = m_catalogue->book(book);
    b.ReadChapters();
    m_fileMessages->reportUnreadable(*m_catalogue);
    if (b.chapters().Count() > 0)
        return true;
    Dialogs::message(this, Dialogs::kTitle, UnreadableFileMessages::unreadableText(b), Dialogs::Icon::Warning);
    return false;
}

void frmMain::cmbBook_Click()
{
    setDefaultButton(m_selectors->go());
    const int book = selectedBook();
    if (!bookHasText(book)) {
        // Keep showing the book whose chapters are listed.
        const QSignalBlocker blocker(m_selectors->book());
        // Books count from 1 and the list from 0, so book 5 is at index 4. The blocker keeps this
        // from running cmbBook_Click again.
        m_selectors->book()->setCurrentIndex(m_listedBook - 1);
        return;
    }
    m_listedBook = book;
    m_selectors->listChapters(m_catalogue->book(book).chapters().Count());
    // Selecting the chapter can set off the chapter and verse handlers; the flag keeps them from
    // displaying, and the single display comes at the end.
    m_suppressDisplay = true;
    m_selectors->chapter()->setCurrentIndex(0);
    // Set after the selection, because displayPassage clears this flag even when it shows nothing.
    m_chapterOnly = true;
    m_suppressDisplay = false;
    displayPassage();
}

void frmMain::cmbChapter_Click()
{
    setDefaultButton(m_selectors->go());
    const int chapter = selectedChapter();
    const Chapters &chapters = m_catalogue->book(selectedBook()).chapters();
    m_selectors->enableSteps(chapter, chapters.Count());
    // The verse list has to be filled before its first entry is selected below.
    m_selectors->listVerses(chapters.Item(chapter).NumVerses());
    m_chapterOnly = true;
    // The display comes from this selection, through cmbVerse_Click; this method does not call
    // displayPassage itself.
    m_selectors->verse()->setCurrentIndex(0);
}

void frmMain::cmbVerse_Click()
{
    displayPassage();
}

void frmMain::cmdGo_Click()
{
    // With both flags cleared the passage is shown in full, with its history entry and the scroll
    // to the verse. Only m_holdDisplay can still stop it.
    m_suppressDisplay = false;
    m_chapterOnly = false;
    displayPassage();
}

void frmMain::stepChapter(int by)
{
    if (!m_selectors->stepChapter(by))
        return;
    // Stepping through chapters leaves no history entry and does not scroll to a verse.
    m_chapterOnly = true;
    displayPassage();
}

void frmMain::ShowVerse(int i, int j, int k)
{
    // Book, chapter and verse count from 1. A book out of range is ignored silently, a chapter out
    // of range gets a message, and a verse out of range becomes 1.
    if (i < 1 || i > kBookCount || !bookHasText(i))
        return;
    clsBook &book = m_catalogue->book(i);
    const int chapters = book.chapters().Count();
    if (j < 1 || j > chapters) {
        Dialogs::message(this, Dialogs::kTitle, tr("%1 only has %2 chapters.").arg(book.Name()).arg(chapters),
            Dialogs::Icon::Warning);
        return;
    }
    // The order matters: choosing the book fills the chapter list, and choosing the chapter fills
    // the verse list.
    m_selectors->book()->setCurrentIndex(i - 1);
    m_selectors->chapter()->setCurrentIndex(j - 1);
    // The count is that of the chapter just chosen: verse 40 of a chapter with 25 verses becomes
    // verse 1.
    if (k < 1 || k > m_selectors->verse()->count())
        k = 1;
    if (k == 1) {
        // Verse 1 is displayed below in any case; selecting it quietly keeps
        // another verse of the same chapter from being shown instead.
        const QSignalBlocker blocker(m_selectors->verse());
        m_selectors->verse()->setCurrentIndex(0);
        m_suppressDisplay = false;
        m_chapterOnly = false;
        displayPassage();
    } else {
        // Selecting another verse sends verseChosen, and cmbVerse_Click displays it, so no call is
        // needed here.
        m_selectors->verse()->setCurrentIndex(k - 1);
    }
}

void frmMain::UpdateOpts()
{
    m_menus->showOptions();
    m_search->showOptions();
    // The view calls this back once the new look is set, so the passage is filled in with the new
    // font and layout.
    m_view->applyOptions(options(), [this] { cmdGo_Click(); });
}

void frmMain::displayPassage()
{
    setDefaultButton(m_selectors->go());
    const int b = selectedBook();
    const int c = selectedChapter();
    const int v = selectedVerse();
    // The selectors give less than 1 when nothing is chosen. m_chapterOnly counts for one call, so
    // it is cleared here too; otherwise it would leak into the next display.
    if (m_suppressDisplay || m_holdDisplay || b < 1 || c < 1) {
        m_chapterOnly = false;
        return;
    }
    const clsBook &book = m_catalogue->book(b);
    const clsChapter &chapter = book.chapters().Item(c);

    m_heading->showTitle(b, book.Name(), c);
    setWindowTitle(tr("%1 %2 - Quillmere").arg(book.Abbrev()).arg(c));
    UpdateNoteIcon();
    ShowRefs();

    // Only a verse that was asked for goes into the history, not one that came along with a new
    // chapter.
    if (!m_chapterOnly && v >= 1)
        recordHistory(verseRefText(b, c, v));

    // The last argument decides the scrolling: after a change of chapter the verse is still marked
    // but not brought to the top.
    m_view->showChapter(b, c, chapter, options().latinStyle(), v, !m_chapterOnly && v >= 1);
    m_chapterOnly = false;
}

// ---- notes ------------------------------------------------------------------

void frmMain::UpdateNoteIcon()
{
    const int b = selectedBook();
    const int c = selectedChapter();
    if (b < 1 || c < 1)
        return;
    m_heading->showNote(m_catalogue->book(b).chapters().Item(c).Note());
}

void frmMain::smtNotes_Click()
{
    const int b = selectedBook();
    const int c = selectedChapter();
    if (b < 1 || c < 1)
        return;
    clsBook &book = m_catalogue->book(b);
    clsChapter &chapter = book.chapters().Item(c);
    // editNote returns the note as the reader left it, so it is stored, and the saves are told,
    // even when nothing was changed.
    chapter.setNote(m_heading->editNote(book.Name(), chapter.Note()));
    m_saves->notesChanged(b);
    UpdateNoteIcon();
}

void frmMain::bookMerged(int book)
{
    // The list and the icon show the chapter as it now is, so that the next
    // edit starts from what the other program saved as well.
    if (m_exited || book != selectedBook() || selectedChapter() < 1)
        return;
    ShowRefs();
    UpdateNoteIcon();
}

// ---- cross references ---------------------------------------------------------

void frmMain::ShowRefs()
{
    m_xrefs->controller().ShowRefs();
}

void frmMain::UpdateRefs()
{
    m_xrefs->controller().UpdateRefs();
}

void frmMain::CreateXRef(int xBk, int xCh, const QString &xComment)
{
    m_xrefs->controller().CreateXRef(xBk, xCh, xComment);
}

void frmMain::undoXRef()
{
    m_xrefs->controller().undoXRef();
}

void frmMain::DeleteRefs()
{
    m_xrefs->controller().DeleteRefs();
}

// ---- lists ------------------------------------------------------------------

void frmMain::recordHistory(const QString &entry)
{
    // The list widget holds the history itself: its entries are copied, extended and set again.
    // exitSequence reads them from there for the session.
    QStringList history = m_lstHistory->entries();
    addToHistory(history, entry);
    m_lstHistory->setEntries(history);
}

void frmMain::goToReference(const QString &entry)
{
    const PassageRef ref = parsePassage(entry);
    // Only the book is checked here; ShowVerse deals with a chapter or verse that does not exist.
    if (ref.book < 1) {
        Dialogs::message(
            this, Dialogs::kTitle, tr("\"%1\" names no book of the Bible.").arg(entry), Dialogs::Icon::Warning);
        return;
    }
    ShowVerse(ref.book, ref.chapter, ref.verse);
}

void frmMain::clearHistory()
{
    m_lstHistory->clear();
}

void frmMain::mnuOptions_Click()
{
    if (m_tools.options)
        m_tools.options->showModal();
}

// ---- text updates and help ------------------------------------------------

void frmMain::fileUpd_Click()
{
    DownloadedUpdate::chooseAndInstall(this, m_dataDir, [this] {
        reloadChangedTexts();
        // The constructor connects this signal to checkIndexes, so the texts are reloaded before
        // the indexes are compared with them.
        Q_EMIT textsUpdated();
    });
}

void frmMain::reloadChangedTexts()
{
    if (!m_catalogue || m_exited)
        return;
    bool shownChanged = false;
    for (int i = 1; i <= kBookCount; ++i) {
        clsBook &book = m_catalogue->book(i);
        // The test for the shown book stands last, so every changed book is reloaded and not only
        // the one on screen. A book whose files did not change is not read again.
        if (book.textsChangedOnDisk() && book.reloadTexts() && i == selectedBook())
            shownChanged = true;
    }
    if (!shownChanged)
        return;
    // The same chapter and verse again, where the reader had scrolled to,
    // without a new history entry.
    const int c = selectedChapter();
    const int verse = std::max(selectedVerse(), 1);
    // Read before the display below refills the pane, and put back after it.
    const int latinScroll = m_view->latin()->verticalScrollBar()->value();
    m_selectors->listVerses(m_catalogue->book(selectedBook()).chapters().Item(c).NumVerses());
    {
        const QSignalBlocker blocker(m_selectors->verse());
        // An update can shorten the chapter: verse 30 of one that now has 28 gives min(30, 28) - 1
        // = 27, the index of verse 28.
        m_selectors->verse()->setCurrentIndex(std::min(verse, m_selectors->verse()->count()) - 1);
    }
    m_chapterOnly = true;
    displayPassage();
    m_view->latin()->verticalScrollBar()->setValue(latinScroll);
}

void frmMain::showHelp(int page)
{
    HelpPageToOpen = page;
    frmHelp1 help(HelpPageToOpen, m_dataDir, this);
    help.exec();
}

// ---- exit -------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent *event)
{
    // Runs before the base class handles the event, while the window and its selectors can still
    // be read.
    exitSequence();
    QMainWindow::closeEvent(event);
}

void frmMain::exitSequence()
{
    // Runs once, however often the window is closed, and not at all before load, when there is
    // nothing to save.
    if (m_exited || !m_catalogue)
        return;
    // Set before anything is taken down: the events and signals the steps below cause find it in
    // showToolWindows, bookMerged, openRequested and reloadChangedTexts, which then do nothing.
    m_exited = true;
    // From here on the failures to save are gathered in lost and told together near the end.
    m_fileMessages->leaveFailuresToExit();

    // The places are taken before hide(), while the windows are still where the reader left them.
    m_place->store(m_session.places);
    m_toolPlaces->store(m_session.places);
    hide();
    m_session.history = m_lstHistory->entries();
    // Without a chosen passage the location read at the start is kept. Without a chosen verse,
    // verse 1 is stored.
    if (selectedBook() >= 1 && selectedChapter() >= 1)
        m_session.location = {selectedBook(), selectedChapter(), std::max(selectedVerse(), 1)};
    writeSession(m_store, m_session, m_dataDir);
    m_toolPlaces->storeSizes(m_store);
    if (m_tools.bookmarks)
        m_tools.bookmarks->SaveLastBookmark(m_store);
    UnsavedChanges lost;
    // Has to come before sync, like the other writes to the store above, or a failure to save it
    // would not be reported.
    m_search->storeScope(m_store);
    QString settingsError;
    if (!m_store.sync(&settingsError))
        lost.add(settingsError, tr("the options, history and window places of this run"));

    // Saved first and asked afterwards, so that unsaved() holds just what could not be written.
    m_saves->SaveRefs();
    for (const BookSaves::Unsaved &change : m_saves->unsaved())
        lost.add(change.error, change.what);
    // The controller lets go of both pointers before the objects behind them are destroyed.
    m_xrefs->controller().setBooks(nullptr, nullptr);
    m_saves.reset();
    m_catalogue.reset();

    xrefWindow()->closeForGood();
    m_heading->closeNoteWindow();
    if (m_tools.bookmarks) {
        m_tools.bookmarks->unload();
        // Asked after unload, so that a failure while the bookmarks are being unloaded is
        // included.
        const QString error = m_tools.bookmarks->unsavedError();
        if (!error.isEmpty())
            lost.add(error, tr("the bookmarks added or changed in this run"));
    }
    // Kept in a member because lost itself ends with this method.
    m_lostChanges = lost.any();
    lost.tell(this);
    if (m_tools.lookup)
        m_tools.lookup->close();
    if (m_tools.options)
        m_tools.options->close();
}
