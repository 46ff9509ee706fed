/*
 * Lets the reader pick a book, a chapter and a verse, with a comment line in one of the two
 * layouts, and hands the choice back as text. The caller fills the fields, the book before the
 * chapter because choosing a book refills the chapters, and then calls showModal, which returns
 * once the dialog has closed. OK puts the verse text into its confirmed form and checks it against
 * the chapter's verse count; a refusal leaves the dialog open. Cancelling keeps the fields as they
 * are and changes the result marker, so the caller reads that first.
 */
#include "bookmarks/FrmLookup.h"

#include "bookmarks/PassageList.h"
#include "store/BookFiles.h"
#include "ui/Described.h"
#include "ui/DesignFont.h"
#include "ui/Dialogs.h"
#include "ui/ScreenPlacement.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The designed outer sizes include a dialog frame: borders and a title bar.
constexpr double kOuterWidth = 3765;
constexpr double kFrameWidth = 90;
constexpr double kFrameHeight = 420;

struct LayoutGeometry
{
    double outerHeight;
    double buttonsTop;
};

// A short label above a box, in the room the design leaves there.
void labelAbove(QWidget *box, const char *name, const QString &text, double left, double width)
{
    auto *label = new QLabel(text, box->parentWidget());
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(box);
    // The label ends at 15 + 225 = 240, where the boxes of the top row begin.
    Twips::place(label, left, 15, width, 225);
}

LayoutGeometry geometryOf(frmLookup::Layout layout)
{
    // Without the comment the buttons move up to 720, into the room of the hidden label and box.
    // With it they start at 1560, below the comment box, which ends at 1080 + 285 = 1365.
    return layout == frmLookup::Layout::ReferenceOnly ? LayoutGeometry {1675, 720} : LayoutGeometry {2485, 1560};
}

} // namespace

frmLookup::frmLookup(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmLookup"));
    setWindowTitle(tr("Create reference"));
    setModal(true);
    setFont(DesignFont::font(8.25));
    createControls();
    // Has to follow createControls, since it shows, hides and places the controls made there.
    setDialogLayout(Layout::ReferenceOnly);
}

