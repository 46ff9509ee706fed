#include "reader/ChapterHeading.h"

#include "store/Catalogue.h"
#include "store/PsalmNumbering.h"
#include "ui/DesignFont.h"
#include "ui/PlainText.h"
#include "ui/SmartNetButton.h"
#include "ui/Twips.h"
#include "xref/FrmNote.h"
#include "xref/NoteIcons.h"

#include <QLabel>

ChapterHeading::ChapterHeading(QWidget *client, QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_title(new QLabel(client))
{
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(DesignFont::font(9.75, true));

    for (int i = 0; i < 2; ++i) {
        m_noteIcons[i] = NoteIcons::create(i, client);
        connect(m_noteIcons[i], &SmartNetButton::Click, this, &ChapterHeading::noteClicked);
    }
    // The icons' tool tips are the note itself, or none while there is none.
    // Tab reaches them and Space opens the note; a click leaves the focus where it was.
    m_noteIcons[0]->setAccessibleName(tr("Write a note on this chapter"));
    m_noteIcons[1]->setAccessibleName(tr("This chapter's note"));
    for (SmartNetButton *icon : m_noteIcons)
        icon->setFocusPolicy(Qt::TabFocus);
}

void ChapterHeading::showTitle(int book, const QString &name, int chapter)
{
    // The title is the Latin text's own heading, so it is not translated.
    // A psalm the Hebrew numbers otherwise shows both: "Psalmus 22 (23)".
    // Its tool tip says it in English: "Psalm 22 (Hebrew 23)".
    if (book == kBookPsalms) {
        m_title->setText(QStringLiteral("Psalmus %1").arg(PsalmNumbering::bothNumbers(chapter)));
        const QString hebrew = PsalmNumbering::hebrewNumbers(chapter);
        m_title->setToolTip(
            hebrew.isEmpty() ? tr("Psalm %1").arg(chapter) : tr("Psalm %1 (Hebrew %2)").arg(chapter).arg(hebrew));
    } else {
        m_title->setText(QStringLiteral("%1 %2").arg(name).arg(chapter));
        m_title->setToolTip(QString());
    }
}

void ChapterHeading::showNote(const QString &note)
{
    const bool annotated = !note.isEmpty();
    m_noteIcons[annotated ? 0 : 1]->hide();
    m_noteIcons[annotated ? 1 : 0]->show();
    if (annotated)
        m_noteIcons[1]->setToolTip(plainToolTip(note));
}

QString ChapterHeading::editNote(const QString &bookName, const QString &note)
{
    if (!m_noteWindow)
        m_noteWindow = new frmNote(m_window);
    return m_noteWindow->edit(bookName, note);
}

void ChapterHeading::closeNoteWindow()
{
    if (m_noteWindow)
        m_noteWindow->close();
}

void ChapterHeading::place(const MainLayout::Rect &title, const MainLayout::Rect &noteIcon)
{
    Twips::place(m_title, title.left, title.top, title.width, title.height);
    for (SmartNetButton *icon : m_noteIcons)
        Twips::place(icon, noteIcon.left, noteIcon.top, noteIcon.width, noteIcon.height);
}
