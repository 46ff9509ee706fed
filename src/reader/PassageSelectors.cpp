/*
 * Builds the selectors and buttons and turns combo box changes into the bookChosen, chapterChosen
 * and verseChosen signals. The owner answers by calling listChapters() or listVerses(), which
 * refill silently, so a refill sets off no further choice. Combo indexes count from 0 and the
 * numbers given out from 1, so index -1, nothing selected, becomes 0.
 */
#include "reader/PassageSelectors.h"

#include "store/Catalogue.h"
#include "ui/Described.h"
#include "ui/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Without the blocker, the first item added to the empty combo would select itself and count as a
// choice. A count of 0 leaves the list empty.
void refill(QComboBox *combo, int count)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    QStringList numbers;
    numbers.reserve(count);
    for (int n = 1; n <= count; ++n)
        numbers << QString::number(n);
    combo->addItems(numbers);
    combo->setCurrentIndex(-1);
}

void place(QWidget *widget, const MainLayout::Rect &r)
{
    Twips::place(widget, r.left, r.top, r.width, r.height);
}

} // namespace

PassageSelectors::PassageSelectors(QWidget *client, QWidget *window)
    : QObject(window)
{
    m_back = newButton(tr("<<   &Back"), "cmdBack", client);
    m_forward = newButton(tr("For&ward >>"), "cmdForward", client);
    m_go = newButton(tr("Go!"), "cmdGo", client);

    m_book = newSelector("cmbBook", client, &PassageSelectors::bookChosen);
    for (int i = 1; i <= kBookCount; ++i)
        m_book->addItem(bookName(i));
    // Adding the first book selected it. Nothing can be connected to bookChosen yet, so that
    // passing signal reaches nobody.
    m_book->setCurrentIndex(-1);
    m_chapter = newSelector("cmbChapter", client, &PassageSelectors::chapterChosen);
    m_verse = newSelector("cmbVerse", client, &PassageSelectors::verseChosen);

    // Must come before describeControls(), which finds these actions by name and uses them without
    // a null check.
    addKeys(window);
    describeControls(window);
}

QPushButton *PassageSelectors::newButton(const QString &text, const char *name, QWidget *client)
{
    auto *button = new QPushButton(text, client);
    button->setObjectName(QLatin1String(name));
    // As on the reader's desktop, Enter on a focused button presses that button.
    button->setAutoDefault(true);
    return button;
}

QComboBox *PassageSelectors::newSelector(const char *name, QWidget *client, void (PassageSelectors::*chosen)())
{
    auto *combo = new QComboBox(client);
    combo->setObjectName(QLatin1String(name));
    // Fires for changes made by code as well as by the reader; only a change to -1 is dropped.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, chosen](int index) {
        if (index >= 0)
            (this->*chosen)();
    });
    return combo;
}

void PassageSelectors::addKeys(QWidget *window)
{
    // Keys without a menu item of their own: the designed menus stay as they are.
    const auto addKey = [window](const char *name, const QKeySequence &keys, QPushButton *button) {
        auto *key = new QAction(window);
        key->setObjectName(QLatin1String(name));
        key->setShortcut(keys);
        // click() does nothing on a disabled button, so the keys obey enableSteps() too.
        connect(key, &QAction::triggered, button, [button] { button->click(); });
        window->addAction(key);
    };
    addKey("actBack", QKeySequence(Qt::ALT | Qt::Key_Left), m_back);
    addKey("actForward", QKeySequence(Qt::ALT | Qt::Key_Right), m_forward);
}

void PassageSelectors::describeControls(QWidget *window)
{
    const auto keysOf = [window](const char *name) {
        return window->findChild<QAction *>(QLatin1String(name))->shortcut().toString(QKeySequence::NativeText);
    };
    describe(m_book, tr("Book"), tr("The book to read; it opens at its first chapter"));
    describe(m_chapter, tr("Chapter"), tr("The chapter to read"));
    describe(m_verse, tr("Verse"), tr("The verse to go to; it is added to the history"));
    m_go->setToolTip(tr("Show the chosen verse and add it to the history"));
    m_back->setToolTip(tr("The previous chapter (%1)").arg(keysOf("actBack")));
    m_forward->setToolTip(tr("The next chapter (%1)").arg(keysOf("actForward")));
}

int PassageSelectors::selectedBook() const
{
    return m_book->currentIndex() + 1;
}

int PassageSelectors::selectedChapter() const
{
    return m_chapter->currentIndex() + 1;
}

int PassageSelectors::selectedVerse() const
{
    return m_verse->currentIndex() + 1;
}

void PassageSelectors::listChapters(int count)
{
    refill(m_chapter, count);
}

void PassageSelectors::listVerses(int count)
{
    refill(m_verse, count);
}

// On chapter 1 the index is 0, so a step of -1 aims at -1 and is refused with the selection
// unchanged.
bool PassageSelectors::stepChapter(int by)
{
    const int to = m_chapter->currentIndex() + by;
    if (m_chapter->currentIndex() < 0 || to < 0 || to >= m_chapter->count())
        return false;
    // Signals are not blocked here, so a step announces chapterChosen just as a choice by hand
    // does.
    m_chapter->setCurrentIndex(to);
    return true;
}

void PassageSelectors::enableSteps(int chapter, int count)
{
    // In a book of one chapter both buttons go off.
    m_back->setEnabled(chapter != 1);
    m_forward->setEnabled(chapter != count);
}

// The leading :: picks the helper above; a plain place() would find this method instead.
void PassageSelectors::place(const MainLayout::Rects &r)
{
    ::place(m_back, r.cmdBack);
    ::place(m_forward, r.cmdForward);
    ::place(m_go, r.cmdGo);
    ::place(m_book, r.cmbBook);
    ::place(m_chapter, r.cmbChapter);
    ::place(m_verse, r.cmbVerse);
}
