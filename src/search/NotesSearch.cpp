/*
 * Turns notes, cross-reference comments and bookmarks into one flat list of entries and filters
 * that list with a word query. readOwnWords takes the books in number order and then the bookmark
 * tree; the append functions build the same entries for callers that hold some of the data in
 * memory. Each entry passes through addEntry, which fixes the word list that searchOwnWords
 * matches later, so a search reads no files.
 */
#include "search/NotesSearch.h"

#include "bookmarks/BookmarkData.h"
#include "bookmarks/BookmarkFormat.h"
#include "search/WordQuery.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QFile>

namespace {

constexpr char16_t kFieldSeparator = u'\u00fe'; // þ

// A file that cannot be opened gives the same empty bytes as an empty one, so a book without notes
// needs no special case.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString chapterRef(int book, int chapter)
{
    return bookAbbrev(book) + QLatin1Char(' ') + QString::number(chapter);
}

// The words come from text and detail together, so a cross reference is also found by its target
// and a bookmark by its passages. Both must be set before the call: later changes to them do not
// reach words.
void addEntry(QList<OwnWordsEntry> &entries, OwnWordsEntry entry)
{
    entry.words = WordQuery::wordsOf(entry.text + QLatin1Char(' ') + entry.detail);
    entries.append(std::move(entry));
}

// Depth first, each bookmark before its children. The node passed in gets no entry itself.
void collectBookmarks(const BookmarkNode &node, QList<OwnWordsEntry> &entries)
{
    for (int row = 0; row < node.childCount(); ++row) {
        const BookmarkNode &child = *node.child(row);
        OwnWordsEntry entry;
        entry.kind = OwnWordsEntry::Kind::Bookmark;
        entry.ref = bookmarkPath(child);
        entry.detail = bookmarkPassages(child.data);
        entry.text = child.text;
        const QString comment = bookmarkComment(child.data);
        if (!comment.isEmpty())
            entry.text += QLatin1Char('\n') + comment;
        addEntry(entries, std::move(entry));
        collectBookmarks(child, entries);
    }
}

} // namespace

QString ownWordsKindName(OwnWordsEntry::Kind kind)
{
    switch (kind) {
    case OwnWordsEntry::Kind::Note:
        return QStringLiteral("note");
    case OwnWordsEntry::Kind::CrossReference:
        return QStringLiteral("cross reference");
    case OwnWordsEntry::Kind::Bookmark:
        break;
    }
    return QStringLiteral("bookmark");
}

QList<std::pair<int, QString>> readChapterPairs(const QByteArray &bytes)
{
    QList<std::pair<int, QString>> pairs;
    QStringList lines = decodeWindows1252(bytes).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // A last line without a partner is left out: "3\nabc\n" splits into "3", "abc" and "", which
    // gives the one pair (3, "abc").
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const int chapter = leadingNumber(lines[i]);
        if (chapter < 1)
            break;
        pairs.append({chapter, lines[i + 1]});
    }
    return pairs;
}

void appendChapterOwnWords(
    int book, int chapter, const QString &note, const QString &xref, QList<OwnWordsEntry> &entries)
{
    if (!note.isEmpty()) {
        OwnWordsEntry entry;
        entry.book = book;
        entry.chapter = chapter;
        entry.ref = chapterRef(book, chapter);
        entry.text = note;
        addEntry(entries, std::move(entry));
    }
    // Reference, separator, comment, separator, for each cross reference.
    const QStringList fields = xref.split(QChar(kFieldSeparator));
    // "Jo 1*þlightþ" splits into "Jo 1*", "light" and "", so one entry is made and the empty rest
    // is ignored. An empty xref gives a single field and no entry.
    for (qsizetype f = 0; f + 1 < fields.size(); f += 2) {
        if (fields[f + 1].isEmpty())
            continue;
        OwnWordsEntry entry;
        entry.kind = OwnWordsEntry::Kind::CrossReference;
        entry.book = book;
        entry.chapter = chapter;
        entry.ref = chapterRef(book, chapter);
        entry.detail = fields[f].endsWith(QLatin1Char('*')) ? fields[f].chopped(1) : fields[f];
        entry.text = fields[f + 1];
        addEntry(entries, std::move(entry));
    }
}

void appendBookFileOwnWords(const QString &dataDir, int book, QList<OwnWordsEntry> &entries)
{
    const QDir dir(dataDir);
    const QString abbrev = bookAbbrev(book);
    // A value has only one line in the file, so separators in a stored note become line breaks
    // here; appendChapterOwnWords expects them already converted.
    for (const auto &[chapter, value] : readChapterPairs(fileBytes(dir.filePath(abbrev + QStringLiteral(".not")))))
        appendChapterOwnWords(
            book, chapter, QString(value).replace(QChar(kFieldSeparator), QLatin1Char('\n')), QString(), entries);
    for (const auto &[chapter, value] : readChapterPairs(fileBytes(dir.filePath(abbrev + QStringLiteral(".ref")))))
        appendChapterOwnWords(book, chapter, QString(), value, entries);
}

void appendBookmarkOwnWords(const BookmarkNode &root, QList<OwnWordsEntry> &entries)
{
    collectBookmarks(root, entries);
}

QList<OwnWordsEntry> readOwnWords(const QString &dataDir)
{
    QList<OwnWordsEntry> entries;
    for (int book = 1; book <= kBookCount; ++book)
        appendBookFileOwnWords(dataDir, book, entries);
    const BookmarkTree tree = ReadBookmarks(fileBytes(QDir(dataDir).filePath(QStringLiteral("bookmarks"))));
    if (tree.root)
        collectBookmarks(*tree.root, entries);
    return entries;
}

// The result points into entries, so that list must outlive it and stay unchanged while the
// pointers are in use.
QList<const OwnWordsEntry *> searchOwnWords(const QList<OwnWordsEntry> &entries, const WordQuery &query)
{
    QList<const OwnWordsEntry *> found;
    for (const OwnWordsEntry &entry : entries) {
        if (query.matchesWords(entry.words))
            found.append(&entry);
    }
    return found;
}
