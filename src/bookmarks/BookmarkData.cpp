#include "bookmarks/BookmarkData.h"

#include "bookmarks/BookmarkFormat.h"
#include "store/BookFiles.h"

namespace {

// The characters the file's 256 byte values stand for.
bool fitsWindows1252(const QString &character)
{
    static const QString all = [] {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            bytes[b] = static_cast<char>(b);
        return decodeWindows1252(bytes);
    }();
    return character.size() == 1 && all.contains(character.front());
}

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
        // A character outside the basic plane is a surrogate pair: one character.
        const qsizetype length
            = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        if ((refusedIn(field, character.front()) || !fitsWindows1252(character)) && !refused.contains(character))
            refused << character;
    }
    return refused;
}
