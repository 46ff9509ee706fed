/*
 * Turns what the reader has selected, or the chapter being read, into clipboard data, a print
 * preview, a PDF or an export file. The pane routes pass through selectedBlock(), which works out
 * a verse range and collects it from the catalogue, so the text comes from there and not from the
 * pane. The menu slots ask for a path and hand it to the matching exportTo-style method, which
 * writes and reports failures. Bookmark export skips the panes and the reading place and starts
 * from a node. The catalogue is fetched on each use, because it can be null early on.
 */
#include "reader/PassageActions.h"

#include "export/BookmarkExport.h"
#include "export/PassagePrint.h"
#include "reader/VerseMap.h"
#include "settings/Options.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "ui/Dialogs.h"
#include "ui/ReadingPlace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Shared by the passage and bookmark exports. The export methods receive the path alone, not the
// filter that was picked.
const QString kExportFilter
    = QStringLiteral("HTML (*.html *.htm);;Markdown (*.md *.markdown);;OpenDocument text (*.odt);;Plain text (*.txt)");

// The object name is fixed while the text is translated, so an action can be found by name in any
// language.
QAction *newAction(QObject *parent, const QString &text, const QString &name)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(name);
    return action;
}

} // namespace

// Both pane pointers must be set in the sources, as they are used here at once.
PassageActions::PassageActions(const Sources &sources, QObject *parent)
    : QObject(parent)
    , m_sources(sources)
{
    for (QPlainTextEdit *pane : {m_sources.latin, m_sources.english}) {
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint &pos) {
            // A new menu is built for each request. popup() returns immediately, so the menu has
            // to delete itself on closing.
            QMenu *menu = paneMenu(pane, pane);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // A scroll area reports this position in viewport coordinates, hence the mapping from
            // the viewport and not from the pane.
            menu->popup(pane->viewport()->mapToGlobal(pos));
        });
    }
}

void PassageActions::addEditMenu(QMenuBar *bar, QAction *before)
{
    // "&Edit" would share its key with the search frame's "&English".
    auto *edit = new QMenu(tr("E&dit"), bar);
    edit->setObjectName(QStringLiteral("mnuEdit"));
    QAction *copyRef = newAction(edit, tr("Copy verses with &reference"), QStringLiteral("mnuCopyRef"));
    copyRef->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copyRef->setShortcutContext(Qt::WindowShortcut);
    // The pane is looked up when the action fires, not when the menu is built, so it follows the
    // focus. The popup's copies are bound to their own pane instead.
    connect(copyRef, &QAction::triggered, this, [this] { copyVerses(activePane(), false); });
    QAction *copyBoth = newAction(edit, tr("Copy &Latin and English"), QStringLiteral("mnuCopyBoth"));
    connect(copyBoth, &QAction::triggered, this, [this] { copyVerses(activePane(), true); });
    edit->addAction(copyRef);
    edit->addAction(copyBoth);
    if (before)
        bar->insertMenu(before, edit);
    else
        bar->addMenu(edit);
}

void PassageActions::addFileItems(QMenu *file, QAction *before)
{
    QAction *print = newAction(file, tr("&Print..."), QStringLiteral("mnuPrint"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, &PassageActions::print);
    QAction *pdf = newAction(file, tr("Export as P&DF..."), QStringLiteral("mnuExportPdf"));
    connect(pdf, &QAction::triggered, this, &PassageActions::exportPdf);
    QAction *exportAction = newAction(file, tr("&Export..."), QStringLiteral("mnuExport"));
    connect(exportAction, &QAction::triggered, this, &PassageActions::exportPassage);
    file->insertActions(before, {print, pdf, exportAction});
    // Inserted before the same action, the separator lands between the three new items and the
    // existing one. With a null action all four go to the end.
    file->insertSeparator(before)->setObjectName(QStringLiteral("mnuSepExport"));
}

QMenu *PassageActions::paneMenu(QPlainTextEdit *pane, QWidget *parent)
{
    QMenu *menu = pane->createStandardContextMenu();
    // The standard menu comes without an owner. Its window flags are passed along because
    // setParent() with a parent alone would clear the popup flag and embed the menu as a child
    // widget.
    menu->setParent(parent, menu->windowFlags());
    menu->setObjectName(QStringLiteral("mnuPopupPane"));
    menu->addSeparator();
    QAction *copyRef = menu->addAction(tr("Copy verses with &reference"));
    copyRef->setObjectName(QStringLiteral("mnuPaneCopyRef"));
    copyRef->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copyRef, &QAction::triggered, this, [this, pane] { copyVerses(pane, false); });
    QAction *copyBoth = menu->addAction(tr("Copy &Latin and English"));
    copyBoth->setObjectName(QStringLiteral("mnuPaneCopyBoth"));
    connect(copyBoth, &QAction::triggered, this, [this, pane] { copyVerses(pane, true); });
    return menu;
}

QPlainTextEdit *PassageActions::activePane() const
{
    // This is the window's own record of its focused child, so it still answers while another
    // window is active.
    QWidget *focus = m_sources.window ? m_sources.window->focusWidget() : nullptr;
    if (focus == m_sources.english)
        return m_sources.english;
    if (focus == m_sources.latin)
        return m_sources.latin;
    // English wins only when it alone has a selection; with one in both panes, or in neither,
    // Latin is taken.
    if (!m_sources.latin->textCursor().hasSelection() && m_sources.english->textCursor().hasSelection())
        return m_sources.english;
    return m_sources.latin;
}

