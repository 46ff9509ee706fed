#include "reader/FrmMain.h"

#include "bookmarks/BookmarkModel.h"
#include "bookmarks/BookmarkNode.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/FrmBookmarks.h"
#include "bookmarks/FrmLookup.h"
#include "help/FrmHelp1.h"
#include "lists/History.h"
#include "lists/ReferenceList.h"
#include "options/FrmOptions.h"
#include "reader/AlignedVerses.h"
#include "reader/AlignedView.h"
#include "reader/FrmGoTo.h"
#include "reader/MainLayout.h"
#include "reader/PaneTheme.h"
#include "reader/PaneZoom.h"
#include "reader/PassageActions.h"
#include "reader/PlaceKeeper.h"
#include "reader/ReadingPanes.h"
#include "reader/ToolWindowSizes.h"
#include "search/NotesSearch.h"
#include "search/ResultEntries.h"
#include "search/ResultPreview.h"
#include "search/SearchFrame.h"
#include "settings/SettingsStore.h"
#include "store/Book.h"
#include "store/DataDirectoryWatch.h"
#include "store/LatinFormatter.h"
#include "store/PassageRef.h"
#include "store/PsalmNumbering.h"
#include "store/TypedReference.h"
#include "store/UnreadableFileMessages.h"
#include "ui/Described.h"
#include "ui/DesignFont.h"
#include "ui/Dialogs.h"
#include "ui/FrameCorner.h"
#include "ui/PlainText.h"
#include "ui/ScreenPlacement.h"
#include "ui/SmartNetButton.h"
#include "ui/Twips.h"
#include "updates/UpdateInstaller.h"
#include "updates/UpdateMessage.h"
#include "words/FrmWord.h"
#include "words/PaneWordLookup.h"
#include "xref/BookSaves.h"
#include "xref/FrmNote.h"
#include "xref/FrmXRef.h"
#include "xref/NoteIcons.h"
#include "xref/XRefController.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// Refills a selector with "1" to count and leaves nothing selected, so that
// the next selection always counts as a change.
void refill(QComboBox *combo, int count)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    QStringList numbers;
    numbers.reserve(count);
    for (int n = 1; n <= count; ++n)
        numbers << QString::number(n);
    combo->addItems(numbers);
    combo->setCurrentIndex(-1);
}

