/*
 * Shows a chapter as a three-column table of verse number, Latin and English, and lays marks over
 * it without changing the text. setRows stores the rows and build turns them into a new document;
 * the marked verse, the found words and the hidden English are kept as plain state, which
 * applyMarks turns into extra selections. Whatever changes that state has to call applyMarks
 * before it shows. Hovering uncovers a verse's English for the moment, while a click or the space
 * bar adds it to the revealed set.
 */
#include "reader/AlignedView.h"

#include "reader/PaneMarks.h"
#include "search/SearchHighlight.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextTable>
#include <QWheelEvent>

namespace {

constexpr int kNumberColumn = 0;
constexpr int kLatinColumn = 1;
constexpr int kEnglishColumn = 2;
constexpr int kWheelStep = 120;

// Selects the whole text of one cell, from its first to its last cursor position.
QTextCursor cellText(QTextTable *table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

AlignedView::AlignedView(QWidget *parent)
    : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Without tracking, move events come only while a button is held, and hovering could not
    // uncover a verse.
    viewport()->setMouseTracking(true);
}

void AlignedView::followFontOf(QWidget *pane)
{
    m_fontSource = pane;
    pane->installEventFilter(this);
    setFont(pane->font());
}

// Only watches: the event goes on to the pane as usual. Setting the font here raises this view's
// own FontChange, and changeEvent then rebuilds the table.
bool AlignedView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fontSource && event->type() == QEvent::FontChange)
        setFont(m_fontSource->font());
    return QTextBrowser::eventFilter(watched, event);
}

void AlignedView::setRows(const QList<AlignedRow> &rows)
{
    // The same chapter shown again keeps what the reader revealed.
    const bool sameChapter = rows.size() == m_rows.size()
        && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
            [](const AlignedRow &a, const AlignedRow &b) { return a.verse == b.verse && a.english == b.english; });
    // Only verse numbers and English are compared, so a chapter whose Latin alone was restyled
    // keeps its revealed verses.
    if (!sameChapter) {
        m_revealed.clear();
        m_allRevealed = false;
    }
    m_rows = rows;
    // The found positions belong to the old text, so they go before build calls applyMarks. The
    // marked verse is a number and stays.
    m_found.clear();
    m_hovered = 0;
    build();
}

void AlignedView::build()
{
    // The selections hold cursors into the old document, so they are dropped before it is
    // replaced.
    setExtraSelections({});
    auto *doc = new QTextDocument(this);
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(font());
    // Stays null for an empty chapter, which is how the other methods know there is no row to
    // measure or mark.
    m_table = nullptr;
    if (!m_rows.isEmpty()) {
        QTextCursor cursor(doc);
        QTextTableFormat format;
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setCellPadding(2);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        // The number column is as wide as four digits in the current font; the two texts get equal
        // shares.
        format.setColumnWidthConstraints(
            {QTextLength(QTextLength::FixedLength, fontMetrics().horizontalAdvance(QStringLiteral("1000"))),
                QTextLength(QTextLength::PercentageLength, 50), QTextLength(QTextLength::PercentageLength, 50)});
        m_table = cursor.insertTable(static_cast<int>(m_rows.size()), 3, format);
        // A paragraph's first verse stands a blank line below the one before.
        const qreal gap = fontMetrics().lineSpacing();
        for (int r = 0; r < m_rows.size(); ++r) {
            const AlignedRow &row = m_rows[r];
            const QString cells[] = {QString::number(row.verse), row.latin, row.english};
            for (int c = 0; c < 3; ++c) {
                QTextTableCell cell = m_table->cellAt(r, c);
                if (row.startsParagraph) {
                    QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                    // Set on all three cells of the row, so that number, Latin and English still
                    // start level.
                    cellFormat.setTopPadding(gap);
                    cell.setFormat(cellFormat);
                }
                cell.firstCursorPosition().insertText(cells[c]);
            }
        }
    }
    // Filled before it is shown, so that it is laid out once.
    setDocument(doc);
    // The old document goes only after the new one is in place, so the view never points at a
    // deleted one.
    delete m_document;
    m_document = doc;
    // A new text shows from its first line, as the panes do.
    verticalScrollBar()->setValue(0);
    applyMarks();
}

int AlignedView::rowOf(int verse) const
{
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].verse == verse)
            return r;
    }
    return -1;
}

// Gives 0 for no verse. cursorForPosition takes the nearest text position, so a point beside a
// cell's words still finds a row.
int AlignedView::verseAt(const QPoint &point) const
{
    if (!m_table)
        return 0;
    const QTextCursor at = cursorForPosition(point);
    const QTextTableCell cell = m_table->cellAt(at);
    return cell.isValid() ? m_rows.value(cell.row()).verse : 0;
}

