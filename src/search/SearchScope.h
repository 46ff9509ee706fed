#pragma once

#include <QString>
#include <QStringList>

#include <bitset>
#include <utility>

// The books a search looks in: the whole Bible unless narrowed. Written as
// text, a scope is a comma list of parts, each "OT" (books 1-46), "NT"
// (47-73), a book abbreviation ("Ps") or a range of two ("Mt-Jo"); the
// whole Bible is "" (or "all").
class SearchScope
{
public:
    SearchScope(); // the whole Bible

    // The scope of a text; on a refusal *error (when given) names the part
    // that is wrong and the result is empty.
    static SearchScope parse(const QString &text, QString *error = nullptr);
    static SearchScope ofBooks(int first, int last);

    bool contains(int book) const { return book >= 1 && book < int(m_books.size()) && m_books.test(size_t(book)); }
    bool isWholeBible() const;
    bool isEmpty() const { return m_books.none(); }
    int bookCount() const { return int(m_books.count()); }

    // The runs of consecutive books, ascending.
    QList<std::pair<int, int>> runs() const;

    // The text parse() reads back: runs as "Abbrev" or "First-Last", "OT" and
    // "NT" where whole; "" for the whole Bible.
    QString text() const;

    // The engine's limit to the first to the last book's documents (by
    // their path), nothing for the whole Bible. Books between runs of a
    // scope with gaps are in the limit; the answer is filtered for those.
    QStringList engineLimitArguments() const;
    bool needsFiltering() const { return runs().size() > 1; }

    bool operator==(const SearchScope &other) const { return m_books == other.m_books; }
    bool operator!=(const SearchScope &other) const { return m_books != other.m_books; }

private:
    std::bitset<74> m_books; // bit 0 unused
};
