/*
 * Drives a search from the typed query to the filled results list, and the rebuilding of the
 * indexes beside it. A click checks the query, then either searches the reader's own words at once
 * or starts m_run, whose finished signal leads to showOutcome and from there to list. A rebuild
 * goes the same way through m_rebuild and onRebuilt. The two exclude each other: both entry points
 * test both isRunning() states, and the buttons are switched to match. The m_run... texts describe
 * the search under way and become the m_listed... ones when its hits are listed.
 */
#include "search/SearchFrame.h"

#include "lists/ReferenceList.h"
#include "search/BooksDialog.h"
#include "search/ByBookView.h"
#include "search/IndexState.h"
#include "search/PhraseQuotes.h"
#include "search/QueryRules.h"
#include "search/ResultEntries.h"
#include "search/WordQuery.h"
#include "store/Catalogue.h"
#include "ui/Described.h"
#include "ui/Dialogs.h"
#include "ui/PlainText.h"
#include "ui/Twips.h"
#include "words/FormsQuery.h"
#include "words/FormsTable.h"
#include "words/WordEngine.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

SearchFrame::SearchFrame(const QString &dataDir, ReferenceList *results, QWidget *parent)
    : QGroupBox(tr("Search"), parent)
    , m_dataDir(dataDir)
    , m_lstResults(results)
    , m_run(dataDir)
    , m_rebuild(dataDir)
{
    setObjectName(QStringLiteral("fraSearch"));
    // Rebuilds started here include the lemma step; onRebuilt reports its problem apart from the
    // success of the indexes themselves.
    m_rebuild.setLemmaStep(true);
    // The controls must exist before the connections below, which use their pointers.
    createControls();
    createIndexControls();
    connect(m_txtSearch, &QLineEdit::textChanged, this, &SearchFrame::txtSearch_Change);
    connect(m_cmdSearch, &QPushButton::clicked, this, &SearchFrame::cmdSearch_Click);
    connect(&m_run, &SearchRun::finished, this, &SearchFrame::showOutcome);
    connect(m_cmdRebuild, &QPushButton::clicked, this, &SearchFrame::rebuildIndexes);
    connect(&m_rebuild, &IndexPreparation::progress, this, &SearchFrame::showRebuildProgress);
    connect(&m_rebuild, &IndexPreparation::finished, this, &SearchFrame::onRebuilt);
}

SearchFrame::~SearchFrame()
{
    // Closed in the middle of a search: the busy pointer must not outlive it.
    if (m_run.isRunning())
        QGuiApplication::restoreOverrideCursor();
}

