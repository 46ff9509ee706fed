/*
 * Lets the user choose books from a list and gives the choice back as a SearchScope. The list's
 * selection is the whole state: pick() writes a scope into it, the set buttons go through pick()
 * as well, and books() reads it back. Row b - 1 stands for book b throughout, so the rows must
 * stay in catalogue order.
 */
#include "search/BooksDialog.h"

#include "store/Catalogue.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QList<BooksDialog::Set> BooksDialog::readyMadeSets()
{
    return {{tr("Gospels"), QStringLiteral("Mt-Jo")}, {tr("Pauline epistles"), QStringLiteral("Rom-Hbr")},
        {tr("Psalms and wisdom books"), QStringLiteral("Job-Sir")}, {tr("Prophets"), QStringLiteral("Is-Mal")}};
}

BooksDialog::BooksDialog(const SearchScope &books, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBooks"));
    setWindowTitle(tr("Search in books"));
    setModal(true);

    m_lstBooks = new QListWidget(this);
    m_lstBooks->setObjectName(QStringLiteral("lstBooks"));
    m_lstBooks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int b = 1; b <= kBookCount; ++b)
        m_lstBooks->addItem(bookAbbrev(b) + QStringLiteral(" \u2013 ") + bookName(b));
    m_lstBooks->setToolTip(tr("Click a book; Shift+click for a range, Ctrl+click for more books"));

    auto *sets = new QVBoxLayout;
    for (const Set &set : readyMadeSets()) {
        auto *button = new QPushButton(set.name, this);
        button->setObjectName(QStringLiteral("cmdSet") + QString(set.name).remove(QLatin1Char(' ')));
        // Push buttons in a dialog are auto-default; switched off here, so Enter does not pick a
        // set in place of OK.
        button->setAutoDefault(false);
        // The set is copied into the lambda, as the list it comes from is gone after the loop.
        connect(button, &QPushButton::clicked, this, [this, set] { pick(SearchScope::parse(set.books)); });
        sets->addWidget(button);
    }
    sets->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_cmdOK = buttons->button(QDialogButtonBox::Ok);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_lstBooks, &QListWidget::itemSelectionChanged, this,
        [this] { m_cmdOK->setEnabled(!m_lstBooks->selectedItems().isEmpty()); });

    auto *top = new QHBoxLayout;
    top->addWidget(m_lstBooks, 1);
    top->addLayout(sets);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    pick(books);
    // When the scope picks no book, the selection never changes and no signal comes, so the
    // button's first state is set by hand.
    m_cmdOK->setEnabled(!m_lstBooks->selectedItems().isEmpty());
}

SearchScope BooksDialog::books() const
{
    QStringList parts;
    for (int b = 1; b <= kBookCount; ++b) {
        if (m_lstBooks->item(b - 1)->isSelected())
            parts << bookAbbrev(b);
    }
    // With nothing selected, an explicit range from 0 to -1 stands for no book, and parse() is not
    // handed an empty text.
    return parts.isEmpty() ? SearchScope::ofBooks(0, -1) : SearchScope::parse(parts.join(QLatin1Char(',')));
}

void BooksDialog::pick(const SearchScope &books)
{
    // Each row is set either way, so the new scope replaces the old selection rather than adding
    // to it.
    for (int b = 1; b <= kBookCount; ++b)
        m_lstBooks->item(b - 1)->setSelected(books.contains(b));
    // The first picked book is brought into view, which matters for sets far down the list.
    for (int b = 1; b <= kBookCount; ++b) {
        if (books.contains(b)) {
            m_lstBooks->scrollToItem(m_lstBooks->item(b - 1));
            break;
        }
    }
}
