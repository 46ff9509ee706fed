/*
 * Opens the typed-passage dialog and passes its choice on to the reading place. One dialog serves
 * every opening, and its passageChosen signal leads to show().
 */
#include "reader/GoToOnFirstUse.h"

#include "reader/ChapterView.h"
#include "reader/FrmGoTo.h"
#include "reader/ReadingPanes.h"
#include "settings/Options.h"
#include "ui/ReadingPlace.h"

GoToOnFirstUse::GoToOnFirstUse(ReadingPlace &place, ChapterView *view, const Options &options, QWidget *window)
    : QObject(window)
    , m_place(place)
    , m_view(view)
    , m_options(options)
    , m_window(window)
{
}

void GoToOnFirstUse::open()
{
    if (!m_dialog) {
        m_dialog = new frmGoTo(m_window);
        connect(m_dialog, &frmGoTo::passageChosen, this, &GoToOnFirstUse::show);
    }
    // Set at each opening, because the option can change while the dialog is kept.
    m_dialog->setPsalmNumbering(m_options.psalmNumbering());
    m_dialog->open();
}

void GoToOnFirstUse::show(int book, int chapter, int verse)
{
    // Compared before ShowVerse moves the selection; afterwards a newly chosen passage would count
    // as already selected.
    const bool selected
        = book == m_place.currentBook() && chapter == m_place.currentChapter() && verse == m_place.currentVerse();
    m_place.ShowVerse(book, chapter, verse);
    // The passage already selected shows nothing new, but the reader who
    // typed it wants it back in view.
    if (selected)
        m_view->panes().sync().bringBothToTop(verse);
}
