/*
 * Builds a fixed-size window with a title line over one text box and runs it modally. A note is
 * converted for the box, edited until the window closes and converted back, so there is no
 * cancelled result. A guard on the box hands over the characters a note cannot hold, and the
 * reader is told of them.
 */
#include "xref/FrmNote.h"

#include "ui/Described.h"
#include "ui/DesignFont.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"
#include "ui/TypingGuard.h"
#include "xref/Notes.h"
#include "xref/StorableText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Sizes in twips, 1440 to the inch: the title's 225 and the note's 5175 make a window 5400 high,
// or 3.75 inches.
constexpr double kWidth = 3375;
constexpr double kTitleHeight = 225;
constexpr double kNoteHeight = 5175;

} // namespace

frmNote::frmNote(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_lblTitle(new QLabel(this))
    , m_txtNote(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmNote"));
    setWindowTitle(tr("Note"));
    setModal(true);
    setFont(DesignFont::font(8.25));

    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblTitle->setFont(DesignFont::font(9, true));
    Twips::place(m_lblTitle, 60, 0, 3255, kTitleHeight);

    m_txtNote->setObjectName(QStringLiteral("txtNote"));
    m_txtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::place(m_txtNote, 0, kTitleHeight, kWidth, kNoteHeight);
    describe(m_txtNote, tr("Note"), tr("Your note on this chapter; closing the window keeps it"));
    TypingGuard::guard(
        m_txtNote, &StorableText::unstorableInNote, [this](const QStringList &refused) { reportRefused(refused); });

    setFixedSize(Twips::toPixelsX(this, kWidth), Twips::toPixelsY(this, kTitleHeight + kNoteHeight));
}

QString frmNote::edit(const QString &bookName, const QString &note)
{
    m_txtNote->setPlainText(Notes::forEditor(note));
    m_lblTitle->setText(tr("Annotating %1").arg(bookName));
    m_txtNote->setFocus();
    // The dialog's result is ignored on purpose: however the window was closed, the text in the
    // box is what counts.
    exec();
    return Notes::fromEditor(m_txtNote->toPlainText());
}

void frmNote::reportRefused(const QStringList &refused)
{
    // Two refused characters a and b are shown as "a", "b" and take the plural sentence.
    QStringList quoted;
    for (const QString &character : refused)
        quoted << QStringLiteral("\"%1\"").arg(character);
    const QString text = refused.size() == 1 ? tr("A note cannot hold %1, so it was left out.")
                                             : tr("A note cannot hold %1, so they were left out.");
    Dialogs::message(this, tr("Note"), text.arg(quoted.join(QStringLiteral(", "))), Dialogs::Icon::Information);
}

void frmNote::keyPressEvent(QKeyEvent *event)
{
    // Escape is the keyboard's close box: the note is kept, not cancelled.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning here keeps the key from QDialog, which would reject the dialog. Escape with a
        // modifier still goes there.
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
