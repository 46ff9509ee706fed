#pragma once

#include "search/SearchHighlight.h"

#include <QObject>
#include <QTextFormat>

class PaneVerses;

// The marks on one pane's text, as extra selections coloured from the
// pane's palette (so a dark theme gets dark marks): a light background on
// the lines of the verse the selectors show, a stronger one on the words a
// search found. The numbers of the verses are never marked as found words:
// they are no part of the verses' text.
class PaneMarks : public QObject
{
    Q_OBJECT

public:
    // Each selection's format tells its kind under this property.
    static constexpr int kKindProperty = QTextFormat::UserProperty + 1;
    enum Kind
    {
        VerseMark = 1,
        FoundWord = 2
    };

    explicit PaneMarks(PaneVerses &verses);

    // A new display: marks the verse (0 for none) and drops the found words.
    void markVerse(int verse);
    void markFound(const QList<TextSpan> &spans);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    PaneVerses &m_verses;
    int m_verse = 0;
    QList<TextSpan> m_found;
};
