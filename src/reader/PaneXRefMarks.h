#pragma once

#include "xref/VerseXRefMarks.h"

#include <QList>
#include <QObject>
#include <QRect>

class PaneVerses;
class XRefMarksLayer;

// The cross-reference marks of one text pane. The blank after a marked
// verse's number is widened by a format of the pane's layout alone, so the
// mark has room there while the pane's text stays what it was given.
class PaneXRefMarks : public QObject
{
    Q_OBJECT

public:
    explicit PaneXRefMarks(PaneVerses &verses);

    // The marks of the chapter the pane shows, or is about to be given: the
    // marks of another chapter wait for its text.
    void setMarks(const VerseXRefMarks &marks);
    XRefMarksLayer *layer() const { return m_layer; }

    // How wide a widened blank is, against a plain one.
    static constexpr int kRoomPercent = 300;

private:
    void textChanged();
    void widen();
    QRect locate(int verse);
    // Where the blank after the verse's number is; -1 when there is none.
    int blankAfterNumber(int verse);

    PaneVerses &m_verses;
    XRefMarksLayer *m_layer;
    VerseXRefMarks m_marks;
    int m_textBook = 0; // the chapter of the marks the text was given
    int m_textChapter = 0;
    QList<int> m_widened; // the blocks given a format
    bool m_widening = false;
};