QPlainTextEdit *newPane(const QString &name, QWidget *parent)
{
    auto *pane = new QPlainTextEdit(parent);
    pane->setObjectName(name);
    pane->setReadOnly(true);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return pane;
}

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
    createControls();
    createMenus();
    createShortcuts();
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
    client->setMinimumSize(Twips::toPixelsX(client, MainLayout::kMinOuterWidth - MainLayout::kFrameWidth),
        Twips::toPixelsY(client, MainLayout::kMinOuterHeight - MainLayout::kFrameHeight));

    m_lblTitle = new QLabel(client);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblTitle->setFont(DesignFont::font(9.75, true));

    for (int i = 0; i < 2; ++i) {
        m_smtNotes[i] = NoteIcons::create(i, client);
        connect(m_smtNotes[i], &SmartNetButton::Click, this, &frmMain::smtNotes_Click);
    }

    m_txtLatin = newPane(QStringLiteral("txtLatin"), client);
    m_txtEnglish = newPane(QStringLiteral("txtEnglish"), client);
    m_panes = new ReadingPanes(m_txtLatin, m_txtEnglish, options().FontSize, this);
    m_txtAligned = new AlignedView(client);
    m_txtAligned->setObjectName(QStringLiteral("txtAligned"));
    m_txtAligned->hide();
    m_txtAligned->followFontOf(m_txtLatin);
    connect(m_txtAligned, &AlignedView::zoomWanted, this, [this](int steps) { m_panes->zoom().zoomBy(steps); });

    m_lstHistory = new ReferenceList({QStringLiteral("lstHistory"), QStringLiteral("tmrDragHist"),
                                         QStringLiteral("mnuPopupHist"), QStringLiteral("mnuGoHist")},
        client);
    m_lstResults = new ReferenceList({QStringLiteral("lstResults"), QStringLiteral("tmrDragRes"),
                                         QStringLiteral("mnuPopupRes"), QStringLiteral("mnuGoRes")},
        client);
    m_lstResults->hide();
    connect(m_lstHistory, &ReferenceList::goToRequested, this, &frmMain::goToReference);
    connect(m_lstResults, &ReferenceList::goToRequested, this, &frmMain::goToResult);

    m_cmdBack = new QPushButton(tr("<<   &Back"), client);
    m_cmdBack->setObjectName(QStringLiteral("cmdBack"));
    m_cmdForward = new QPushButton(tr("For&ward >>"), client);
    m_cmdForward->setObjectName(QStringLiteral("cmdForward"));
    m_cmdGo = new QPushButton(tr("Go!"), client);
    m_cmdGo->setObjectName(QStringLiteral("cmdGo"));
    // As on the reader's desktop, Enter on a focused button presses that button.
    for (QPushButton *button : {m_cmdBack, m_cmdForward, m_cmdGo})
        button->setAutoDefault(true);
    connect(m_cmdBack, &QPushButton::clicked, this, &frmMain::cmdBack_Click);
    connect(m_cmdForward, &QPushButton::clicked, this, &frmMain::cmdForward_Click);
    connect(m_cmdGo, &QPushButton::clicked, this, &frmMain::cmdGo_Click);

    m_cmbBook = new QComboBox(client);
    m_cmbBook->setObjectName(QStringLiteral("cmbBook"));
    for (int i = 1; i <= kBookCount; ++i)
        m_cmbBook->addItem(bookName(i));
    m_cmbBook->setCurrentIndex(-1);
    m_cmbChapter = new QComboBox(client);
    m_cmbChapter->setObjectName(QStringLiteral("cmbChapter"));
    m_cmbVerse = new QComboBox(client);
    m_cmbVerse->setObjectName(QStringLiteral("cmbVerse"));
    connect(m_cmbBook, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            cmbBook_Click();
    });
    connect(m_cmbChapter, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            cmbChapter_Click();
    });
    connect(m_cmbVerse, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            cmbVerse_Click();
    });

    m_fraSearch = new SearchFrame(m_dataDir, m_lstResults, client);
    m_lstResults->setEntryToolTip([this](const QString &entry) {
        return m_catalogue ? resultVerseText(*m_catalogue, entry, m_fraSearch->listedLanguage(), options().latinStyle())
                           : QString();
    });
    m_fraSearch->setCurrentBook([this] { return selectedBook(); });
    // The reader's words as this run holds them: books already read from
    // memory (cross references are written only at exit), the others from
    // their files; the bookmarks from the tree.
    m_fraSearch->setOwnWordsSource([this] {
        QList<OwnWordsEntry> entries;
        for (int b = 1; b <= kBookCount; ++b) {
            clsBook *book = m_catalogue ? &m_catalogue->book(b) : nullptr;
            if (!book || !book->AllRead()) {
                appendBookFileOwnWords(m_dataDir, b, entries);
                continue;
            }
            for (int c = 1; c <= book->chapters().Count(); ++c) {
                const clsChapter &chapter = book->chapters().Item(c);
                appendChapterOwnWords(b, c, QString(chapter.Note()).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    chapter.XRef(), entries);
            }
        }
        if (m_tools.bookmarks)
            appendBookmarkOwnWords(*m_tools.bookmarks->model()->root(), entries);
        return entries;
    });
    m_txtPreview = new ResultPreview(client);
    m_txtPreview->setPlaceholderText(tr("Select a search result to read its verse here"));
    // The preview reads the verse from the books; the passage shown stays.
    connect(m_lstResults, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (!item || !m_catalogue) {
            m_txtPreview->clearVerse();
            return;
        }
        const QString entry = item->text();
        if (const OwnWordsEntry *own = m_fraSearch->ownWordsEntry(entry)) {
            const QString text = own->detail.isEmpty() ? own->text : own->detail + QStringLiteral(": ") + own->text;
            m_txtPreview->showVerse(entry, text, m_fraSearch->listedQuery(), SearchLanguage::English);
            return;
        }
        const SearchLanguage language = m_fraSearch->listedLanguage();
        m_txtPreview->showVerse(entry, resultVerseText(*m_catalogue, entry, language, options().latinStyle()),
            m_fraSearch->listedQuery(), language);
    });
    connect(m_fraSearch->chkForms(), &QCheckBox::toggled, this, [this](bool on) { options().SearchForms = on; });
    connect(m_fraSearch, &SearchFrame::defaultButtonWanted, this, [this](bool searchFrameHasFocus) {
        setDefaultButton(searchFrameHasFocus ? m_fraSearch->cmdSearch() : m_cmdGo);
    });

    setDefaultButton(m_cmdGo);

    m_frmXRef = new frmXRef(this);
    m_frmXRef->setReadingPlace(this);
    connect(m_frmXRef, &frmXRef::followRequested, this, &frmMain::ShowVerse);
    connect(m_frmXRef, &frmXRef::hiddenByReader, this, &frmMain::xrefClosedByUser);
    m_xref = std::make_unique<XRefController>(
        m_frmXRef, this, this, [this](const QString &told) { reportUnreadableFiles(told); }, [this] { cmdGo_Click(); });

    m_frmWord = new frmWord(m_dataDir, this);
    connect(m_frmWord, &frmWord::hiddenByReader, this, [this] { options().ShowWord = false; });
    auto *latinWords = new PaneWordLookup(
        m_txtLatin, [this](const QString &word) { return m_frmWord->shortForm(word); }, this);
    connect(latinWords, &PaneWordLookup::lookUpRequested, this, &frmMain::lookUpWord);
}

void frmMain::lookUpWord(const QString &word)
{
    options().ShowWord = true;
    m_frmWord->lookUp(word);
}

