#pragma once

#include "xref/VerseXRefMarks.h"

#include <QObject>

class AlignedView;
class PaneVerses;
class PaneXRefMarks;
class XRefMarksLayer;

// The cross-reference marks of the reading window, after the verse numbers
// of both panes and of the verses side by side; following one asks the
// window to show its passage.
class ReadingXRefMarks : public QObject
{
    Q_OBJECT

public:
    ReadingXRefMarks(PaneVerses &latin, PaneVerses &english, AlignedView *aligned, QObject *parent = nullptr);

    // The marks of the chapter being shown, before its text is.
    void setMarks(const VerseXRefMarks &marks);

Q_SIGNALS:
    void followRequested(int book, int chapter, int verse);

private:
    PaneXRefMarks *m_latin;
    PaneXRefMarks *m_english;
    XRefMarksLayer *m_aligned;
};
