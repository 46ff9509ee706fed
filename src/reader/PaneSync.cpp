#include "reader/PaneSync.h"

#include "reader/PaneVerses.h"

#include <QPlainTextEdit>
#include <QScrollBar>

PaneSync::PaneSync(PaneVerses &latin, PaneVerses &english, QObject *parent)
    : QObject(parent)
    , m_latin(latin)
    , m_english(english)
{
    // Every way of scrolling ends in the scroll bar's value.
    connect(latin.pane()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow(m_latin, m_english); });
    connect(
        english.pane()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow(m_english, m_latin); });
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

void PaneSync::follow(PaneVerses &leader, PaneVerses &follower)
{
    if (m_holds > 0 || m_following)
        return;
    const int verse = leader.topVerse();
    if (verse < 1 || follower.topVerse() == verse)
        return;
    m_following = true;
    follower.bringToTop(verse);
    m_following = false;
}