void SearchFrame::createControls()
{
    resize(Twips::toPixelsX(this, 2895), Twips::toPixelsY(this, 1215));

    m_txtSearch = new QLineEdit(this);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    Twips::place(m_txtSearch, 120, 360, 1635, 285);

    // Beside the box, in the room the box had on its right.
    m_cmbScope = new QComboBox(this);
    m_cmbScope->setObjectName(QStringLiteral("cmbScope"));
    // The order must match ScopeChoice, since the current index is compared with its values
    // throughout and stored in m_lastScopeIndex.
    m_cmbScope->addItems(
        {tr("Whole Bible"), tr("Old Testament"), tr("New Testament"), tr("This book"), tr("Books..."), tr("My notes")});
    Twips::place(m_cmbScope, 1815, 345, 960, 315);
    // activated is emitted for the reader's choice, not for setCurrentIndex(), so
    // setScopeSetting() and chooseBooks() can move the box without coming back through
    // cmbScope_Click().
    connect(m_cmbScope, &QComboBox::activated, this, &SearchFrame::cmbScope_Click);

    m_optLatin = new QRadioButton(tr("&Latin"), this);
    m_optLatin->setObjectName(QStringLiteral("optLatin"));
    m_optLatin->setChecked(true);
    Twips::place(m_optLatin, 120, 840, 735, 255);

    m_optEnglish = new QRadioButton(tr("&English"), this);
    m_optEnglish->setObjectName(QStringLiteral("optEnglish"));
    Twips::place(m_optEnglish, 960, 840, 855, 255);

    m_chkForms = new QCheckBox(tr("All for&ms"), this);
    m_chkForms->setObjectName(QStringLiteral("chkForms"));
    m_chkForms->setToolTip(tr("Find every form of the Latin words: caritas finds caritatis, caritatem..."));
    Twips::place(m_chkForms, 120, 630, 1755, 225);
    // Choosing English disables the box but leaves its tick, so the choice is still there on
    // return to Latin. That is why cmdSearch_Click() tests the language as well as the tick.
    connect(m_optLatin, &QRadioButton::toggled, m_chkForms, &QCheckBox::setEnabled);

    m_cmdSearch = new QPushButton(tr("&Search"), this);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setEnabled(false);
    Twips::place(m_cmdSearch, 1920, 720, 855, 375);

    // Ctrl+F from anywhere in the window puts the caret here, the words selected.
    auto *actSearch = new QAction(this);
    actSearch->setObjectName(QStringLiteral("actSearch"));
    actSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The shortcut reason matters: with it QLineEdit selects its text on gaining focus, which a
    // plain setFocus() would not do.
    connect(actSearch, &QAction::triggered, this, [this] { m_txtSearch->setFocus(Qt::ShortcutFocusReason); });
    addAction(actSearch);

    describe(m_txtSearch, tr("Search words"),
        tr("The words to search for (%1)").arg(actSearch->shortcut().toString(QKeySequence::NativeText)));
    m_optLatin->setToolTip(tr("Search the Latin text"));
    m_optEnglish->setToolTip(tr("Search the English text"));
    m_cmdSearch->setToolTip(tr("Search and list the verses found"));
    describe(
        m_cmbScope, tr("Search scope"), tr("Where to search: the whole Bible, a testament, this book or chosen books"));

    for (QWidget *control :
        {static_cast<QWidget *>(m_txtSearch), static_cast<QWidget *>(m_cmbScope), static_cast<QWidget *>(m_optLatin),
            static_cast<QWidget *>(m_optEnglish), static_cast<QWidget *>(m_cmdSearch)})
        control->installEventFilter(this);
}

// The frame's top line, right of its caption, is the one free place: the
// notice and the offer stand there, and the progress bar in their place.
void SearchFrame::createIndexControls()
{
    m_lblIndexes = new QLabel(this);
    m_lblIndexes->setObjectName(QStringLiteral("lblIndexes"));
    m_lblIndexes->setTextFormat(Qt::PlainText);
    m_lblIndexes->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label lies across the frame's top line; filling its background keeps that line from
    // showing through the words.
    m_lblIndexes->setAutoFillBackground(true);
    Twips::place(m_lblIndexes, 720, 0, 1155, 330);

    m_cmdRebuild = new QPushButton(tr("&Rebuild"), this);
    m_cmdRebuild->setObjectName(QStringLiteral("cmdRebuild"));
    Twips::place(m_cmdRebuild, 1935, 0, 840, 330);

    m_prgRebuild = new QProgressBar(this);
    m_prgRebuild->setObjectName(QStringLiteral("prgRebuild"));
    m_prgRebuild->setRange(0, 100);
    m_prgRebuild->setToolTip(plainToolTip(tr("Rebuilding the search indexes from the texts")));
    Twips::place(m_prgRebuild, 720, 60, 2055, 240);

    // All three start hidden. checkIndexes() shows the label and the button when a rebuild is
    // needed, rebuildIndexes() shows the bar.
    for (QWidget *control : {static_cast<QWidget *>(m_lblIndexes), static_cast<QWidget *>(m_cmdRebuild),
             static_cast<QWidget *>(m_prgRebuild)})
        control->hide();

    // In the top line too, where the offer to rebuild stands when it is made.
    m_cmdByBook = new QPushButton(tr("B&y book"), this);
    m_cmdByBook->setObjectName(QStringLiteral("cmdByBook"));
    m_cmdByBook->setToolTip(tr("The verses found, counted book by book"));
    // The same place as cmdRebuild, so the two must not be visible together. checkIndexes() and
    // list() show this one only while the other is hidden.
    Twips::place(m_cmdByBook, 1935, 0, 840, 330);
    m_cmdByBook->hide();
    connect(m_cmdByBook, &QPushButton::clicked, this, [this] {
        ByBookView *view = byBookView();
        view->show();
        view->raise();
    });
}

