/*
 * Shows the hits per book as text rows with bars and asks, by narrowRequested, for the results to
 * be narrowed to one book. m_books holds the book of each row, since books without hits get none.
 * A click changes nothing here by itself: the owner answers the request through setNarrowedTo(),
 * which updates the highlight and the button.
 */
#include "search/ByBookView.h"

#include "store/Catalogue.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ByBookView::ByBookView(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmByBook"));
    setWindowTitle(tr("By book"));
    m_lstBooks = new QListWidget(this);
    m_lstBooks->setObjectName(QStringLiteral("lstBooks"));
    // The bars line up in a fixed-width font.
    m_lstBooks->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lstBooks->setAccessibleName(tr("Hits per book"));
    m_cmdAllBooks = new QPushButton(tr("&All books"), this);
    m_cmdAllBooks->setObjectName(QStringLiteral("cmdAllBooks"));
    m_cmdAllBooks->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lstBooks);
    layout->addWidget(m_cmdAllBooks);
    resize(320, 420);
    connect(m_lstBooks, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { rowClicked(m_lstBooks->row(item)); });
    connect(m_cmdAllBooks, &QPushButton::clicked, this, [this] { Q_EMIT narrowRequested(0); });
}

QString ByBookView::rowText(int book, int count, int most)
{
    // Rounded to the nearest block, at least one: 5 hits of at most 10 give (120 + 5) / 10 = 12
    // blocks, 1 of at most 100 gives 0, raised to 1. The largest count fills all 24.
    const int length = most > 0 ? std::max(1, (count * kBarLength + most / 2) / most) : 0;
    return QStringLiteral("%1 %2  %3").arg(bookAbbrev(book), -5).arg(count, 6).arg(QString(length, QChar(0x2588)));
}

void ByBookView::setCounts(const BookCounts &counts)
{
    m_lstBooks->clear();
    m_books.clear();
    const int most = *std::max_element(counts.perBook.begin(), counts.perBook.end());
    for (int book = 1; book <= kBookCount; ++book) {
        const int n = counts.perBook[size_t(book)];
        if (n == 0)
            continue;
        m_books << book;
        // Made with the list as parent, the item is appended at once, so its row matches the index
        // just added to m_books.
        auto *item = new QListWidgetItem(rowText(book, n, most), m_lstBooks);
        item->setToolTip(tr("%1: %n hit(s)", nullptr, n).arg(bookName(book)));
    }
    setWindowTitle(tr("By book: %n hit(s)", nullptr, counts.total));
    setNarrowedTo(0);
}

void ByBookView::setNarrowedTo(int book)
{
    m_narrowedTo = book;
    m_cmdAllBooks->setEnabled(book != 0);
    // Zero and books without hits are not in m_books; the row is then -1 and the highlight is
    // cleared.
    const int row = int(m_books.indexOf(book));
    m_lstBooks->setCurrentRow(row, row < 0 ? QItemSelectionModel::Clear : QItemSelectionModel::ClearAndSelect);
}

void ByBookView::rowClicked(int row)
{
    const int book = bookAt(row);
    // Clicking the book already narrowed to asks for 0, all books again.
    Q_EMIT narrowRequested(book == m_narrowedTo ? 0 : book);
}
