/*
 * Joins a bookmark's passages and comment into one string, takes them apart again, and lists the
 * characters a field cannot hold. The first separator is the boundary, so passages must not
 * contain one, while a comment may.
 */
#include "bookmarks/BookmarkData.h"

#include "bookmarks/BookmarkFormat.h"
#include "store/BookFiles.h"

namespace {

bool refusedIn(BookmarkField field, QChar c)
{
    if (c == kLineBreak)
        return true;
    switch (field) {
    case BookmarkField::Name:
        return c == kTextEnd;
    case BookmarkField::Passages:
        return c == kSeparator;
    case BookmarkField::Comment:
        return false;
    }
    return false;
}

} // namespace

QString bookmarkPassages(const QString &data)
{
    const qsizetype at = data.indexOf(kSeparator);
    // Data without a separator is all passages, and bookmarkComment then returns an empty string.
    return at < 0 ? data : data.left(at);
}

QString bookmarkComment(const QString &data)
{
    const qsizetype at = data.indexOf(kSeparator);
    return at < 0 ? QString() : data.mid(at + 1);
}

bool hasBookmarkSeparator(const QString &data)
{
    return data.contains(kSeparator);
}

QString bookmarkData(const QString &passages, const QString &comment)
{
    return passages + kSeparator + comment;
}

QStringList unstorableCharacters(const QString &text, BookmarkField field)
{
    QStringList refused;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is a surrogate pair: one
        // character, and never one the file can hold.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair || refusedIn(field, text[i]) || !fitsWindows1252(text[i])) {
            const QString character = text.mid(i, pair ? 2 : 1);
            // Each refused character is listed once, in the order of first appearance.
            if (!refused.contains(character))
                refused << character;
        }
        // Steps over the low half of the pair, which would otherwise be listed as a character of
        // its own.
        if (pair)
            ++i;
    }
    return refused;
}
