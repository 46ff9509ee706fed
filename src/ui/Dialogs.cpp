/*
 * Shows message boxes and file dialogs, or hands the request to a responder when one is set. Each
 * dialog function checks the shared g_responder before it creates any widget, and the responder's
 * answer is returned as it is.
 */
#include "ui/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace Dialogs {
namespace {

// Whoever sets a responder must reset this to null before destroying it, or the next dialog call
// uses a dangling pointer.
Responder *g_responder = nullptr;

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void message(QWidget *parent, const QString &title, const QString &text, Icon icon)
{
    if (g_responder) {
        g_responder->message(title, text, icon);
        return;
    }
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
    // Qt's default would detect markup in the text and render it as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool askYesNo(QWidget *parent, const QString &title, const QString &text, bool yesIsDefault, Icon icon)
{
    if (g_responder)
        return g_responder->askYesNo(title, text, yesIsDefault, icon);
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    // Closing the box without choosing Yes counts as No, whichever button is the default.
    return box.exec() == QMessageBox::Yes;
}

QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (g_responder)
        return g_responder->openFileName(caption, dir, filter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (g_responder)
        return g_responder->saveFileName(caption, dir, filter);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

void setResponder(Responder *responder)
{
    g_responder = responder;
}

} // namespace Dialogs
