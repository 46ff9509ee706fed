/*
 * Makes a text label behave as a link: the constructor sets the look and the focus, and a left
 * click or a key press ends in open(). That hands the target to the replaceable opener, or to the
 * desktop when none is set, and shows a warning when the result is false.
 */
#include "ui/HyperlinkLabel.h"

#include "ui/Dialogs.h"
#include "ui/PlainText.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// One opener serves all labels. It is created empty on first use, so setOpener() may run before
// any label exists.
HyperlinkLabel::Opener &opener()
{
    static HyperlinkLabel::Opener current;
    return current;
}

} // namespace

HyperlinkLabel::HyperlinkLabel(const QString &caption, const QUrl &target, QWidget *parent)
    : QLabel(caption, parent)
    , m_target(target)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(plainToolTip(target.toDisplayString()));
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette linkColour = palette();
    linkColour.setColor(QPalette::WindowText, linkColour.color(QPalette::Link));
    setPalette(linkColour);
}

bool HyperlinkLabel::open()
{
    const bool opened = opener() ? opener()(m_target) : QDesktopServices::openUrl(m_target);
    if (!opened)
        Dialogs::message(window(), Dialogs::kTitle,
            tr("%1 could not be opened: no program on this computer opened it. You can open it yourself.")
                .arg(m_target.toDisplayString()),
            Dialogs::Icon::Warning);
    return opened;
}

void HyperlinkLabel::setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release after the pointer was dragged off the label opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        open();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void HyperlinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        open();
        return;
    }
    QLabel::keyPressEvent(event);
}
