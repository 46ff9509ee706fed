#pragma once

#include <QList>
#include <QString>

class BookmarkNode;
class WordQuery;

// The reader's own words in a data directory: the chapter notes (BOOK.not),
// the comments of the cross references (BOOK.ref) and the bookmarks (name,
// passages and comment), each one entry that a word query can find.
struct OwnWordsEntry
{
    enum class Kind
    {
        Note,
        CrossReference,
        Bookmark
    };
    Kind kind = Kind::Note;
    int book = 0; // note and cross reference: the chapter they belong to
    int chapter = 0;
    QString ref; // "Gn 3" for a chapter; the bookmark's path ("Bookmarks\A\A1")
    QString detail; // the cross reference's target; the bookmark's passages
    QString text; // what is searched: the note, the comment, name + passages + comment
    QStringList words; // of text, folded once
};

// "note", "cross reference", "bookmark".
QString ownWordsKindName(OwnWordsEntry::Kind kind);

// Everything the files of the data directory hold. A damaged or partly
// unreadable file gives what it holds before the damage; a missing one nothing.
QList<OwnWordsEntry> readOwnWords(const QString &dataDir);

// The parts of readOwnWords, for a caller that holds some of them in memory:
// one chapter's note (line breaks as such) and cross-reference string; the
// note and cross-reference files of one book; the bookmarks under a root.
void appendChapterOwnWords(
    int book, int chapter, const QString &note, const QString &xref, QList<OwnWordsEntry> &entries);
void appendBookFileOwnWords(const QString &dataDir, int book, QList<OwnWordsEntry> &entries);
void appendBookmarkOwnWords(const BookmarkNode &root, QList<OwnWordsEntry> &entries);

// The entries the query finds, in their order.
QList<const OwnWordsEntry *> searchOwnWords(const QList<OwnWordsEntry> &entries, const WordQuery &query);

// The pairs of a note or cross-reference file (chapter line, value line),
// up to the first that is not one.
QList<std::pair<int, QString>> readChapterPairs(const QByteArray &bytes);
