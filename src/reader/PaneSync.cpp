#include "reader/PaneSync.h"

#include "reader/PaneVerses.h"

#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

int topLineOf(PaneVerses &pane)
{
    return pane.pane()->verticalScrollBar()->value();
}

} // namespace

PaneSync::PaneSync(PaneVerses &latin, PaneVerses &english, QObject *parent)
    : QObject(parent)
    , m_latin(latin)
    , m_english(english)
{
    // The scroll bar tells of the wheel and of its own use. Paging and
    // following the caret move the bar with its signals blocked; the pane
    // then asks for its viewport to be redrawn.
    for (PaneVerses *pane : {&m_latin, &m_english}) {
        connect(pane->pane()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, pane] { moved(*pane); });
        connect(pane->pane(), &QPlainTextEdit::updateRequest, this, [this, pane] { moved(*pane); });
    }
}

int PaneSync::topVerse()
{
    return m_latin.topVerse();
}

void PaneSync::bringBothToTop(int verse)
{
    const Hold hold(*this);
    m_latin.bringToTop(verse);
    m_english.bringToTop(verse);
}

void PaneSync::release()
{
    if (--m_holds == 0)
        rememberTopLines();
}

void PaneSync::moved(PaneVerses &leader)
{
    if (m_holds > 0 || m_following || !topLineChanged(leader))
        return;
    PaneVerses &follower = &leader == &m_latin ? m_english : m_latin;
    const int verse = leader.topVerse();
    if (verse >= 1 && follower.topVerse() != verse) {
        m_following = true;
        follower.bringToTop(verse);
        m_following = false;
    }
    rememberTopLines();
}

bool PaneSync::topLineChanged(PaneVerses &pane)
{
    return topLineOf(pane) != (&pane == &m_latin ? m_latinTop : m_englishTop);
}

void PaneSync::rememberTopLines()
{
    m_latinTop = topLineOf(m_latin);
    m_englishTop = topLineOf(m_english);
}
