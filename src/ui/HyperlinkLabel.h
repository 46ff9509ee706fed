#pragma once

#include <QLabel>
#include <QUrl>

#include <functional>

// A caption shown as a link that opens its target when clicked (or on Enter
// or Space when it has the focus). The caption is plain text. Targets open
// through the desktop's handler; a target that cannot be opened is said so
// in a message box.
class HyperlinkLabel : public QLabel
{
    Q_OBJECT

public:
    HyperlinkLabel(const QString &caption, const QUrl &target, QWidget *parent = nullptr);

    const QUrl &target() const { return m_target; }

    // Opens the target; false (after telling the reader) when it could not be opened.
    bool open();

    // Replaces the desktop's handler, so tests open nothing; an empty
    // function restores it.
    using Opener = std::function<bool(const QUrl &)>;
    static void setOpener(Opener opener);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QUrl m_target;
};