// Fills the block with the verses the selection touches. Without a selection it takes the whole
// chapter or the caret's verse, depending on wholeChapterWithoutSelection. A false result without
// a message means there was nothing to take; a failed collection is reported here, so callers need
// only return.
bool PassageActions::selectedBlock(
    QPlainTextEdit *pane, bool wholeChapterWithoutSelection, bool keepLayout, PassageBlock *block)
{
    Catalogue *catalogue = m_sources.catalogue ? m_sources.catalogue() : nullptr;
    const int book = m_sources.place->currentBook();
    const int chapter = m_sources.place->currentChapter();
    if (!catalogue || book < 1 || book > kBookCount || chapter < 1)
        return false;
    // Verse 0 at both ends stands for the whole chapter, and stays so unless the selection or
    // caret narrows it below.
    VerseRange range {book, chapter, 0, chapter, 0};
    const QTextCursor cursor = pane->textCursor();
    if (cursor.hasSelection() || !wholeChapterWithoutSelection) {
        const VerseMap map(pane->toPlainText());
        if (map.isEmpty())
            return false;
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        range.firstVerse = map.verseAt(start);
        // The selection's end is exclusive. If verse 5 begins at position 80 and the selection
        // runs from 40 to 80, position 79 is looked up and the range stops at verse 4. A bare
        // caret has start equal to end and gives a single verse.
        range.lastVerse = end > start ? map.verseAt(end - 1) : range.firstVerse;
    }
    QString error;
    const PassageStyle style {m_sources.options->latinStyle(), m_sources.options->CiteAsForm, keepLayout,
        m_sources.options->psalmNumbering() == PsalmNumbering::Numbering::Hebrew};
    if (!collectPassage(*catalogue, range, style, block, &error)) {
        reportFailure(error);
        return false;
    }
    return true;
}

bool PassageActions::copyVerses(QPlainTextEdit *pane, bool bothLanguages)
{
    PassageBlock block;
    if (!selectedBlock(pane, false, false, &block))
        return false;
    // The block is collected the same way for every choice; the languages are picked only when it
    // is formatted.
    const PassageLanguages languages = bothLanguages ? PassageLanguages::Both
        : pane == m_sources.english                  ? PassageLanguages::English
                                                     : PassageLanguages::Latin;
    auto *mime = new QMimeData;
    mime->setText(passagePlainText(block, languages));
    mime->setHtml(passageHtml(block, languages));
    // The clipboard takes ownership of the mime data, so it must not be deleted or reused here.
    QApplication::clipboard()->setMimeData(mime);
    return true;
}

// Writes to the document only on success. forPrint goes on as keepLayout: print and PDF pass true,
// the file export false.
bool PassageActions::currentDocument(ExportDocument *document, bool forPrint)
{
    PassageBlock block;
    if (!selectedBlock(activePane(), true, forPrint, &block))
        return false;
    *document = passageDocument(block, true);
    return true;
}

QFont PassageActions::paneFont() const
{
    // The Latin pane's font serves the whole document, English text included.
    return m_sources.latin->font();
}

void PassageActions::reportFailure(const QString &error)
{
    Dialogs::message(m_sources.window, Dialogs::kTitle, error, Dialogs::Icon::Warning);
}

bool PassageActions::exportPdfTo(const QString &path)
{
    ExportDocument document;
    if (!currentDocument(&document, true))
        return false;
    QString error;
    if (!writePdf(path, document, paneFont(), &error)) {
        reportFailure(tr("The PDF could not be written: %1").arg(error));
        return false;
    }
    return true;
}

bool PassageActions::exportTo(const QString &path)
{
    ExportDocument document;
    if (!currentDocument(&document, false))
        return false;
    QString error;
    if (!writeExportFile(path, document, paneFont(), &error)) {
        reportFailure(tr("The export could not be written: %1").arg(error));
        return false;
    }
    return true;
}

// A missing catalogue gives false without a message; a failed write is reported.
bool PassageActions::exportBookmarkTo(const BookmarkNode &node, const QString &path)
{
    Catalogue *catalogue = m_sources.catalogue ? m_sources.catalogue() : nullptr;
    if (!catalogue)
        return false;
    const PassageStyle style {m_sources.options->latinStyle(), m_sources.options->CiteAsForm, false,
        m_sources.options->psalmNumbering() == PsalmNumbering::Numbering::Hebrew};
    QString error;
    if (!writeExportFile(path, bookmarkDocument(*catalogue, node, style), paneFont(), &error)) {
        reportFailure(tr("The export could not be written: %1").arg(error));
        return false;
    }
    return true;
}

void PassageActions::print()
{
    ExportDocument document;
    if (!currentDocument(&document, true))
        return;
    const std::unique_ptr<QTextDocument> text = printDocument(document, paneFont());
    QPrinter printer;
    printer.setDocName(document.title);
    QPrintPreviewDialog preview(&printer, m_sources.window);
    // The preview emits this each time it needs the pages drawn. Capturing the local by reference
    // works because exec() blocks until the dialog closes, and the text, declared earlier,
    // outlives the preview.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&text](QPrinter *target) { text->print(target); });
    preview.exec();
}

void PassageActions::exportPdf()
{
    const QString path
        = Dialogs::saveFileName(m_sources.window, tr("Export as PDF"), QDir::homePath(), tr("PDF documents (*.pdf)"));
    // An empty path means the dialog was cancelled, which is no failure and gets no message.
    if (!path.isEmpty())
        exportPdfTo(path);
}

void PassageActions::exportPassage()
{
    const QString path = Dialogs::saveFileName(m_sources.window, tr("Export"), QDir::homePath(), kExportFilter);
    if (!path.isEmpty())
        exportTo(path);
}

void PassageActions::exportBookmark(const BookmarkNode *node)
{
    if (!node)
        return;
    const QString path = Dialogs::saveFileName(m_sources.window, tr("Export"), QDir::homePath(), kExportFilter);
    if (!path.isEmpty())
        exportBookmarkTo(*node, path);
}