void frmLookup::createControls()
{
    m_cmbBook = new QComboBox(this);
    m_cmbBook->setObjectName(QStringLiteral("cmbBook"));
    Twips::place(m_cmbBook, 120, 240, 855, 315);
    // Qt sends activated for the reader's own choice but not for setCurrentIndex, which is why
    // setBook calls the slot itself.
    connect(m_cmbBook, &QComboBox::activated, this, &frmLookup::cmbBook_Click);

    m_cmbChapter = new QComboBox(this);
    m_cmbChapter->setObjectName(QStringLiteral("cmbChapter"));
    Twips::place(m_cmbChapter, 1080, 240, 735, 315);

    m_txtVerse = new QLineEdit(this);
    m_txtVerse->setObjectName(QStringLiteral("txtVerse"));
    Twips::place(m_txtVerse, 1920, 240, 1575, 315);
    labelAbove(m_cmbBook, "lblBook", tr("Book"), 120, 855);
    labelAbove(m_cmbChapter, "lblChapter", tr("Chapter"), 1080, 735);
    labelAbove(m_txtVerse, "lblVerse", tr("Verse"), 1920, 1575);

    m_lblBlah = new QLabel(tr("Comment"), this);
    m_lblBlah->setObjectName(QStringLiteral("lblBlah"));
    m_lblBlah->setAlignment(Qt::AlignCenter);
    m_lblBlah->setTextFormat(Qt::PlainText);
    Twips::place(m_lblBlah, 120, 840, 3375, 255);

    m_txtCommSL = new QLineEdit(this);
    m_txtCommSL->setObjectName(QStringLiteral("txtCommSL"));
    Twips::place(m_txtCommSL, 120, 1080, 3495, 285);

    m_cmdOK = new QPushButton(tr("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmLookup::cmdOK_Click);

    m_cmdCancel = new QPushButton(tr("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmLookup::reject);

    // The rules are the caller's of the moment, so the guards ask for them
    // at each edit. A refusal is told after the edit, perhaps after the
    // dialog has closed, by the caller whose rule refused it.
    const auto check = [this](const QString &text) {
        // With no rule set the list is empty, and an empty list lets the edit through.
        const QStringList refused = m_typingCheck ? m_typingCheck(text) : QStringList();
        if (!refused.isEmpty())
            m_refusalReport = m_typingReport;
        // The caller's report function is copied at the moment of refusal, because showModal
        // clears the rules on closing and a late report would otherwise find none.
        return refused;
    };
    const auto report = [this](const QStringList &refused) {
        if (m_refusalReport)
            m_refusalReport(refused);
    };
    TypingGuard::guard(m_txtVerse, check, report);
    TypingGuard::guard(m_txtCommSL, check, report);

    describe(m_cmbBook, tr("Book"), tr("The book of the reference"));
    describe(m_cmbChapter, tr("Chapter"), tr("The chapter of the reference"));
    describe(m_txtVerse, tr("Verse"), tr("The verse, or verses such as 5-7"));
    describe(m_txtCommSL, tr("Comment"), tr("A comment on the reference"));
}

void frmLookup::setTypingRules(TypingGuard::Check check, TypingGuard::Report report)
{
    m_typingCheck = std::move(check);
    m_typingReport = std::move(report);
}

// Leaves the chapter list as it was; setBook has to follow to fill it from the new count function.
void frmLookup::setBooks(const QStringList &abbreviations, std::function<int(int)> chapterCount)
{
    m_chapterCount = std::move(chapterCount);
    const QSignalBlocker blocker(m_cmbBook);
    m_cmbBook->clear();
    m_cmbBook->addItems(abbreviations);
}

void frmLookup::setVerseCount(std::function<int(int, int)> verseCount)
{
    m_verseCount = std::move(verseCount);
}

void frmLookup::setDialogLayout(Layout layout)
{
    m_layout = layout;
    const bool withComment = layout == Layout::WithComment;
    m_lblBlah->setVisible(withComment);
    m_txtCommSL->setVisible(withComment);
    const LayoutGeometry g = geometryOf(layout);
    Twips::place(m_cmdOK, 1800, g.buttonsTop, 855, 375);
    Twips::place(m_cmdCancel, 2760, g.buttonsTop, 855, 375);
    // The fixed size is that of the area inside the frame: 3765 - 90 = 3675 wide, and 1675 - 420 =
    // 1255 high without the comment or 2485 - 420 = 2065 with it.
    setFixedSize(
        Twips::toPixelsX(this, kOuterWidth - kFrameWidth), Twips::toPixelsY(this, g.outerHeight - kFrameHeight));
}

void frmLookup::setBook(int position)
{
    {
        const QSignalBlocker blocker(m_cmbBook);
        m_cmbBook->setCurrentIndex(position);
    }
    cmbBook_Click();
}

// Rebuilds the chapter list for the current book and goes back to its first chapter, so a chapter
// set earlier is lost.
void frmLookup::cmbBook_Click()
{
    m_cmbChapter->clear();
    // List positions count from 0 and books from 1, so position 0 asks for book 1. With no book
    // selected or no count function the chapter list stays empty.
    const int chapters
        = m_chapterCount && m_cmbBook->currentIndex() >= 0 ? m_chapterCount(m_cmbBook->currentIndex() + 1) : 0;
    QStringList numbers;
    for (int n = 1; n <= chapters; ++n)
        numbers << QString::number(n);
    m_cmbChapter->addItems(numbers);
    m_cmbChapter->setCurrentIndex(numbers.isEmpty() ? -1 : 0);
}

void frmLookup::setChapter(int position)
{
    // Position 0 is chapter 1. Call it after setBook, which resets the choice.
    m_cmbChapter->setCurrentIndex(position);
}

void frmLookup::setVerse(const QString &text)
{
    m_txtVerse->setText(text);
}

void frmLookup::setComment(const QString &text)
{
    m_txtCommSL->setText(text);
}

void frmLookup::showModal(QWidget *owner)
{
    // Stands over its owner, but centred on the screen rather than on it.
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (owner)
        ScreenPlacement::standOver(this, owner);
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Blocks until accept or reject, so the rules stay in force for the whole showing and are
    // dropped straight after it.
    exec();
    setTypingRules({}, {});
}

void frmLookup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is reused, so the focus is put back here at each showing; otherwise it could stay
    // on the button pressed last.
    m_txtVerse->setFocus();
}

QString frmLookup::bookAbbrev() const
{
    return m_cmbBook->currentText();
}

int frmLookup::chapterPosition() const
{
    return m_cmbChapter->currentIndex();
}

QString frmLookup::verse() const
{
    return m_txtVerse->text();
}

QString frmLookup::comment() const
{
    return m_txtCommSL->text();
}

QString frmLookup::referenceText() const
{
    return lookupReferenceText(bookAbbrev(), chapterPosition(), verse());
}

void frmLookup::cmdOK_Click()
{
    // Written back to the box before the check, so that the check, verse() and referenceText() all
    // work on the same text.
    m_txtVerse->setText(confirmedVerseText(m_txtVerse->text()));
    if (!verseWithinChapter())
        return;
    // The marker is left alone here: the "OK" the caller set beforehand is what tells it the
    // dialog was confirmed.
    accept();
}

bool frmLookup::verseWithinChapter()
{
    const int book = m_cmbBook->currentIndex() + 1;
    const int chapter = m_cmbChapter->currentIndex() + 1;
    // With nothing selected the index -1 becomes 0, and the count function is not called. A count
    // below 1 means there is no limit to check against, and the verse passes.
    const int count = m_verseCount && book >= 1 && chapter >= 1 ? m_verseCount(book, chapter) : 0;
    if (count < 1)
        return true;
    // The first verse and, for a range such as 5-7, the last.
    const QString text = m_txtVerse->text();
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    // The larger end decides: "5-7" gives 7, which passes in a chapter of 7 verses and is refused
    // in one of 6. Taking the larger also covers a range typed backwards, such as "7-5".
    const int last = std::max(leadingNumber(text), dash < 0 ? 0 : leadingNumber(QStringView(text).mid(dash + 1)));
    if (last <= count)
        return true;
    Dialogs::message(this, Dialogs::kTitle, tr("%1 %2 only has %3 verses.").arg(bookAbbrev()).arg(chapter).arg(count),
        Dialogs::Icon::Warning);
    m_txtVerse->setFocus();
    // Selecting the refused text lets the next key typed replace it.
    m_txtVerse->selectAll();
    return false;
}

void frmLookup::reject()
{
    // Set before the base class closes the dialog, so the marker is right by the time exec returns
    // to the caller.
    m_marker = QStringLiteral("Cancel");
    QDialog::reject();
}