int AlignedView::topVerse() const
{
    if (!m_table)
        return 0;
    // The first row whose top is in view, else the one running through the top.
    const int from = verticalScrollBar()->value();
    for (int r = 0; r < m_rows.size(); ++r) {
        const QRect at = cursorRect(m_table->cellAt(r, kNumberColumn).firstCursorPosition());
        // True when the line with the verse number ends below the top edge of the view: a bottom
        // of 12 is taken, one of -5 is passed over.
        if (at.bottom() + verticalScrollBar()->value() - from > 0)
            return m_rows[r].verse;
    }
    // Reached when the last verse is so long that its first line has scrolled off; a table has at
    // least one row, so last() is valid.
    return m_rows.last().verse;
}

void AlignedView::bringToTop(int verse)
{
    const int row = rowOf(verse);
    if (!m_table || row < 0)
        return;
    // The row's top, above the gap a paragraph leaves before it.
    const QTextTableCell cell = m_table->cellAt(row, kNumberColumn);
    // cursorRect is relative to the view, so the result is added to the current scroll value. With
    // the bar at 300, the line at 150 and a gap of 18, it moves to 300 + 150 - 18 - 2 = 430; the 2
    // matches the cell padding set in build. The bar stops at its maximum, so a verse near the end
    // may stay lower down.
    const QRect at = cursorRect(cell.firstCursorPosition());
    const int padding = static_cast<int>(cell.format().toTableCellFormat().topPadding());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + at.top() - padding - 2);
}

void AlignedView::markVerse(int verse)
{
    // Kept even if no row has this number: applyMarks looks the row up afresh each time, so the
    // mark appears once such a row is shown.
    m_verse = verse;
    m_found.clear();
    applyMarks();
}

void AlignedView::markFound(const QString &query, SearchLanguage language)
{
    m_found.clear();
    if (!m_table)
        return;
    const QList<HighlightTerm> terms = highlightTerms(query, language);
    const int column = language == SearchLanguage::Latin ? kLatinColumn : kEnglishColumn;
    for (int r = 0; r < m_rows.size(); ++r) {
        // Paragraph and line breaks count as one character both in selectedText and in the
        // document, so an offset in the cell can be added to its start. A cell starting at 40 with
        // a span at 6 of length 4 marks 46 to 50.
        const QTextCursor cell = cellText(m_table, r, column);
        for (const TextSpan &span : findTerms(cell.selectedText(), terms, language))
            m_found.append({cell.selectionStart() + span.start, span.length});
    }
    applyMarks();
}

void AlignedView::setHideEnglish(bool hide)
{
    if (hide == m_hideEnglish)
        return;
    // Each real change of the setting forgets what was revealed, so hiding starts with every verse
    // covered. Setting the same value again returns above and keeps it.
    m_hideEnglish = hide;
    m_allRevealed = false;
    m_revealed.clear();
    applyMarks();
}

void AlignedView::revealVerse(int verse)
{
    // Also turns away the 0 that verseAt gives for a point outside the rows.
    if (!m_hideEnglish || verse < 1)
        return;
    m_revealed.insert(verse);
    applyMarks();
}

void AlignedView::revealAll()
{
    if (!m_hideEnglish)
        return;
    m_allRevealed = true;
    applyMarks();
}

// Puts back a revealed state as a whole. It has to come after setRows and setHideEnglish, since
// both can clear what is set here.
void AlignedView::setRevealed(const QSet<int> &verses, bool all)
{
    m_revealed = verses;
    m_allRevealed = all;
    applyMarks();
}

// Rebuilds the full list from the current state, because setExtraSelections replaces all earlier
// ones. Order matters: later selections go over earlier ones, so a found word stands out within
// the marked verse.
void AlignedView::applyMarks()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (m_table) {
        const QColor base = palette().color(QPalette::Base);
        const QColor tint = palette().color(QPalette::Highlight);
        if (const int row = rowOf(m_verse); row >= 0) {
            for (int c = 0; c < 3; ++c) {
                QTextEdit::ExtraSelection s;
                s.cursor = cellText(m_table, row, c);
                s.format.setBackground(PaneMarks::blend(base, tint, PaneMarks::kVerseTint));
                s.format.setProperty(QTextFormat::FullWidthSelection, true);
                s.format.setProperty(PaneMarks::kKindProperty, PaneMarks::VerseMark);
                selections.append(s);
            }
        }
        for (const auto &[start, length] : std::as_const(m_found)) {
            QTextEdit::ExtraSelection s;
            s.cursor = QTextCursor(document());
            s.cursor.setPosition(start);
            s.cursor.setPosition(start + length, QTextCursor::KeepAnchor);
            s.format.setBackground(PaneMarks::blend(base, tint, PaneMarks::kFoundTint));
            s.format.setProperty(PaneMarks::kKindProperty, PaneMarks::FoundWord);
            selections.append(s);
        }
        if (m_hideEnglish && !m_allRevealed) {
            for (int r = 0; r < m_rows.size(); ++r) {
                const int verse = m_rows[r].verse;
                if (m_revealed.contains(verse) || verse == m_hovered)
                    continue;
                QTextEdit::ExtraSelection s;
                s.cursor = cellText(m_table, r, kEnglishColumn);
                // Only the letters turn transparent, so the English keeps its space and the rows
                // do not move when a verse is uncovered.
                s.format.setForeground(QColor(Qt::transparent));
                s.format.setProperty(PaneMarks::kKindProperty, PaneMarks::Veil);
                selections.append(s);
            }
        }
    }
    setExtraSelections(selections);
}