// The caption grows with the count of results: the notice and the progress
// bar start right of it. A notice longer than its room keeps its beginning.
void SearchFrame::placeIndexControls()
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect caption = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const int gap = Twips::toPixelsX(this, 60);
    // The left edge is the designed 720 twips or just past the caption, whichever is further
    // right. QRect::right() is the last pixel inside, hence the 1: a caption ending at pixel 99
    // with a gap of 4 gives 104, if that is beyond the designed place.
    const int left = std::max(Twips::toPixelsX(this, 720), caption.right() + 1 + gap);
    const QRect label = m_lblIndexes->geometry();
    const int labelRight = m_cmdRebuild->geometry().left() - gap;
    // The right edge stays put while the left one moves, so a long caption shrinks the label; the
    // width stops at 0 and cannot turn negative.
    m_lblIndexes->setGeometry(left, label.top(), std::max(0, labelRight - left), label.height());
    m_lblIndexes->setText(m_indexNotice);
    const QRect bar = m_prgRebuild->geometry();
    // The bar keeps its designed right edge, 720 + 2055 = 2775 twips, which is also where
    // cmdRebuild ends (1935 + 840).
    const int barRight = Twips::toPixelsX(this, 720 + 2055);
    m_prgRebuild->setGeometry(left, bar.top(), std::max(0, barRight - left), bar.height());
}

QString SearchFrame::allFormsQuery(const QString &typed, QString *marks)
{
    // Without lemmas in the Latin index the expanded query could not be answered as meant, so the
    // typed one is returned. *marks is left alone here, and the caller has already set it to the
    // typed query.
    if (!FormsTable::indexHasLemmas(m_dataDir, QDir(m_dataDir).filePath(indexFileName(SearchLanguage::Latin)))) {
        Dialogs::message(window(), tr("Search"),
            tr("\"All forms\" needs a rebuild of the search indexes; this search finds the words as typed."),
            Dialogs::Icon::Information);
        return typed;
    }
    // The table is loaded once and reused by later searches, until onRebuilt() drops it. The word
    // engine below is kept as long as the frame lives.
    if (!m_forms) {
        m_forms = std::make_unique<FormsTable>();
        QString error;
        m_forms->load(FormsTable::pathIn(m_dataDir), &error);
    }
    if (!m_words)
        m_words = std::make_unique<WordEngine>();
    const FormsExpansion expansion = expandFormsQuery(typed, *m_forms, engineLemmas(*m_words));
    // The marks are an "or" list with the typed query at its end: the forms caritatis and
    // caritatem for caritas give "caritatis or caritatem or caritas". With no forms found, the
    // marks stay as typed.
    if (!expansion.forms.isEmpty())
        *marks = expansion.forms.join(QStringLiteral(" or ")) + QStringLiteral(" or ") + typed;
    return expansion.query;
}

void SearchFrame::setEngineProgram(const QString &program)
{
    m_run.setProgram(program);
    m_rebuild.setEngineProgram(program);
}

void SearchFrame::checkIndexes()
{
    if (m_rebuild.isRunning())
        return; // the rebuild checks again when it ends
    // Each language adds at most one reason to the tool tip, while the label has room for a single
    // notice covering both.
    QStringList reasons;
    QString notice;
    const IndexStates states = indexStates(m_dataDir);
    for (const SearchLanguage language : {SearchLanguage::Latin, SearchLanguage::English}) {
        const IndexState state = states.of(language);
        if (state == IndexState::Missing) {
            // Assigned without a test, so a missing index outranks a damaged one: Latin damaged
            // and English missing ends as "No index". In the reverse case the test in the next
            // branch keeps "No index" as well.
            notice = tr("No index");
            reasons << tr("The %1 search index is missing.").arg(languageName(language));
        } else if (m_unusable.contains(languageName(language))) {
            if (notice.isEmpty())
                notice = tr("Index damaged");
            reasons << tr("The %1 search index is damaged.").arg(languageName(language));
        } else if (state == IndexState::Stale) {
            // A stale index sets no notice of its own; "Index is old" is the fallback below, used
            // when nothing worse was found.
            reasons << tr("The %1 search index is older than the texts: a search finds their earlier wording.")
                           .arg(languageName(language));
        }
    }
    const bool needed = !reasons.isEmpty();
    if (needed) {
        m_indexNotice = notice.isEmpty() ? tr("Index is old") : notice;
        const QString tip = reasons.join(QLatin1Char('\n')) + QLatin1Char('\n')
            + tr("Rebuild makes it again from the texts, in the background.");
        m_lblIndexes->setToolTip(plainToolTip(tip));
        m_cmdRebuild->setToolTip(plainToolTip(tip));
    }
    // Placed before being shown, because the caption may have changed its width since the last
    // time. The call also puts m_indexNotice on the label.
    placeIndexControls();
    m_lblIndexes->setVisible(needed);
    m_cmdRebuild->setVisible(needed);
    // The view is offered only if a filled list is on screen and the place is not needed for
    // cmdRebuild.
    m_cmdByBook->setVisible(!needed && m_lstResults->isVisible() && m_lstResults->count() > 0);
    m_cmdRebuild->setEnabled(!m_run.isRunning());
}

