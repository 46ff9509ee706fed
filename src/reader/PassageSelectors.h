#pragma once

#include "reader/MainLayout.h"

#include <QObject>

class QComboBox;
class QPushButton;
class QWidget;

// The book, chapter and verse selectors with Go!, Back and Forward, and
// the keys for Back and Forward. A selector refilled has nothing selected,
// so that the next choice always counts as a change.
class PassageSelectors : public QObject
{
    Q_OBJECT

public:
    // The keys go to the window.
    PassageSelectors(QWidget *client, QWidget *window);

    QComboBox *book() const { return m_book; }
    QComboBox *chapter() const { return m_chapter; }
    QComboBox *verse() const { return m_verse; }
    QPushButton *go() const { return m_go; }
    QPushButton *back() const { return m_back; }
    QPushButton *forward() const { return m_forward; }

    // 1-based; 0 while nothing is selected.
    int selectedBook() const;
    int selectedChapter() const;
    int selectedVerse() const;

    void listChapters(int count);
    void listVerses(int count);

    // Selects the chapter `by` chapters on; false when the book has none there.
    bool stepChapter(int by);
    // Back off on the first chapter, Forward off on the last of `count`.
    void enableSteps(int chapter, int count);

    void place(const MainLayout::Rects &r);

Q_SIGNALS:
    void bookChosen();
    void chapterChosen();
    void verseChosen();

private:
    QComboBox *newSelector(const char *name, QWidget *client, void (PassageSelectors::*chosen)());
    QPushButton *newButton(const QString &text, const char *name, QWidget *client);
    void addKeys(QWidget *window);
    void describeControls(QWidget *window);

    QComboBox *m_book;
    QComboBox *m_chapter;
    QComboBox *m_verse;
    QPushButton *m_back;
    QPushButton *m_forward;
    QPushButton *m_go;
};