void frmMain::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction *upd = file->addAction(tr("&Install downloaded updates..."));
    upd->setObjectName(QStringLiteral("fileUpd"));
    connect(upd, &QAction::triggered, this, &frmMain::fileUpd_Click);
    QAction *fileSep = file->addSeparator();
    fileSep->setObjectName(QStringLiteral("fileSep"));
    QAction *exit = file->addAction(tr("E&xit"));
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The program's exit, also from the tool windows.
    exit->setShortcutContext(Qt::ApplicationShortcut);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *opt = menuBar()->addMenu(tr("&Options"));
    opt->setObjectName(QStringLiteral("mnuOpt"));
    m_mnuShowBM = opt->addAction(tr("Show &bookmarks"));
    m_mnuShowBM->setObjectName(QStringLiteral("mnuShowBM"));
    m_mnuShowBM->setCheckable(true);
    connect(m_mnuShowBM, &QAction::triggered, this, &frmMain::mnuShowBM_Click);
    m_mnuShowXRef = opt->addAction(tr("Show &cross references"));
    m_mnuShowXRef->setObjectName(QStringLiteral("mnuShowXRef"));
    m_mnuShowXRef->setCheckable(true);
    connect(m_mnuShowXRef, &QAction::triggered, this, &frmMain::mnuShowXRef_Click);
    opt->addSeparator()->setObjectName(QStringLiteral("mnuSepOpt"));
    m_mnuHistorySave = opt->addAction(tr("&Save history on exit"));
    m_mnuHistorySave->setObjectName(QStringLiteral("mnuHistorySave"));
    m_mnuHistorySave->setCheckable(true);
    connect(m_mnuHistorySave, &QAction::triggered, this, &frmMain::mnuHistorySave_Click);
    QAction *clear = opt->addAction(tr("&Clear history now"));
    clear->setObjectName(QStringLiteral("mnuHistoryClear"));
    connect(clear, &QAction::triggered, this, &frmMain::clearHistory);
    opt->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    QAction *options = opt->addAction(tr("&Options..."));
    options->setObjectName(QStringLiteral("mnuOptions"));
    connect(options, &QAction::triggered, this, &frmMain::mnuOptions_Click);

    // The learner's mode comes after the menu's designed items.
    opt->addSeparator()->setObjectName(QStringLiteral("mnuSepLearner"));
    m_mnuHideEnglish = opt->addAction(tr("Hide the &English"));
    m_mnuHideEnglish->setObjectName(QStringLiteral("mnuHideEnglish"));
    m_mnuHideEnglish->setCheckable(true);
    m_mnuHideEnglish->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(m_mnuHideEnglish, &QAction::triggered, this, &frmMain::mnuHideEnglish_Click);
    m_mnuShowAll = opt->addAction(tr("Show &all"));
    m_mnuShowAll->setObjectName(QStringLiteral("mnuShowAll"));
    m_mnuShowAll->setEnabled(false);
    connect(m_mnuShowAll, &QAction::triggered, this, [this] {
        m_panes->revealAll();
        m_txtAligned->revealAll();
    });

    // The typed passage jump comes after the menu's designed items.
    QAction *goToSeparator = opt->addSeparator();
    goToSeparator->setObjectName(QStringLiteral("mnuSepGoTo"));
    QAction *goTo = opt->addAction(tr("&Go to passage..."));
    goTo->setObjectName(QStringLiteral("mnuGoTo"));
    goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(goTo, &QAction::triggered, this, &frmMain::mnuGoTo_Click);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction *helpHelp = help->addAction(tr("&Help"));
    helpHelp->setObjectName(QStringLiteral("mnuHelpHelp"));
    helpHelp->setShortcut(QKeySequence(Qt::Key_F1));
    connect(helpHelp, &QAction::triggered, this, [this] { showHelp(frmHelp1::Viewing); });
    QAction *helpQuillmere = help->addAction(tr("Help with &Quillmere"));
    helpQuillmere->setObjectName(QStringLiteral("mnuHelpQuillmere"));
    connect(helpQuillmere, &QAction::triggered, this, [this] { showHelp(frmHelp1::Bookmarks); });
    help->addSeparator()->setObjectName(QStringLiteral("mnuSep3"));
    QAction *helpAbout = help->addAction(tr("&About Quillmere..."));
    helpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(helpAbout, &QAction::triggered, this, [this] { showHelp(frmHelp1::About); });

    m_passageActions = new PassageActions(
        {this, m_txtLatin, m_txtEnglish, this, &m_session.options, [this] { return m_catalogue.get(); }}, this);
    m_passageActions->addFileItems(file, fileSep);
    m_passageActions->addEditMenu(menuBar(), help->menuAction());
}

void frmMain::createShortcuts()
{
    // Keys without a menu item of their own: the designed menus stay as they are.
    const auto addKey = [this](const char *name, const QKeySequence &keys, auto slot) {
        auto *key = new QAction(this);
        key->setObjectName(QLatin1String(name));
        key->setShortcut(keys);
        connect(key, &QAction::triggered, this, slot);
        addAction(key);
    };
    addKey("actBack", QKeySequence(Qt::ALT | Qt::Key_Left), [this] { m_cmdBack->click(); });
    addKey("actForward", QKeySequence(Qt::ALT | Qt::Key_Right), [this] { m_cmdForward->click(); });
}

