#pragma once

#include "search/SearchScope.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// The small dialog of the scope "Books...": the 73 books in a list, where a
// click picks one, Shift a range and Ctrl a set, and buttons for the
// ready-made sets. OK is enabled while at least one book is picked.
class BooksDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BooksDialog(const SearchScope &books, QWidget *parent = nullptr);

    SearchScope books() const;
    void pick(const SearchScope &books);

    // The ready-made sets, by their button captions without "&".
    struct Set
    {
        QString name;
        QString books; // as SearchScope::parse reads them
    };
    static QList<Set> readyMadeSets();

private:
    QListWidget *m_lstBooks = nullptr;
    QPushButton *m_cmdOK = nullptr;
};
