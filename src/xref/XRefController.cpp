/*
 * Connects the cross-reference window to the books. The window announces what the reader did to
 * its rows; the code here writes the value back, makes the entry at the other end, keeps the undo
 * steps and verse records in step, and redraws the marks. The signals rely on an order:
 * changeBegins opens an undo step, and rowAdded or rowEdited comes before referenceMade, whose
 * handler ends in the write-back by UpdateRefs(). m_shown remembers what was last displayed, so
 * that ShowRefs() makes the rows anew only when needed.
 */
#include "xref/XRefController.h"

#include "store/Book.h"
#include "store/Catalogue.h"
#include "ui/Dialogs.h"
#include "ui/ReadingPlace.h"
#include "xref/BookSaves.h"
#include "xref/CrossReferences.h"
#include "xref/FrmXRef.h"
#include "xref/VerseXRefMarks.h"
#include "xref/XRefUndo.h"
#include "xref/XRefVerses.h"

#include <QApplication>

XRefController::XRefController(frmXRef *window, ReadingPlace *place, QWidget *messageParent,
    ReportUnreadable reportUnreadable, ShowAgain showAgain)
    : m_window(window)
    , m_place(place)
    , m_messageParent(messageParent)
    , m_reportUnreadable(std::move(reportUnreadable))
    , m_showAgain(std::move(showAgain))
    , m_undo(std::make_unique<XRefUndo>())
{
    // Whatever the window does to its rows, the next display fills them again.
    const auto rowsTouched = [this] { m_shown.reset(); };
    // These are connected before the working handlers because Qt calls slots in the order of
    // connection. m_shown is then already empty when a handler leads to ShowRefs(), which cannot
    // take altered rows for the ones it filled in.
    m_connections << QObject::connect(m_window, &frmXRef::referenceMade, m_window, rowsTouched)
                  << QObject::connect(m_window, &frmXRef::rowsChanged, m_window, rowsTouched)
                  << QObject::connect(m_window, &frmXRef::changeBegins, m_window, rowsTouched)
                  << QObject::connect(m_window, &frmXRef::undoRequested, m_window, rowsTouched)
                  << QObject::connect(m_window, &frmXRef::rowAdded, m_window, rowsTouched)
                  << QObject::connect(m_window, &frmXRef::rowEdited, m_window, rowsTouched);
    m_connections << QList<QMetaObject::Connection> {
        QObject::connect(m_window, &frmXRef::referenceMade, m_window,
            [this](int book, int chapter, const QString &comment) { CreateXRef(book, chapter, comment); }),
        QObject::connect(m_window, &frmXRef::rowsChanged, m_window, [this] { UpdateRefs(); }),
        QObject::connect(m_window, &frmXRef::changeBegins, m_window,
            [this] { m_undo->begin(m_place->currentBook(), m_place->currentChapter()); }),
        QObject::connect(m_window, &frmXRef::undoRequested, m_window, [this] { undoXRef(); }),
        QObject::connect(m_window, &frmXRef::rowAdded, m_window, [this](const XRefRow &row) { rowAdded(row); }),
        QObject::connect(m_window, &frmXRef::rowEdited, m_window,
            [this](const XRefRow &before, const XRefRow &after) { rowEdited(before, after); }),
    };
}

// The handlers capture this, but their context object is the window, so Qt would not disconnect
// them when the controller goes.
XRefController::~XRefController()
{
    // The window may outlive its controller by a moment.
    for (const QMetaObject::Connection &connection : m_connections)
        QObject::disconnect(connection);
}

void XRefController::setBooks(Catalogue *catalogue, BookSaves *saves)
{
    m_catalogue = catalogue;
    m_saves = saves;
    // Rows filled from the previous books must not count as current, even if place and value
    // happen to match.
    m_shown.reset();
    m_window->setCatalogue(catalogue);
    if (catalogue)
        m_window->setLinkCheck([this](int book, int chapter) { return linkAllowed(book, chapter); });
}