void frmMain::describeControls()
{
    const auto keysOf = [this](const char *name) {
        return findChild<QAction *>(QLatin1String(name))->shortcut().toString(QKeySequence::NativeText);
    };
    describe(m_cmbBook, tr("Book"), tr("The book to read; it opens at its first chapter"));
    describe(m_cmbChapter, tr("Chapter"), tr("The chapter to read"));
    describe(m_cmbVerse, tr("Verse"), tr("The verse to go to; it is added to the history"));
    describe(m_txtLatin, tr("Latin text"), tr("The chapter in the Latin of the Vulgate"));
    describe(m_txtEnglish, tr("English text"), tr("The chapter in the English of the Douay translation"));
    describe(m_txtAligned, tr("Latin and English text"),
        tr("The chapter verse by verse, the Latin of the Vulgate beside the English of the Douay translation"));
    describe(m_lstHistory, tr("History"),
        tr("The passages read lately, newest first. Enter or a double-click goes to one; the Menu key or a "
           "right-click opens its menu."));
    describe(m_lstResults, tr("Search results"),
        tr("The verses the search found. Enter or a double-click goes to one; the Menu key or a right-click opens "
           "its menu."));
    // The icons' tool tips are the note itself, or none while there is none.
    // Tab reaches them and Space opens the note; a click leaves the focus where it was.
    m_smtNotes[0]->setAccessibleName(tr("Write a note on this chapter"));
    m_smtNotes[1]->setAccessibleName(tr("This chapter's note"));
    for (SmartNetButton *icon : m_smtNotes)
        icon->setFocusPolicy(Qt::TabFocus);
    m_cmdGo->setToolTip(tr("Show the chosen verse and add it to the history"));
    m_cmdBack->setToolTip(tr("The previous chapter (%1)").arg(keysOf("actBack")));
    m_cmdForward->setToolTip(tr("The next chapter (%1)").arg(keysOf("actForward")));

    // From the selectors to the panes, the lists and the search, as the eye reads the window.
    QWidget *order[] = {m_cmbBook, m_cmbChapter, m_cmbVerse, m_cmdGo, m_cmdBack, m_cmdForward, m_txtLatin, m_txtEnglish,
        m_smtNotes[0], m_smtNotes[1], m_lstHistory, m_fraSearch->txtSearch(), m_fraSearch->optLatin(),
        m_fraSearch->optEnglish(), m_fraSearch->cmdSearch(), m_lstResults};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// ---- tool windows -------------------------------------------------------------

void frmMain::setToolWindows(const ToolWindows &tools)
{
    m_tools = tools;
    if (frmBookmarks *bookmarks = m_tools.bookmarks)
        connect(bookmarks, &frmBookmarks::closedByUser, this, &frmMain::bookmarksClosedByUser);
}

void frmMain::placeToolWindows()
{
    const WindowPlaces &p = m_session.places;
    if (frmBookmarks *bookmarks = m_tools.bookmarks)
        m_bookmarksPlace.restore(bookmarks, p.bmLeft, p.bmTop);
    m_xrefPlace.restore(m_frmXRef, p.xrefLeft, p.xrefTop);
    m_wordPlace.restore(m_frmWord, p.wordLeft, p.wordTop);
    m_toolWindowsPlaced = true;
}

void frmMain::showToolWindows()
{
    if (m_exited)
        return;
    if (frmBookmarks *bookmarks = m_tools.bookmarks)
        bookmarks->setVisible(!isMinimized() && options().ShowBM);
    // Not before the start has placed it.
    if (m_toolWindowsPlaced) {
        m_frmXRef->setVisible(!isMinimized() && options().ShowXRef);
        m_frmWord->setVisible(!isMinimized() && options().ShowWord);
    }
}

void frmMain::mnuShowBM_Click()
{
    options().ShowBM = m_mnuShowBM->isChecked();
    showToolWindows();
}

void frmMain::mnuHideEnglish_Click()
{
    options().HideEnglish = m_mnuHideEnglish->isChecked();
    m_panes->setHideEnglish(options().HideEnglish);
    m_txtAligned->setHideEnglish(options().HideEnglish);
    m_mnuShowAll->setEnabled(options().HideEnglish);
}

void frmMain::bookmarksClosedByUser()
{
    options().ShowBM = false;
    m_mnuShowBM->setChecked(false);
}

// ---- start ------------------------------------------------------------------

void frmMain::load()
{
    m_session = readSession(m_store);
    m_catalogue = std::make_unique<Catalogue>(m_dataDir);
    m_saves = std::make_unique<BookSaves>(*m_catalogue);
    m_xref->setBooks(m_catalogue.get(), m_saves.get());
    connect(m_saves.get(), &BookSaves::refsFailed, this,
        [this](const QString &error) { reportSaveFailure(tr("The cross references"), error); });
    connect(m_saves.get(), &BookSaves::notesFailed, this,
        [this](const QString &error) { reportSaveFailure(tr("The notes"), error); });
    connect(m_saves.get(), &BookSaves::conflictKept, this, &frmMain::reportConflict);
    connect(m_saves.get(), &BookSaves::merged, this, &frmMain::bookMerged);
    connect(m_saves.get(), &BookSaves::backedUp, this, [this](const QString &copy) {
        if (m_announcedBackups.contains(copy))
            return;
        Dialogs::message(this, Dialogs::kTitle, UnreadableFileMessages::backedUp(copy), Dialogs::Icon::Information);
    });
    if (m_tools.lookup) {
        QStringList abbreviations;
        for (int i = 1; i <= kBookCount; ++i)
            abbreviations << bookAbbrev(i);
        m_tools.lookup->setBooks(
            abbreviations, [this](int book) { return m_catalogue ? m_catalogue->NumChaps(book) : 0; });
        m_tools.lookup->setVerseCount([this](int book, int chapter) {
            if (!m_catalogue || chapter > m_catalogue->NumChaps(book))
                return 0;
            const Chapters &chapters = m_catalogue->book(book).chapters();
            return chapter >= 1 && chapter <= chapters.Count() ? chapters.Item(chapter).NumVerses() : 0;
        });
    }
    m_lstHistory->setEntries(m_session.history);
    ScreenPlacement::standOver(m_frmXRef, this);
    m_fraSearch->setScopeSetting(m_store.text(QStringLiteral("Options"), QStringLiteral("SearchScope"), QString()));
    restorePlaces();
    ToolWindowSizes::restore(m_store, m_tools.bookmarks, m_frmXRef);
    placeToolWindows();
    if (m_tools.bookmarks)
        m_tools.bookmarks->RestoreLastBookmark(m_store);

    if (m_session.places.formState == 2)
        showMaximized();
    else
        show();
    QApplication::processEvents();
    // Only a shown window knows its frame: one that does not fit, frame and
    // all, is fitted once more.
    if (!isMaximized() && frameGeometry() != geometry()
        && ScreenPlacement::fitted(frameGeometry(), QSize(), ScreenPlacement::availableAreas()) != frameGeometry())
        m_mainCorner->restore(ScreenPlacement::place(this, QRect(m_mainCorner->corner(), size())).topLeft());

    // Selecting the start passage would show it once per selector changed;
    // UpdateOpts shows it once, as Go! does.
    m_holdDisplay = true;
    const Location start = m_session.location;
    ShowVerse(start.book, start.chapter, start.verse);
    const bool bookHasChapters = m_catalogue->book(start.book).chapters().Count() > 0;
    if (bookHasChapters && (selectedBook() != start.book || selectedChapter() < 1)) {
        // The stored chapter is not in its book: open the book's first chapter.
        ShowVerse(start.book, 1, 1);
    }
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
    connect(m_watch, &DataDirectoryWatch::changed, this, [this] {
        reloadChangedTexts();
        checkIndexes();
    });
}

void frmMain::openRequested(const QString &typedPassage)
{
    if (m_exited || !m_catalogue)
        return;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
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
    m_fraSearch->checkIndexes();
}

void frmMain::restorePlaces()
{
    const WindowPlaces &p = m_session.places;
    setOuterSizeTwips(p.formWidth, p.formHeight);
    // The stored place, before it is fitted onto the screens: a corrected
    // place or size differs from it and so is written back at exit.
    m_restoredGeometry = QRect(QPoint(Twips::toPixelsX(this, p.mainLeft), Twips::toPixelsY(this, p.mainTop)), size());
    if (!m_mainCorner)
        m_mainCorner = new FrameCorner(this);
    m_mainCorner->restore(ScreenPlacement::place(this, m_restoredGeometry).topLeft());
}

int frmMain::menuBarHeight() const
{
    return menuBar()->sizeHint().height();
}

QSizeF frmMain::outerSizeTwips() const
{
    const QWidget *client = centralWidget();
    return {Twips::fromPixelsX(client, client->width()) + MainLayout::kFrameWidth,
        Twips::fromPixelsY(client, client->height()) + MainLayout::kFrameHeight};
}

void frmMain::setOuterSizeTwips(double width, double height)
{
    const QWidget *client = centralWidget();
    resize(Twips::toPixelsX(client, width - MainLayout::kFrameWidth),
        Twips::toPixelsY(client, height - MainLayout::kFrameHeight) + menuBarHeight());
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
    showToolWindows();
    if (isMinimized())
        return;
    const KeptPlace kept(m_panes->sync());
    const QSizeF outer = outerSizeTwips();
    const double W = std::max(outer.width(), MainLayout::kMinOuterWidth);
    const double H = std::max(outer.height(), MainLayout::kMinOuterHeight);
    const MainLayout::Rects r = MainLayout::forOuterSize(W, H);
    place(m_lblTitle, r.lblTitle);
    place(m_smtNotes[0], r.smtNotes);
    place(m_smtNotes[1], r.smtNotes);
    place(m_txtLatin, r.txtLatin);
    place(m_txtEnglish, r.txtEnglish);
    place(m_txtAligned,
        {r.txtLatin.left, r.txtLatin.top, r.txtEnglish.left + r.txtEnglish.width - r.txtLatin.left, r.txtLatin.height});
    place(m_lstHistory, r.lstHistory);
    place(m_lstResults, r.lstResults);
    place(m_fraSearch, r.fraSearch);
    place(m_cmdBack, r.cmdBack);
    place(m_cmdForward, r.cmdForward);
    place(m_cmdGo, r.cmdGo);
    place(m_cmbBook, r.cmbBook);
    place(m_cmbChapter, r.cmbChapter);
    place(m_cmbVerse, r.cmbVerse);
    place(m_txtPreview, r.txtPreview);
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
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- navigation -------------------------------------------------------------

int frmMain::selectedBook() const
{
    return m_cmbBook->currentIndex() + 1;
}

int frmMain::selectedChapter() const
{
    return m_cmbChapter->currentIndex() + 1;
}

int frmMain::selectedVerse() const
{
    return m_cmbVerse->currentIndex() + 1;
}

bool frmMain::bookHasText(int book)
{
    clsBook &b = m_catalogue->book(book);
    b.ReadChapters();
    reportUnreadableFiles();
    if (b.chapters().Count() > 0)
        return true;
    Dialogs::message(this, Dialogs::kTitle, UnreadableFileMessages::unreadableText(b), Dialogs::Icon::Warning);
    return false;
}

void frmMain::reportUnreadableFiles(const QString &told)
{
    for (const UnreadableFile &file : m_catalogue->takeUnreadableFiles()) {
        if (!told.isEmpty() && file.kind == UnreadableFile::Kind::CrossReferences && file.path == told)
            continue;
        const UnreadableFileMessages::Message message = UnreadableFileMessages::unreadableFile(file);
        if (!message.backup.isEmpty())
            m_announcedBackups << message.backup;
        Dialogs::message(this, Dialogs::kTitle, message.text,
            message.information ? Dialogs::Icon::Information : Dialogs::Icon::Warning);
    }
}

void frmMain::cmbBook_Click()
{
    setDefaultButton(m_cmdGo);
    const int book = selectedBook();
    if (!bookHasText(book)) {
        // Keep showing the book whose chapters are listed.
        const QSignalBlocker blocker(m_cmbBook);
        m_cmbBook->setCurrentIndex(m_listedBook - 1);
        return;
    }
    m_listedBook = book;
    refill(m_cmbChapter, m_catalogue->book(book).chapters().Count());
    m_suppressDisplay = true;
    m_cmbChapter->setCurrentIndex(0);
    m_chapterOnly = true;
    m_suppressDisplay = false;
    displayPassage();
}

void frmMain::cmbChapter_Click()
{
    setDefaultButton(m_cmdGo);
    const int chapter = selectedChapter();
    const Chapters &chapters = m_catalogue->book(selectedBook()).chapters();
    m_cmdBack->setEnabled(chapter != 1);
    m_cmdForward->setEnabled(chapter != chapters.Count());
    refill(m_cmbVerse, chapters.Item(chapter).NumVerses());
    m_chapterOnly = true;
    m_cmbVerse->setCurrentIndex(0);
}

void frmMain::cmbVerse_Click()
{
    displayPassage();
}

void frmMain::cmdGo_Click()
{
    m_suppressDisplay = false;
    m_chapterOnly = false;
    displayPassage();
}

void frmMain::cmdBack_Click()
{
    if (selectedChapter() <= 1)
        return;
    m_cmbChapter->setCurrentIndex(m_cmbChapter->currentIndex() - 1);
    m_chapterOnly = true;
    displayPassage();
}

void frmMain::cmdForward_Click()
{
    if (selectedChapter() < 1 || selectedChapter() >= m_cmbChapter->count())
        return;
    m_cmbChapter->setCurrentIndex(m_cmbChapter->currentIndex() + 1);
    m_chapterOnly = true;
    displayPassage();
}

void frmMain::ShowVerse(int i, int j, int k)
{
    if (i < 1 || i > kBookCount || !bookHasText(i))
        return;
    clsBook &book = m_catalogue->book(i);
    const int chapters = book.chapters().Count();
    if (j < 1 || j > chapters) {
        Dialogs::message(this, Dialogs::kTitle, tr("%1 only has %2 chapters.").arg(book.Name()).arg(chapters),
            Dialogs::Icon::Warning);
        return;
    }
    m_cmbBook->setCurrentIndex(i - 1);
    m_cmbChapter->setCurrentIndex(j - 1);
    if (k < 1 || k > m_cmbVerse->count())
        k = 1;
    if (k == 1) {
        // Verse 1 is displayed below in any case; selecting it quietly keeps
        // another verse of the same chapter from being shown instead.
        const QSignalBlocker blocker(m_cmbVerse);
        m_cmbVerse->setCurrentIndex(0);
        m_suppressDisplay = false;
        m_chapterOnly = false;
        displayPassage();
    } else {
        m_cmbVerse->setCurrentIndex(k - 1);
    }
}

void frmMain::UpdateOpts()
{
    const bool wasAligned = m_alignedShown;
    const int alignedTop = wasAligned ? m_txtAligned->topVerse() : 0;
    const int panesTop = m_panes->sync().topVerse();
    {
        // A new font or layout rewraps the panes; the reader stays where he was.
        const KeptPlace kept(m_panes->sync());
        applyOptions();
    }
    // From one layout to the other, the verse at the top stays at the top,
    // and what the learner has revealed stays revealed.
    if (m_alignedShown && !wasAligned)
        m_txtAligned->setRevealed(m_panes->revealedVerses(), m_panes->allRevealed());
    else if (wasAligned && !m_alignedShown)
        m_panes->setRevealed(m_txtAligned->revealedVerses(), m_txtAligned->allRevealed());
    if (m_alignedShown) {
        if (const int top = wasAligned ? alignedTop : panesTop; top > 0)
            m_txtAligned->bringToTop(top);
    } else if (wasAligned && alignedTop > 0) {
        m_panes->sync().bringBothToTop(alignedTop);
    }
}

void frmMain::applyOptions()
{
    const QFont paneFont(options().FontName, options().FontSize);
    m_txtLatin->setFont(paneFont);
    m_txtEnglish->setFont(paneFont);
    PaneTheme::apply(m_txtLatin, options().Theme);
    PaneTheme::apply(m_txtEnglish, options().Theme);
    m_panes->setStoredFontSize(options().FontSize);
    m_mnuHistorySave->setChecked(options().SaveHistory);
    m_mnuShowXRef->setChecked(options().ShowXRef);
    m_mnuShowBM->setChecked(options().ShowBM);
    m_fraSearch->chkForms()->setChecked(options().SearchForms);
    m_mnuHideEnglish->setChecked(options().HideEnglish);
    m_mnuShowAll->setEnabled(options().HideEnglish);
    m_panes->setHideEnglish(options().HideEnglish);
    m_txtAligned->setHideEnglish(options().HideEnglish);
    PaneTheme::apply(m_txtAligned, options().Theme);
    m_alignedShown = options().Aligned;
    m_txtLatin->setVisible(!m_alignedShown);
    m_txtEnglish->setVisible(!m_alignedShown);
    m_txtAligned->setVisible(m_alignedShown);
    cmdGo_Click();
}

void frmMain::displayPassage()
{
    setDefaultButton(m_cmdGo);
    const int b = selectedBook();
    const int c = selectedChapter();
    const int v = selectedVerse();
    if (m_suppressDisplay || m_holdDisplay || b < 1 || c < 1) {
        m_chapterOnly = false;
        return;
    }
    const clsBook &book = m_catalogue->book(b);
    const clsChapter &chapter = book.chapters().Item(c);

    // The title is the Latin text's own heading, so it is not translated.
    // A psalm the Hebrew numbers otherwise shows both: "Psalmus 22 (23)".
    // Its tool tip says it in English: "Psalm 22 (Hebrew 23)".
    if (b == kBookPsalms) {
        m_lblTitle->setText(QStringLiteral("Psalmus %1").arg(PsalmNumbering::bothNumbers(c)));
        const QString hebrew = PsalmNumbering::hebrewNumbers(c);
        m_lblTitle->setToolTip(
            hebrew.isEmpty() ? tr("Psalm %1").arg(c) : tr("Psalm %1 (Hebrew %2)").arg(c).arg(hebrew));
    } else {
        m_lblTitle->setText(QStringLiteral("%1 %2").arg(book.Name()).arg(c));
        m_lblTitle->setToolTip(QString());
    }
    setWindowTitle(tr("%1 %2 - Quillmere").arg(book.Abbrev()).arg(c));
    UpdateNoteIcon();
    ShowRefs();

    if (!m_chapterOnly && v >= 1)
        recordHistory(verseRefText(b, c, v));

    {
        const ReadingPanes::DisplayHold hold(m_panes->sync());
        m_panes->showChapter(b, c);
        m_panes->setTexts(latinPaneText(chapter.Latin(), options().latinStyle()), englishPaneText(chapter.English()));
        if (!m_chapterOnly && v >= 1)
            m_panes->scrollToVerse(v);
    }
    if (m_alignedShown) {
        m_txtAligned->setRows(alignVerses(chapter.Latin(), chapter.English(), options().latinStyle()));
        if (!m_chapterOnly && v >= 1)
            m_txtAligned->bringToTop(v);
        m_txtAligned->markVerse(v);
    }
    m_panes->markVerse(v);
    m_chapterOnly = false;
}

// ---- notes ------------------------------------------------------------------

void frmMain::UpdateNoteIcon()
{
    const int b = selectedBook();
    const int c = selectedChapter();
    if (b < 1 || c < 1)
        return;
    const QString &note = m_catalogue->book(b).chapters().Item(c).Note();
    const bool annotated = !note.isEmpty();
    m_smtNotes[annotated ? 0 : 1]->hide();
    m_smtNotes[annotated ? 1 : 0]->show();
    if (annotated)
        m_smtNotes[1]->setToolTip(plainToolTip(note));
}

void frmMain::smtNotes_Click()
{
    const int b = selectedBook();
    const int c = selectedChapter();
    if (b < 1 || c < 1)
        return;
    if (!m_frmNote)
        m_frmNote = new frmNote(this);
    clsBook &book = m_catalogue->book(b);
    clsChapter &chapter = book.chapters().Item(c);
    chapter.setNote(m_frmNote->edit(book.Name(), chapter.Note()));
    m_saves->notesChanged(b);
    UpdateNoteIcon();
}

void frmMain::reportSaveFailure(const QString &what, const QString &error)
{
    // At exit one message lists everything that could not be saved.
    if (m_exited)
        return;
    Dialogs::message(this, Dialogs::kTitle,
        tr("%1 could not be saved:\n%2\n\nThey are kept in memory for this run; saving is tried again with the next "
           "change and when the program ends.")
            .arg(what, error),
        Dialogs::Icon::Warning);
}

void frmMain::reportConflict(const QString &path, const QString &copy)
{
    Dialogs::message(this, Dialogs::kTitle,
        tr("%1 was changed by another program since Quillmere read it, in a way that could not be merged with the "
           "changes of this window (the same chapter changed by both, or a damaged file). Its version is kept as %2; "
           "this window's is saved in %1.")
            .arg(path, copy),
        Dialogs::Icon::Warning);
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
    m_xref->ShowRefs();
}

void frmMain::UpdateRefs()
{
    m_xref->UpdateRefs();
}

void frmMain::CreateXRef(int xBk, int xCh, const QString &xComment)
{
    m_xref->CreateXRef(xBk, xCh, xComment);
}

void frmMain::undoXRef()
{
    m_xref->undoXRef();
}

void frmMain::mnuShowXRef_Click()
{
    options().ShowXRef = m_mnuShowXRef->isChecked();
    showToolWindows();
}

void frmMain::xrefClosedByUser()
{
    options().ShowXRef = false;
    m_mnuShowXRef->setChecked(false);
}

void frmMain::DeleteRefs()
{
    m_xref->DeleteRefs();
}

// ---- lists ------------------------------------------------------------------

void frmMain::recordHistory(const QString &entry)
{
    QStringList history = m_lstHistory->entries();
    addToHistory(history, entry);
    m_lstHistory->setEntries(history);
}

void frmMain::goToReference(const QString &entry)
{
    const PassageRef ref = parsePassage(entry);
    if (ref.book < 1) {
        Dialogs::message(
            this, Dialogs::kTitle, tr("\"%1\" names no book of the Bible.").arg(entry), Dialogs::Icon::Warning);
        return;
    }
    ShowVerse(ref.book, ref.chapter, ref.verse);
}

// Following a result also marks the query's words in the searched pane.
void frmMain::goToResult(const QString &entry)
{
    if (const OwnWordsEntry *own = m_fraSearch->ownWordsEntry(entry)) {
        openOwnWords(*own);
        return;
    }
    goToReference(entry);
    const PassageRef ref = parsePassage(entry);
    if (ref.book == selectedBook() && ref.chapter == selectedChapter()) {
        m_panes->markFoundWords(m_fraSearch->listedMarks(), m_fraSearch->listedLanguage());
        if (m_alignedShown)
            m_txtAligned->markFound(m_fraSearch->listedMarks(), m_fraSearch->listedLanguage());
    }
}

// A note's or a cross reference's chapter (its note icon shows the note),
// or the bookmark selected in the tree.
void frmMain::openOwnWords(const OwnWordsEntry &entry)
{
    if (entry.kind != OwnWordsEntry::Kind::Bookmark) {
        ShowVerse(entry.book, entry.chapter, 1);
        return;
    }
    if (!m_tools.bookmarks)
        return;
    // Found by its path, as the bookmark of the last run is.
    SettingsStore path = SettingsStore::inMemory();
    path.setText(QStringLiteral("Options"), QStringLiteral("BMLast"), entry.ref);
    m_tools.bookmarks->RestoreLastBookmark(path);
    m_tools.bookmarks->show();
    m_tools.bookmarks->raise();
}

void frmMain::mnuHistorySave_Click()
{
    options().SaveHistory = m_mnuHistorySave->isChecked();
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

void frmMain::mnuGoTo_Click()
{
    if (!m_frmGoTo) {
        m_frmGoTo = new frmGoTo(this);
        connect(m_frmGoTo, &frmGoTo::passageChosen, this, [this](int book, int chapter, int verse) {
            const bool selected = book == selectedBook() && chapter == selectedChapter() && verse == selectedVerse();
            ShowVerse(book, chapter, verse);
            // The passage already selected shows nothing new, but the reader
            // who typed it wants it back in view.
            if (selected)
                m_panes->sync().bringBothToTop(verse);
        });
    }
    m_frmGoTo->setPsalmNumbering(options().psalmNumbering());
    m_frmGoTo->open();
}

// ---- text updates and help ------------------------------------------------

void frmMain::fileUpd_Click()
{
    const QString file
        = Dialogs::openFileName(this, tr("Install downloaded update"), QString(), tr("Update files (*.txt)"));
    if (file.isEmpty())
        return;
    const UpdateResult result = installUpdate(m_dataDir, file);
    // Sections finished before a failure stay installed, so this comes first.
    if (result.changedAnyFile()) {
        reloadChangedTexts();
        Q_EMIT textsUpdated();
    }
    const UpdateMessage message = updateMessage(result);
    Dialogs::message(this,
        message.failed ? Dialogs::kTitle : tr("Quillmere %1").arg(QStringLiteral(QUILLMERE_SHORT_VERSION)),
        message.text, Dialogs::Icon::Warning);
}

void frmMain::reloadChangedTexts()
{
    if (!m_catalogue || m_exited)
        return;
    bool shownChanged = false;
    for (int i = 1; i <= kBookCount; ++i) {
        clsBook &book = m_catalogue->book(i);
        if (book.textsChangedOnDisk() && book.reloadTexts() && i == selectedBook())
            shownChanged = true;
    }
    if (!shownChanged)
        return;
    // The same chapter and verse again, where the reader had scrolled to,
    // without a new history entry.
    const int c = selectedChapter();
    const int verse = std::max(selectedVerse(), 1);
    const int latinScroll = m_txtLatin->verticalScrollBar()->value();
    refill(m_cmbVerse, m_catalogue->book(selectedBook()).chapters().Item(c).NumVerses());
    {
        const QSignalBlocker blocker(m_cmbVerse);
        m_cmbVerse->setCurrentIndex(std::min(verse, m_cmbVerse->count()) - 1);
    }
    m_chapterOnly = true;
    displayPassage();
    m_txtLatin->verticalScrollBar()->setValue(latinScroll);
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
    exitSequence();
    QMainWindow::closeEvent(event);
}

WindowPlaces frmMain::currentPlaces() const
{
    WindowPlaces p = m_session.places;
    p.formState = isMaximized() && !isMinimized() ? 2 : 0;
    // The normal window's size and place, also when maximized or minimized.
    const QRect inner = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    const QRect normal(m_mainCorner ? m_mainCorner->corner() : frameGeometry().topLeft(), inner.size());
    // Twips that did not change keep their stored value rather than a
    // pixel-rounded one, so the store does not creep from run to run.
    if (normal.size() != m_restoredGeometry.size()) {
        p.formWidth = Twips::fromPixelsX(this, normal.width()) + static_cast<int>(MainLayout::kFrameWidth);
        p.formHeight
            = Twips::fromPixelsY(this, normal.height() - menuBarHeight()) + static_cast<int>(MainLayout::kFrameHeight);
    }
    if (normal.topLeft() != m_restoredGeometry.topLeft()) {
        p.mainLeft = Twips::fromPixelsX(this, normal.left());
        p.mainTop = Twips::fromPixelsY(this, normal.top());
    }
    m_xrefPlace.store(m_frmXRef, p.xrefLeft, p.xrefTop);
    if (const frmBookmarks *bookmarks = m_tools.bookmarks; bookmarks)
        m_bookmarksPlace.store(bookmarks, p.bmLeft, p.bmTop);
    m_wordPlace.store(m_frmWord, p.wordLeft, p.wordTop);
    return p;
}

void frmMain::exitSequence()
{
    if (m_exited || !m_catalogue)
        return;
    m_exited = true;

    m_session.places = currentPlaces();
    hide();
    m_session.history = m_lstHistory->entries();
    if (selectedBook() >= 1 && selectedChapter() >= 1)
        m_session.location = {selectedBook(), selectedChapter(), std::max(selectedVerse(), 1)};
    writeSession(m_store, m_session, m_dataDir);
    ToolWindowSizes::save(m_store, m_tools.bookmarks, m_frmXRef);
    if (m_tools.bookmarks)
        m_tools.bookmarks->SaveLastBookmark(m_store);
    QStringList unsaved;
    const auto lost
        = [&unsaved](const QString &error, const QString &what) { unsaved << tr("%1\nLost: %2.").arg(error, what); };
    m_store.setText(QStringLiteral("Options"), QStringLiteral("SearchScope"), m_fraSearch->scopeSetting());
    QString settingsError;
    if (!m_store.sync(&settingsError))
        lost(settingsError, tr("the options, history and window places of this run"));

    m_saves->SaveRefs();
    for (const BookSaves::Unsaved &change : m_saves->unsaved())
        lost(change.error, change.what);
    m_xref->setBooks(nullptr, nullptr);
    m_saves.reset();
    m_catalogue.reset();

    m_frmXRef->closeForGood();
    if (m_frmNote)
        m_frmNote->close();
    if (m_tools.bookmarks) {
        m_tools.bookmarks->unload();
        const QString error = m_tools.bookmarks->unsavedError();
        if (!error.isEmpty())
            lost(error, tr("the bookmarks added or changed in this run"));
    }
    if (!unsaved.isEmpty()) {
        m_lostChanges = true;
        Dialogs::message(this, Dialogs::kTitle,
            tr("Some changes of this run could not be saved:\n\n%1").arg(unsaved.join(QStringLiteral("\n\n"))),
            Dialogs::Icon::Warning);
    }
    if (m_tools.lookup)
        m_tools.lookup->close();
    if (m_tools.options)
        m_tools.options->close();
}
