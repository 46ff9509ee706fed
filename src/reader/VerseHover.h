#pragma once

#include <QObject>
#include <QPoint>

class PaneVerses;

// Tells which verse of a pane the pointer is over and which one a click
// (without a drag) or Space chose.
class VerseHover : public QObject
{
    Q_OBJECT

public:
    explicit VerseHover(PaneVerses &verses);

Q_SIGNALS:
    // 0 when the pointer leaves the pane or stands over no verse.
    void hovered(int verse);
    void clicked(int verse);
    // Space in the pane; accepted means it was used.
    void spacePressed(bool &accepted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int verseAt(const QPoint &point);
    void setHovered(int verse);

    PaneVerses &m_verses;
    int m_hovered = 0;
    QPoint m_pressedAt;
};
