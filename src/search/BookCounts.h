#pragma once

#include <QStringList>

#include <array>

// Hits per book of a results list, index 1 to 73 (0 unused); an entry that
// names no book counts nowhere.
struct BookCounts
{
    std::array<int, 74> perBook {};
    int total = 0;
};

// One pass over the entries ("Abbrev c:v"), in any order.
BookCounts countByBook(const QStringList &entries);