void XRefController::ShowRefs()
{
    const int b = m_place->currentBook();
    const int c = m_place->currentChapter();
    if (b < 1 || c < 1 || !m_catalogue) {
        m_shown.reset();
        m_window->setRows({});
        showMarks();
        return;
    }
    const QString &value = m_catalogue->book(b).chapters().Item(c).XRef();
    // The value is compared as well as the place, because a chapter's value can change while the
    // reader stays there.
    if (m_shown && m_shown->book == b && m_shown->chapter == c && m_shown->value == value) {
        m_window->showRowsAgain();
    } else {
        m_window->setRows(XRefModel::ShowRefs(value));
        m_shown = ShownRows {b, c, value};
    }
    showMarks();
}

void XRefController::showMarks()
{
    if (!m_showMarks)
        return;
    const int b = m_place->currentBook();
    const int c = m_place->currentChapter();
    // Empty marks are handed over, rather than nothing, so that the receiver is told there are
    // none to show.
    if (b < 1 || c < 1 || !m_catalogue || !m_saves) {
        m_showMarks(VerseXRefMarks());
        return;
    }
    m_showMarks(VerseXRefs::marksOf(*m_catalogue, m_saves->verses(), b, c));
}

void XRefController::rowAdded(const XRefRow &row)
{
    const int b = m_place->currentBook();
    const int c = m_place->currentChapter();
    const int v = m_place->currentVerse();
    // Without a current verse there is nothing to record, and the row stays one whose verse is not
    // known.
    if (b < 1 || c < 1 || v < 1 || !m_catalogue || !m_saves)
        return;
    // Text and tag are joined to form the reference under which the verse is recorded.
    m_saves->verses().record({m_catalogue->book(b).Abbrev(), c, row.text + row.tag, row.comment}, v);
    m_saves->versesChanged();
}

void XRefController::rowEdited(const XRefRow &before, const XRefRow &after)
{
    const int b = m_place->currentBook();
    const int c = m_place->currentChapter();
    if (b < 1 || c < 1 || !m_catalogue || !m_saves)
        return;
    const QString abbrev = m_catalogue->book(b).Abbrev();
    // The edited row keeps the verse it was first made from, so that verse is copied to the new
    // text. Recording the current verse would be wrong if the reader has moved on since.
    m_saves->verses().copyVerse(
        {abbrev, c, before.text + before.tag, before.comment}, {abbrev, c, after.text + after.tag, after.comment});
    m_saves->versesChanged();
}

void XRefController::valueChanged(int book, int chapter, const QString &before, const QString &after)
{
    if (book < 1 || book > kBookCount || !m_saves)
        return;
    // The records compare the chapter's old and new values, and a save is announced only when they
    // report a change.
    if (m_saves->verses().valueChanged(m_catalogue->book(book).Abbrev(), chapter, before, after))
        m_saves->versesChanged();
}

void XRefController::UpdateRefs()
{
    const int b = m_place->currentBook();
    const int c = m_place->currentChapter();
    if (b < 1 || c < 1 || !m_catalogue)
        return;
    clsChapter &chapter = m_catalogue->book(b).chapters().Item(c);
    const QString value = XRefModel::UpdateRefs(m_window->rows());
    // Writing back unchanged rows ends here, for instance when CreateXRef() has already done it,
    // so it adds no undo entry and no save.
    if (value == chapter.XRef())
        return;
    // The old value goes to the undo step, and into a copy for valueChanged(), before setXRef()
    // replaces it.
    m_undo->changed(b, c, chapter.XRef());
    const QString before = chapter.XRef();
    chapter.setXRef(value);
    m_saves->refsChanged(b);
    valueChanged(b, c, before, value);
    m_window->setUndoEnabled(m_undo->canUndo());
    showMarks();
}

