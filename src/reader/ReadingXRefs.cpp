/*
 * Ties the cross-reference window, its controller and the marks in the text together, sending rows
 * and marks that are followed through one handler to ShowVerse().
 */
#include "reader/ReadingXRefs.h"

#include "reader/ChapterView.h"
#include "reader/ReadingPanes.h"
#include "reader/ReadingXRefMarks.h"
#include "ui/ReadingPlace.h"
#include "xref/FrmXRef.h"

ReadingXRefs::ReadingXRefs(ReadingPlace &place, ChapterView *view, XRefController::ReportUnreadable reportUnreadable,
    XRefController::ShowAgain showAgain, QWidget *window)
    : QObject(window)
    , m_window(new frmXRef(window))
{
    const auto showVerse = [&place](int book, int chapter, int verse) { place.ShowVerse(book, chapter, verse); };
    m_window->setReadingPlace(&place);
    connect(m_window, &frmXRef::followRequested, this, showVerse);
    m_controller
        = std::make_unique<XRefController>(m_window, &place, window, std::move(reportUnreadable), std::move(showAgain));
    auto *marks
        = new ReadingXRefMarks(view->panes().sync().latin(), view->panes().sync().english(), view->aligned(), this);
    connect(marks, &ReadingXRefMarks::followRequested, this, showVerse);
    // The controller keeps a plain pointer to the marks. That holds at destruction too: the
    // controller, a member, goes before QObject deletes its children, the marks among them.
    m_controller->setShowMarks([marks](const VerseXRefMarks &verseMarks) { marks->setMarks(verseMarks); });
}

ReadingXRefs::~ReadingXRefs() = default;
