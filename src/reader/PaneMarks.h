#pragma once

#include "search/SearchHighlight.h"

#include <QObject>
#include <QSet>
#include <QTextFormat>

class PaneVerses;
class QColor;

// The marks on one pane's text, as extra selections coloured from the
// pane's palette (so a dark theme gets dark marks): a light background on
// the lines of the verse the selectors show, a stronger one on the words a
// search found, a lighter one on the verse the pointer is over in the other
// pane; and, in the learner's mode, the words of the verses not shown drawn
// in no colour at all. The numbers of the verses are never marked as found words:
// they are no part of the verses' text.
class PaneMarks : public QObject
{
    Q_OBJECT

public:
    // How far each mark moves the page's colour towards the highlight colour;
    // the side-by-side view marks its verses and words the same way.
    static constexpr double kVerseTint = 0.16;
    static constexpr double kFoundTint = 0.45;
    static constexpr double kHoverTint = 0.07;
    static QColor blend(const QColor &base, const QColor &tint, double amount);

    // Each selection's format tells its kind under this property.
    static constexpr int kKindProperty = QTextFormat::UserProperty + 1;
    enum Kind
    {
        VerseMark = 1,
        FoundWord = 2,
        HoverMark = 3,
        Veil = 4
    };

    explicit PaneMarks(PaneVerses &verses);

    // A new display: marks the verse (0 for none) and drops the found words.
    void markVerse(int verse);
    void markFound(const QList<TextSpan> &spans);
    // The verse the pointer is over in the other pane; 0 for none.
    void markHover(int verse);
    // Hides the words of every verse but those shown; the numbers stay.
    void veil(const QSet<int> &shown);
    void unveil();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    PaneVerses &m_verses;
    int m_verse = 0;
    QList<TextSpan> m_found;
    int m_hover = 0;
    bool m_veiled = false;
    QSet<int> m_shown;
};