bool SearchFrame::rebuildIndexes()
{
    if (m_run.isRunning() || m_rebuild.isRunning())
        return false;
    QList<SearchLanguage> languages = indexesToBuild(m_dataDir);
    for (const SearchLanguage language : {SearchLanguage::Latin, SearchLanguage::English}) {
        // An index a search found damaged may be neither missing nor old, so it is added here; the
        // contains() test keeps a language from being built twice.
        if (m_unusable.contains(languageName(language)) && !languages.contains(language))
            languages << language;
    }
    // With nothing known to be wrong the call is still honoured, and both indexes are built
    // afresh.
    if (languages.isEmpty())
        languages = {SearchLanguage::Latin, SearchLanguage::English};
    QList<IndexPreparation::Job> jobs;
    for (const SearchLanguage language : languages)
        jobs.append({language, QString(), 0});

    // The bar takes the place of all three, so they go first; checkIndexes() brings back the ones
    // that apply when the rebuild has ended.
    m_lblIndexes->hide();
    m_cmdRebuild->hide();
    m_cmdByBook->hide();
    m_prgRebuild->setValue(0);
    placeIndexControls();
    m_prgRebuild->show();
    m_cmdSearch->setEnabled(false);
    // Returning true means only that the rebuild has started. How it ended comes through
    // onRebuilt() and indexesRebuilt().
    m_rebuild.start(jobs);
    return true;
}

void SearchFrame::showRebuildProgress(int percent)
{
    m_prgRebuild->setValue(percent);
}

void SearchFrame::onRebuilt(bool ok, const QString &error)
{
    m_forms.reset(); // its lemmas may have grown
    m_prgRebuild->hide();
    if (ok) {
        // Cleared on success alone: after a failure the damaged languages stay known, so
        // checkIndexes() offers the rebuild again.
        m_unusable.clear();
        if (!m_rebuild.lemmaProblem().isEmpty()) {
            Dialogs::message(window(), tr("Search"),
                tr("The search indexes were rebuilt, but \"All forms\" does not find the forms new in the texts.")
                    + kCrLf + m_rebuild.lemmaProblem(),
                Dialogs::Icon::Warning);
        }
    } else {
        Dialogs::message(window(), tr("Search"), tr("The search indexes could not be rebuilt.") + kCrLf + error,
            Dialogs::Icon::Warning);
    }
    // This call and the next both hold back while m_rebuild.isRunning(), so they count on the
    // rebuild being over when finished() is emitted. The signal goes out last, when the controls
    // show the new state.
    checkIndexes();
    txtSearch_Change();
    Q_EMIT indexesRebuilt(ok);
}

bool SearchFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Moving between two watched controls sends FocusOut to the first and then FocusIn to the
    // second, so listeners get false, then true, and the last one stands. The event itself is
    // passed on and still reaches its control.
    if (event->type() == QEvent::FocusIn)
        Q_EMIT defaultButtonWanted(true);
    else if (event->type() == QEvent::FocusOut)
        Q_EMIT defaultButtonWanted(false);
    return QGroupBox::eventFilter(watched, event);
}

void SearchFrame::txtSearch_Change()
{
    // One search at a time, and none while the indexes are rebuilt: the
    // button stays off until the running one ends.
    const QString problem = queryFormProblem(withApostrophePhrases(m_txtSearch->text()));
    // A refused query says why on the button, never just turns it off.
    m_cmdSearch->setToolTip(problem.isEmpty() || m_txtSearch->text().isEmpty()
            ? tr("Search and list the verses found")
            : plainToolTip(tr("This query cannot be searched: %1.").arg(problem)));
    // The tool tip above follows each edit even during a run; the button's state waits.
    // showOutcome() and onRebuilt() therefore call this method to judge the text as it stands by
    // then.
    if (!m_run.isRunning() && !m_rebuild.isRunning())
        m_cmdSearch->setEnabled(problem.isEmpty());
}

