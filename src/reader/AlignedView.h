#pragma once

#include "reader/AlignedVerses.h"
#include "search/SearchLanguage.h"

#include <QSet>
#include <QTextBrowser>

class QTextTable;

// The chapter as one scrolling view of verses side by side: a row per
// verse, its number in a narrow column, the Latin and the English starting
// on the same line. It marks the selected verse and a search's words as the
// two panes do, hides the English in the learner's mode, and keeps the
// verse at its top there when it is resized or its font changes.
class AlignedView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit AlignedView(QWidget *parent = nullptr);

    // Takes the font of the pane whenever it changes, so that zooming the
    // panes zooms the view too.
    void followFontOf(QWidget *pane);

    void setRows(const QList<AlignedRow> &rows);
    const QList<AlignedRow> &rows() const { return m_rows; }
    QTextTable *table() const { return m_table; }

    // The verse of the row at the top; 0 when there is none.
    int topVerse() const;
    void bringToTop(int verse);
    // The row of the verse; -1 when the chapter has none.
    int rowOf(int verse) const;

    // A new display: marks the verse (0 for none) and drops the found words.
    void markVerse(int verse);
    void markFound(const QString &query, SearchLanguage language);

    void setHideEnglish(bool hide);
    void revealVerse(int verse);
    void revealAll();
    QSet<int> revealedVerses() const { return m_revealed; }
    bool allRevealed() const { return m_allRevealed; }
    void setRevealed(const QSet<int> &verses, bool all);

Q_SIGNALS:
    // Ctrl+wheel: steps of zoom for both layouts.
    void zoomWanted(int steps);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void build();
    int verseAt(const QPoint &point) const;
    void applyMarks();

    QList<AlignedRow> m_rows;
    QTextDocument *m_document = nullptr; // the one shown, once built
    QTextTable *m_table = nullptr;
    int m_verse = 0;
    QList<std::pair<int, int>> m_found; // document position and length
    bool m_hideEnglish = false;
    bool m_allRevealed = false;
    QSet<int> m_revealed;
    int m_hovered = 0;
    QPoint m_pressedAt;
    int m_wheelDelta = 0;
    QWidget *m_fontSource = nullptr;
};
