#pragma once

#include <cstddef>

// The short forms modern and Catholic editions print for the books ("Jn",
// "1 Kgs", "Ecclus"), each naming one book of the catalogue. Where a modern
// form names a book the Douay-Rheims numbers or names otherwise ("1 Kgs" is
// its 3 Kings), douayDiffers is set, so the reader can be told.
struct BookShortForm
{
    int book;
    const char *form;
    bool douayDiffers;
};

const BookShortForm *bookShortForms(std::size_t *count);
