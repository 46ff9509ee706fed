#pragma once

#include <QList>
#include <QString>

// A chapter's text as a reading pane is given it, and where each of its
// verse lines begins there, as the text was made: so the pane need not read
// its whole text again to find its verses.
struct PaneText
{
    struct Line
    {
        qsizetype index; // in text
        int position; // as the pane counts, a CR LF being one character
    };

    QString text;
    QList<Line> lines; // in text order; none for an empty text
    int length = 0; // of the text as the pane counts it
};

// A chapter's English, its verses joined by CR LF, as its pane shows it.
PaneText englishPaneText(const QString &english);
