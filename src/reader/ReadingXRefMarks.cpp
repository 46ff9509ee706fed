#include "reader/ReadingXRefMarks.h"

#include "reader/AlignedView.h"
#include "reader/PaneXRefMarks.h"
#include "reader/XRefMarksLayer.h"

#include <QTextTable>

namespace {

// After the number, in the room the number column leaves for a fourth digit.
QRect alignedMarkRect(const AlignedView *view, int verse)
{
    const int row = view->rowOf(verse);
    if (row < 0 || !view->table())
        return {};
    const QRect end = view->cursorRect(view->table()->cellAt(row, 0).lastCursorPosition());
    return QRect(end.left() + 1, end.top(), view->fontMetrics().horizontalAdvance(QLatin1Char('0')), end.height());
}

} // namespace

ReadingXRefMarks::ReadingXRefMarks(PaneVerses &latin, PaneVerses &english, AlignedView *aligned, QObject *parent)
    : QObject(parent)
    , m_latin(new PaneXRefMarks(latin))
    , m_english(new PaneXRefMarks(english))
    , m_aligned(new XRefMarksLayer(aligned, [aligned](int verse) { return alignedMarkRect(aligned, verse); }))
{
    for (XRefMarksLayer *layer : {m_latin->layer(), m_english->layer(), m_aligned})
        connect(layer, &XRefMarksLayer::followRequested, this, &ReadingXRefMarks::followRequested);
}

void ReadingXRefMarks::setMarks(const VerseXRefMarks &marks)
{
    m_latin->setMarks(marks);
    m_english->setMarks(marks);
    // Its rows are set after the marks, and it draws the marks as it draws.
    m_aligned->setMarks(marks.verses);
}