void XRefController::CreateXRef(int xBk, int xCh, const QString &xComment)
{
    if (!m_catalogue)
        return;
    const int b = m_place->currentBook();
    const int c = m_place->currentChapter();
    if (b >= 1 && c >= 1) {
        // Has to be read before the call below changes it, or undo would have no earlier value to
        // restore.
        const std::optional<QString> before = CrossReferences::chapterXRef(*m_catalogue, xBk, xCh);
        if (CrossReferences::CreateXRef(*m_catalogue, b, c, xBk, xCh, xComment)) {
            if (before)
                m_undo->changed(xBk, xCh, *before);
            m_saves->refsChanged(xBk);
        }
    }
    // The target book may have been read just now.
    m_reportUnreadable(QString());
    // Runs whether or not the other end changed, since the reader's own row still has to be
    // written back.
    UpdateRefs();
}

void XRefController::undoXRef()
{
    m_shown.reset();
    // The step is removed first, so canUndo() then speaks of the steps that remain.
    const std::optional<XRefUndo::Step> step = m_undo->takeNewest();
    m_window->setUndoEnabled(m_undo->canUndo());
    if (!step || !m_catalogue)
        return;
    // The values as they stand now, gathered before restore() overwrites them. current[i] must
    // match step->before[i], so a chapter without a value still adds an empty string.
    QList<QString> current;
    for (const XRefUndo::ChapterValue &was : step->before)
        current << CrossReferences::chapterXRef(*m_catalogue, was.book, was.chapter).value_or(QString());
    for (int book : XRefUndo::restore(*m_catalogue, *step))
        m_saves->refsChanged(book);
    // Here the change runs backwards: the value just undone is the old one and the restored value
    // the new one.
    for (qsizetype i = 0; i < step->before.size(); ++i) {
        const XRefUndo::ChapterValue &was = step->before[i];
        valueChanged(was.book, was.chapter, current[i], was.value);
    }
    // The reader sees what came back.
    if (step->book != m_place->currentBook() || step->chapter != m_place->currentChapter())
        m_place->ShowVerse(step->book, step->chapter, 1);
    else
        ShowRefs();
}

bool XRefController::linkAllowed(int xBk, int xCh)
{
    const int b = m_place->currentBook();
    const int c = m_place->currentChapter();
    // With no place or no books UpdateRefs() writes nothing, so there is nothing to refuse.
    if (b < 1 || c < 1 || !m_catalogue)
        return true;
    const CrossReferences::LinkProblem problem = CrossReferences::linkProblem(*m_catalogue, b, xBk, xCh);
    // The target book may have been read just now; what is wrong with its
    // cross-reference file is said once, below.
    m_reportUnreadable(problem.book > 0 ? m_catalogue->book(problem.book).refPath() : QString());
    // Book 0 means no problem was found; otherwise the number names the book whose references
    // cannot be saved.
    if (problem.book == 0)
        return true;
    Dialogs::message(m_messageParent, Dialogs::kTitle,
        tr("The cross reference was not made: the cross references of %1 cannot be saved in this run (%2).\n"
           "A cross reference is saved at both its ends or not at all, so neither chapter was changed.")
            .arg(m_catalogue->book(problem.book).Name(), problem.error),
        Dialogs::Icon::Warning);
    return false;
}

void XRefController::DeleteRefs()
{
    if (!m_catalogue)
        return;
    m_shown.reset();
    // Handling events during the deletion lets the windows go on responding.
    const QStringList failures = CrossReferences::DeleteRefs(*m_catalogue, [] { QApplication::processEvents(); });
    // The undo steps hold values from before the deletion and could bring single references back,
    // so they are dropped. The verse records below go for the same reason: their entries are being
    // deleted.
    m_undo->clear();
    m_window->setUndoEnabled(false);
    if (m_saves) {
        m_saves->verses().clear();
        m_saves->versesChanged();
    }
    if (!failures.isEmpty()) {
        Dialogs::message(m_messageParent, Dialogs::kTitle,
            tr("These cross-reference files could not be removed:\n%1").arg(failures.join(QLatin1Char('\n'))),
            Dialogs::Icon::Warning);
    }
    // Runs even after failures, so that the display follows what the books hold now.
    m_showAgain();
}