SearchScope SearchFrame::scope() const
{
    switch (m_cmbScope->currentIndex()) {
    case OldTestament:
        return SearchScope::parse(QStringLiteral("OT"));
    case NewTestament:
        return SearchScope::parse(QStringLiteral("NT"));
    case ThisBook: {
        // Asked anew at each call, so the scope follows the book being read when the search
        // starts. Without a source the book is 0.
        const int book = m_currentBook ? m_currentBook() : 0;
        return SearchScope::ofBooks(book, book);
    }
    case ChosenBooks:
        return m_chosenBooks;
    // Reached for the whole Bible and for "My notes"; the latter never uses it for a search, as
    // cmdSearch_Click() turns to searchOwnWords() first.
    default:
        return {};
    }
}

QString SearchFrame::scopeSetting() const
{
    // The counterpart of setScopeSetting(). The fixed words are not translated, unlike the
    // captions in the box, so a stored setting can be read back under another interface language.
    switch (m_cmbScope->currentIndex()) {
    case OldTestament:
        return QStringLiteral("OT");
    case NewTestament:
        return QStringLiteral("NT");
    case ThisBook:
        return QStringLiteral("This book");
    case MyNotes:
        return QStringLiteral("My notes");
    case ChosenBooks:
        return m_chosenBooks.text();
    default:
        return {};
    }
}

void SearchFrame::setScopeSetting(const QString &setting)
{
    // The whole Bible is the starting point and stays the choice for an empty setting or one that
    // is refused below.
    int index = WholeBible;
    if (setting == QLatin1String("OT"))
        index = OldTestament;
    else if (setting == QLatin1String("NT"))
        index = NewTestament;
    else if (setting == QLatin1String("This book"))
        index = ThisBook;
    else if (setting == QLatin1String("My notes"))
        index = MyNotes;
    else if (!setting.isEmpty()) {
        QString error;
        const SearchScope books = SearchScope::parse(setting, &error);
        // The parsed books are taken only if they are a real selection. Otherwise m_chosenBooks
        // keeps what it held, and a list that covers the whole Bible is shown as that choice, not
        // as "Books...".
        if (error.isEmpty() && !books.isEmpty() && !books.isWholeBible()) {
            m_chosenBooks = books;
            index = ChosenBooks;
        }
    }
    m_cmbScope->setCurrentIndex(index);
    // Kept in step with the box, since cmbScope_Click() returns to this index while the books
    // dialog is open. No scopeChanged() is emitted: restoring a setting is not a choice by the
    // reader.
    m_lastScopeIndex = index;
    showChosenBooks();
}

void SearchFrame::chooseBooks(const SearchScope &books)
{
    // An empty choice changes nothing, so the earlier scope stays and no signal is sent.
    if (books.isEmpty())
        return;
    m_chosenBooks = books;
    m_cmbScope->setCurrentIndex(ChosenBooks);
    m_lastScopeIndex = ChosenBooks;
    showChosenBooks();
    // Emitted by hand, because setCurrentIndex() does not trigger activated and so
    // cmbScope_Click() will not do it.
    Q_EMIT scopeChanged();
}

void SearchFrame::showChosenBooks()
{
    m_cmbScope->setItemText(ChosenBooks, tr("Books..."));
    // The item's caption stays "Books..." and the chosen books appear as its tool tip; a null
    // QVariant leaves it without one.
    m_cmbScope->setItemData(ChosenBooks,
        m_chosenBooks.isEmpty() ? QVariant() : QVariant(plainToolTip(m_chosenBooks.text())), Qt::ToolTipRole);
}

void SearchFrame::cmbScope_Click(int index)
{
    if (index != ChosenBooks) {
        m_lastScopeIndex = index;
        Q_EMIT scopeChanged();
        return;
    }
    // Until the dialog is answered the choice before stays in force.
    m_cmbScope->setCurrentIndex(m_lastScopeIndex);
    // open() returns at once, so the answer arrives through accepted, where the books are read and
    // the box moves to "Books...". Cancelling needs no code, as the box already shows the earlier
    // choice. The dialog deletes itself when closed.
    auto *dialog = new BooksDialog(m_chosenBooks, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &BooksDialog::accepted, this, [this, dialog] { chooseBooks(dialog->books()); });
    dialog->open();
}

