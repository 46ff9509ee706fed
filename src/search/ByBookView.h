#pragma once

#include "search/BookCounts.h"

#include <QWidget>

class QListWidget;
class QPushButton;

// "By book": each book with hits of the last search, its number of hits and
// a bar in proportion, in the books' order. A click on a book asks for the
// results list to show that book alone; a second click on it, or "All
// books", for all of them again.
class ByBookView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBarLength = 24;

    explicit ByBookView(QWidget *parent = nullptr);

    void setCounts(const BookCounts &counts);
    // The book the results list is narrowed to; 0 for all books.
    void setNarrowedTo(int book);
    int narrowedTo() const { return m_narrowedTo; }

    QListWidget *lstBooks() const { return m_lstBooks; }
    QPushButton *cmdAllBooks() const { return m_cmdAllBooks; }
    // The book of a row of lstBooks.
    int bookAt(int row) const { return row >= 0 && row < m_books.size() ? m_books[row] : 0; }

    // A row's text: abbreviation, count and bar ("1Cor  5  █████").
    static QString rowText(int book, int count, int most);

Q_SIGNALS:
    void narrowRequested(int book); // 0: all books

private:
    void rowClicked(int row);

    QListWidget *m_lstBooks = nullptr;
    QPushButton *m_cmdAllBooks = nullptr;
    QList<int> m_books;
    int m_narrowedTo = 0;
};
