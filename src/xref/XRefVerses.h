#pragma once

#include "store/Book.h"
#include "store/TrackedFile.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <tuple>

// The verse of its chapter each cross reference was made from. A book's .ref
// file names only where an entry points, and it stays as other programs and
// older files have it; so the program keeps the verses beside it in a file
// of its own, "xrefverses" in the data directory (Windows-1252, CR LF), one
// entry a line: the book's abbreviation, the chapter, the verse, the
// reference text (a reciprocal one with its marker) and the comment, parted
// by the separator character, which no entry can hold. An entry is known by
// its chapter, its reference text and its comment; one without a line here
// has no verse, as every entry made before has none.
class XRefVerses
{
public:
    static constexpr auto kFileName = "xrefverses";

    struct Key
    {
        QString abbrev;
        int chapter = 0;
        QString reference;
        QString comment;

        // The order of std::tie, comparing each text once rather than both ways.
        friend bool operator<(const Key &a, const Key &b)
        {
            if (const int order = QString::compare(a.abbrev, b.abbrev))
                return order < 0;
            if (a.chapter != b.chapter)
                return a.chapter < b.chapter;
            if (const int order = QString::compare(a.reference, b.reference))
                return order < 0;
            return QString::compare(a.comment, b.comment) < 0;
        }
        friend bool operator==(const Key &a, const Key &b)
        {
            return a.abbrev == b.abbrev && a.chapter == b.chapter && a.reference == b.reference
                && a.comment == b.comment;
        }
    };
    using Records = std::map<Key, int>;

    explicit XRefVerses(const QString &dataDir);

    QString path() const { return m_file.path(); }

    // 0 when the entry has no verse. The file is read on first need.
    int verseOf(const Key &key);
    // The entry was made from this verse.
    void record(const Key &key, int verse);
    // An entry edited into `to` keeps the verse `from` was made from (the
    // verse stays with `from` too while an entry like it is left).
    void copyVerse(const Key &from, const Key &to);
    // The value of a chapter changed from `before` to `after`: an entry no
    // longer in it loses its verse, and one that comes back (an undo) gets
    // it back. True when a verse was dropped or given back.
    bool valueChanged(const QString &abbrev, int chapter, const QString &before, const QString &after);
    // Every cross reference was deleted.
    void clear();

    const Records &records();

    // The records of a file, read as tolerantly as the books' files are: a
    // line that is not five fields with a chapter and a verse is left out,
    // and *whole is then false (so the file is copied aside before it is
    // rewritten). A record given twice: the later wins.
    static Records parse(const QByteArray &bytes, bool *whole = nullptr);
    static QByteArray bytesOf(const Records &records);

    // Writes the file when the records differ from what was read or last
    // written; none is left when there is no record. Another program's
    // changes since are merged in record by record: a record only it
    // changed is taken; where both changed one differently this run's is
    // written and the other file is kept beside it (notice->conflict), as it
    // is when that file could not be read whole. A file that could not be
    // read is never written. False with "path: reason".
    bool saveIfChanged(QString *error = nullptr, SaveNotice *notice = nullptr);
    bool isRead() const { return m_read; }

private:
    void ensureRead();

    TrackedFile m_file;
    bool m_read = false;
    Records m_records;
    Records m_dropped; // verses of entries removed in this run, for an undo
};