void SearchFrame::cmdSearch_Click()
{
    // Tested here as well as through the button's state, so a call that arrives during a run, or
    // with a malformed query, does nothing.
    if (m_run.isRunning() || m_rebuild.isRunning()
        || !queryFormProblem(withApostrophePhrases(m_txtSearch->text())).isEmpty())
        return;
    // The bound is not shown by the button alone: a query that is too long
    // or holds a NUL is refused with the reason.
    const QString refused = queryBoundProblem(m_txtSearch->text());
    if (!refused.isEmpty()) {
        Dialogs::message(window(), tr("Search error"), tr("This query cannot be searched: %1.").arg(refused),
            Dialogs::Icon::Warning);
        return;
    }
    // Branches off before the busy state below is set up: this search ends within the call and
    // never reaches showOutcome(), which would undo that state.
    if (m_cmbScope->currentIndex() == MyNotes) {
        searchOwnWords();
        return;
    }
    // From here the frame is busy until showOutcome() restores the pointer and the buttons. The
    // pointer is a stack in Qt, so this one override needs exactly one restore.
    m_cmdSearch->setEnabled(false);
    m_cmdRebuild->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Remembered because the reader can switch the language while the engine works; showOutcome()
    // and list() must use the language that was searched.
    m_searched = m_optLatin->isChecked() ? SearchLanguage::Latin : SearchLanguage::English;
    m_runQuery = withApostrophePhrases(m_txtSearch->text());
    // Three texts are kept apart: m_runQuery is the reader's query, searched is what the engine
    // gets, and m_runMarks is what is highlighted in the verses. They differ only when "All forms"
    // expands the query.
    m_runMarks = m_runQuery;
    QString searched = m_runQuery;
    if (m_searched == SearchLanguage::Latin && m_chkForms->isChecked())
        searched = allFormsQuery(m_runQuery, &m_runMarks);
    m_run.setScope(scope());
    m_run.start(searched, m_searched);
}

void SearchFrame::showOutcome(const SearchOutcome &outcome)
{
    // The pointer is the normal one again before any question or message.
    QGuiApplication::restoreOverrideCursor();
    switch (outcome.status) {
    case SearchOutcome::Status::Hits:
        // If the reader declines, list() is not called, and the earlier results stay together with
        // their own query, marks and language.
        if (listingWanted(outcome.hitCount))
            list(outcome.items);
        break;
    case SearchOutcome::Status::NoResults:
        // No hits still counts as a result: the list is emptied and the caption shows 0, unlike
        // the two error cases, which leave the earlier list standing.
        list({});
        break;
    case SearchOutcome::Status::EngineError:
        Dialogs::message(window(), tr("Search error"),
            tr("There was a problem with your search.") + kCrLf + outcome.message, Dialogs::Icon::Warning);
        break;
    case SearchOutcome::Status::Failed:
        Dialogs::message(window(), tr("Search error"), tr("The search could not be run.") + kCrLf + outcome.message,
            Dialogs::Icon::Warning);
        if (outcome.indexUnusable) {
            // Offered at once: the message says to rebuild it.
            m_unusable.insert(languageName(m_searched));
            // Called after the insert, since checkIndexes() reads m_unusable to decide what to
            // say.
            checkIndexes();
        }
        break;
    }
    m_cmdRebuild->setEnabled(true);
    // Enables the button by the current text, which may have been edited during the search.
    txtSearch_Change();
    Q_EMIT searchFinished();
}

bool SearchFrame::listingWanted(int hitCount)
{
    // The limit itself is still listed at once: 500 hits are not asked about, 501 are.
    if (hitCount <= kListWithoutAsking)
        return true;
    return Dialogs::askYesNo(window(), tr("Search results"),
        tr("Your search found %1 verses.").arg(hitCount) + kCrLf + tr("Do you want to list all these results?"), false,
        Dialogs::Icon::None);
}