void AlignedView::resizeEvent(QResizeEvent *event)
{
    // A new width wraps the lines afresh and moves the rows, so the top verse is noted before the
    // base class lays them out and is brought back afterwards.
    const int verse = topVerse();
    QTextBrowser::resizeEvent(event);
    if (verse > 0)
        bringToTop(verse);
}

void AlignedView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // build scrolls to the first line, so the top verse is noted first. The found words stay
        // valid through it, because the same rows give the same character positions.
        const int verse = topVerse();
        QTextBrowser::changeEvent(event);
        // The cells' padding and the number column follow the font.
        build();
        if (verse > 0)
            bringToTop(verse);
        return;
    }
    // The tints are mixed from the palette's colours, so they have to be mixed again when it
    // changes.
    if (event->type() == QEvent::PaletteChange)
        applyMarks();
    QTextBrowser::changeEvent(event);
}

void AlignedView::keyPressEvent(QKeyEvent *event)
{
    // Space reveals only while the English is hidden and a verse is marked; otherwise it falls
    // through to the base class.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && m_hideEnglish && m_verse > 0) {
        revealVerse(m_verse);
        event->accept();
        return;
    }
    // The keys page and step on from the rows in view, wherever the caret
    // was left; with Shift they select as usual.
    if (event->modifiers() == Qt::NoModifier) {
        const QAbstractSlider::SliderAction action = event->key() == Qt::Key_PageDown
            ? QAbstractSlider::SliderPageStepAdd
            : event->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
            : event->key() == Qt::Key_Down   ? QAbstractSlider::SliderSingleStepAdd
            : event->key() == Qt::Key_Up     ? QAbstractSlider::SliderSingleStepSub
                                             : QAbstractSlider::SliderNoAction;
        if (action != QAbstractSlider::SliderNoAction) {
            verticalScrollBar()->triggerAction(action);
            event->accept();
            return;
        }
    }
    QTextBrowser::keyPressEvent(event);
}

void AlignedView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Fine-grained wheels and touchpads send parts of a step, so the remainder is carried
        // over: three turns of 50 make 150, one step with 30 left. Division and remainder both
        // round towards zero, so -150 gives -1 and -30.
        m_wheelDelta += event->angleDelta().y();
        const int steps = m_wheelDelta / kWheelStep;
        m_wheelDelta %= kWheelStep;
        if (steps != 0)
            Q_EMIT zoomWanted(steps);
        // Accepted even when no full step was reached, so the text does not scroll while Ctrl is
        // held.
        event->accept();
        return;
    }
    QTextBrowser::wheelEvent(event);
}

void AlignedView::mouseMoveEvent(QMouseEvent *event)
{
    QTextBrowser::mouseMoveEvent(event);
    const int verse = verseAt(event->position().toPoint());
    // Marks are redone only when the pointer enters another verse, not at each move. The verse is
    // tracked even while the English is shown, so hiding it leaves the one under the pointer
    // readable.
    if (verse != m_hovered) {
        m_hovered = verse;
        if (m_hideEnglish)
            applyMarks();
    }
}

void AlignedView::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = event->position().toPoint();
    QTextBrowser::mousePressEvent(event);
}

void AlignedView::mouseReleaseEvent(QMouseEvent *event)
{
    QTextBrowser::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // Tells a click from a drag that selects text. With a drag distance of 10, moving by 3 and 4
    // gives 7 and reveals, while 8 and 5 gives 13 and does not.
    if (event->button() == Qt::LeftButton && (at - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        revealVerse(verseAt(at));
}

void AlignedView::leaveEvent(QEvent *event)
{
    QTextBrowser::leaveEvent(event);
    // No further move event comes once the pointer is outside, so the verse it last uncovered is
    // covered again here unless it was revealed.
    if (m_hovered != 0) {
        m_hovered = 0;
        if (m_hideEnglish)
            applyMarks();
    }
}
