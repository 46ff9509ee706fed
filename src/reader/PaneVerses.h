#pragma once

#include "reader/VerseMap.h"

#include <QObject>

class QPlainTextEdit;

// The verses of one text pane: which one stands on its top line, and
// scrolling one there. The verse map follows the pane's text: taken from
// where its verse lines began when the text was made, else read from the
// pane on first need after each change.
class PaneVerses : public QObject
{
    Q_OBJECT

public:
    explicit PaneVerses(QPlainTextEdit *pane);

    QPlainTextEdit *pane() const { return m_pane; }
    const VerseMap &map();

    // Gives the pane the text, its verses found from its lines.
    void setText(const PaneText &text);

    // The verse of the top line: the first one that begins on it, else the
    // one running through it; for a blank line the next one. 0 when the
    // pane holds no verse.
    int topVerse();

    // Scrolls the line holding the verse's number to the top, or as near as
    // the text's length allows. False when the pane has no such verse.
    bool bringToTop(int verse);

    // Scrolls the line holding the text position to the pane's top.
    static void scrollToTop(QPlainTextEdit *pane, int position);

private:
    QPlainTextEdit *m_pane;
    VerseMap m_map;
    bool m_stale = true;
    bool m_settingText = false;
};
