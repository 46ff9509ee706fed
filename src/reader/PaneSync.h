#pragma once

#include <QObject>

class PaneVerses;

// Keeps the Latin and English panes on the same verse: however one of them
// is scrolled (wheel, scroll bar, keys, Page Up/Down), the other is brought
// to the verse on its top line, unless it already shows that verse there.
// Moving the other pane does not move the first one back.
class PaneSync : public QObject
{
    Q_OBJECT

public:
    PaneSync(PaneVerses &latin, PaneVerses &english, QObject *parent = nullptr);

    PaneVerses &latin() { return m_latin; }
    PaneVerses &english() { return m_english; }

    // While a hold lives, scrolling a pane moves only that pane: a passage
    // display fills both panes and positions each itself.
    class Hold
    {
    public:
        explicit Hold(PaneSync &sync)
            : m_sync(sync)
        {
            ++m_sync.m_holds;
        }
        ~Hold() { m_sync.release(); }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        PaneSync &m_sync;
    };

    // The verse on the Latin pane's top line (0 when it has none).
    int topVerse();
    // Brings the verse to the top of both panes.
    void bringBothToTop(int verse);

private:
    void release();
    void moved(PaneVerses &leader);
    bool topLineChanged(PaneVerses &pane);
    void rememberTopLines();

    PaneVerses &m_latin;
    PaneVerses &m_english;
    int m_holds = 0;
    bool m_following = false; // the follower's own scrolling is no lead
    int m_latinTop = 0; // the top lines last seen, to tell a scroll from a repaint
    int m_englishTop = 0;
};