void SearchFrame::list(const QStringList &items)
{
    // Emptied first, so that ownWordsEntry() finds nothing while verses are listed;
    // searchOwnWords() fills it again after this call.
    m_ownWords.clear();
    m_lstResults->setVisible(true);
    m_lstResults->setEntries(items);
    // The title comes before placeIndexControls(), which measures the caption to place the notice
    // and the bar.
    setTitle(tr("Search (%1)").arg(m_lstResults->count()));
    placeIndexControls();
    m_listedQuery = m_runQuery;
    m_listedMarks = m_runMarks;
    m_listedLanguage = m_searched;
    // The caption keeps its designed form; the split is the frame's tool tip.
    m_counts = countByBook(items);
    const TestamentCounts counts = countByTestament(m_counts);
    setToolTip(tr("Old Testament: %1\nNew Testament: %2").arg(counts.oldTestament).arg(counts.newTestament));
    // A view not yet created is skipped here; byBookView() hands it m_counts when it makes one.
    if (m_byBook)
        m_byBook->setCounts(m_counts);
    m_cmdByBook->setVisible(!items.isEmpty() && !m_cmdRebuild->isVisible() && !m_prgRebuild->isVisible());
}

QString SearchFrame::ownWordsLine(const OwnWordsEntry &entry)
{
    // This text is also the key by which ownWordsEntry() finds the entry again, so both must go
    // through this method.
    return entry.ref + QStringLiteral(" (") + ownWordsKindName(entry.kind) + QLatin1Char(')');
}

const OwnWordsEntry *SearchFrame::ownWordsEntry(const QString &line) const
{
    for (const OwnWordsEntry &entry : m_ownWords) {
        if (ownWordsLine(entry) == line)
            return &entry;
    }
    return nullptr;
}

// No engine: the reader's words are few enough to search at once.
void SearchFrame::searchOwnWords()
{
    QString error;
    const WordQuery query = WordQuery::parse(withApostrophePhrases(m_txtSearch->text()), &error);
    // A refused query leaves the listed results as they were, but searchFinished() is still
    // emitted for those who wait for it.
    if (!query.isValid()) {
        Dialogs::message(
            window(), tr("Search error"), tr("This query cannot be searched: %1.").arg(error), Dialogs::Icon::Warning);
        Q_EMIT searchFinished();
        return;
    }
    const QList<OwnWordsEntry> entries = m_ownWordsSource ? m_ownWordsSource() : readOwnWords(m_dataDir);
    QList<OwnWordsEntry> hits;
    QStringList lines;
    // The leading :: calls the free function; without it the name would mean this method. The hits
    // point into the local entries, so they are copied before that list goes out of scope.
    for (const OwnWordsEntry *entry : ::searchOwnWords(entries, query)) {
        hits.append(*entry);
        lines << ownWordsLine(*entry);
    }
    m_runQuery = withApostrophePhrases(m_txtSearch->text());
    list(lines);
    // Must follow list(), which clears m_ownWords.
    m_ownWords = hits;
    // Counted by book they are not verses: the view and the split stay off.
    setToolTip(QString());
    m_cmdByBook->hide();
    Q_EMIT searchFinished();
}

ByBookView *SearchFrame::byBookView()
{
    // Made once, with the window as its parent and owner, then reused; list() keeps its counts
    // current from then on.
    if (!m_byBook) {
        m_byBook = new ByBookView(window());
        m_byBook->setCounts(m_counts);
        connect(m_byBook, &ByBookView::narrowRequested, this, &SearchFrame::narrowResultsTo);
    }
    return m_byBook;
}

void SearchFrame::narrowResultsTo(int book)
{
    // The space ends the abbreviation, so that "Jo " does not match an entry beginning with "Job
    // ".
    const QString abbrev = book > 0 ? bookAbbrev(book) + QLatin1Char(' ') : QString();
    const QStringList &entries = m_lstResults->entries();
    // Rows are hidden, not removed: the entries and counts stay whole, and book 0 shows every row
    // again.
    for (int row = 0; row < entries.size(); ++row)
        m_lstResults->setRowHidden(row, book > 0 && !entries.at(row).startsWith(abbrev));
    if (m_byBook)
        m_byBook->setNarrowedTo(book);
    // The selection follows to a verse that is still shown.
    const int current = m_lstResults->currentRow();
    if (current >= 0 && m_lstResults->isRowHidden(current))
        m_lstResults->setCurrentRow(-1);
}
