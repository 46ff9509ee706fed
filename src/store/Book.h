#pragma once

#include "store/PairFileMerge.h"
#include "store/TrackedFile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <deque>

// One chapter. Latin and English hold the chapter's verse lines, each without
// its "chapter:" prefix, joined by CR LF with none after the last.
class clsChapter
{
public:
    int NumVerses() const { return m_numVerses; }
    void setNumVerses(int n) { m_numVerses = n; }
    const QString &English() const { return m_english; }
    void setEnglish(const QString &text) { m_english = text; }
    const QString &Latin() const { return m_latin; }
    void setLatin(const QString &text) { m_latin = text; }
    // Empty means the chapter has no note. Line breaks are CR LF.
    const QString &Note() const { return m_note; }
    void setNote(const QString &text) { m_note = text; }
    // Empty means no cross references.
    const QString &XRef() const { return m_xref; }
    void setXRef(const QString &text) { m_xref = text; }

private:
    int m_numVerses = 0;
    QString m_english;
    QString m_latin;
    QString m_note;
    QString m_xref;
};

// A book's chapters; position 1 is chapter 1. A chapter stays where it is
// while others are added, so references to it remain valid.
class Chapters
{
public:
    clsChapter &Add(const QString &latin, const QString &english, int numVerses);
    // 1-based; the position must be in 1..Count().
    clsChapter &Item(int position);
    const clsChapter &Item(int position) const;
    int Count() const { return static_cast<int>(m_chapters.size()); }
    bool contains(int position) const { return position >= 1 && position <= Count(); }

private:
    std::deque<clsChapter> m_chapters;
};

// A note or cross-reference file that was there but could not be read. It is
// left as it is, and this run saves nothing into it. A damaged one was read
// up to its damage, and is copied aside before it is rewritten.
struct UnreadableFile
{
    enum class Kind
    {
        Notes,
        CrossReferences
    };
    Kind kind = Kind::Notes;
    QString book; // its name
    QString path;
    QString reason;
    bool damaged = false;
};

// What a save of a book's file found beside the book's own changes.
struct SaveNotice
{
    QString backup; // a damaged file was copied there before it was rewritten
    // Another program had changed the file since this run read it, and a
    // change of both sides could not be merged: its file is kept there.
    QString conflict;
    bool merged = false; // the book now also holds what the other program saved
};

// One book of the catalogue, read from the data directory on first need.
class clsBook
{
public:
    explicit clsBook(const QString &dataDir);

    Chapters &chapters() { return m_chapters; }
    const Chapters &chapters() const { return m_chapters; }

    // Reads the verse, note and cross-reference files once per run; calling
    // again does nothing. A missing or unreadable verse file leaves the book
    // without chapters. Only regular files are opened.
    void ReadChapters();
    bool AllRead() const { return m_allRead; }

    // Whether a verse file of a book that was read has changed on disk since
    // (a text update, say).
    bool textsChangedOnDisk() const;
    // Reads the verse files of a book that was read once more, keeping its
    // notes and cross references as they are in memory; a chapter the files
    // no longer hold keeps its old text. False when the book was never read.
    bool reloadTexts();

    // Why a verse file that is there could not be read ("path: reason");
    // empty when both were read or are simply missing.
    const QString &textError() const { return m_textError; }

    // The note and cross-reference files found unreadable or damaged by
    // ReadChapters, each handed out once so that it is reported once.
    QList<UnreadableFile> takeUnreadableFiles();

    const QString &Abbrev() const { return m_abbrev; }
    void setAbbrev(const QString &abbrev) { m_abbrev = abbrev; }
    const QString &Name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    QString latinPath() const;
    QString englishPath() const;
    QString notePath() const;
    QString refPath() const;

    // The saves of a book that was read; a book never read has nothing to
    // save and keeps its files. Each returns false with "path: reason" when
    // the file could not be written (it is then left as it was), and refuses
    // to write over a file that could not be read. A file that could not be
    // read whole is first copied aside (notice->backup).
    //
    // A file another program changed since this run read or wrote it is
    // merged chapter by chapter: a chapter only the other side changed is
    // taken into the book. Where both changed one chapter and the values
    // cannot be merged, this run's value is written and the other file is
    // kept beside it (notice->conflict).
    //
    // Rewrites the note file whole; it stays even when no chapter has a note.
    bool writeNoteFile(QString *error = nullptr, SaveNotice *notice = nullptr);
    // Rewrites the .ref file, or removes it when no chapter has cross references.
    bool writeRefFile(QString *error = nullptr, SaveNotice *notice = nullptr);
    // The same, only when the notes or cross references differ from what was
    // read or last written in this run.
    bool saveNotesIfChanged(QString *error = nullptr, SaveNotice *notice = nullptr);
    bool saveRefsIfChanged(QString *error = nullptr, SaveNotice *notice = nullptr);

    // How one chapter's cross references that both sides changed are merged;
    // without it such a chapter is a conflict.
    void setRefMerge(ValueMerge merge) { m_refMerge = std::move(merge); }

    // Why the .ref file can take no save in this run, as "path: reason":
    // it could not be read with the book, or it is no readable regular file
    // now. Empty when it can.
    QString refSaveProblem() const;

private:
    enum class PairFile
    {
        Notes,
        CrossReferences
    };
    QByteArray bytesOf(PairFile kind) const;
    void takeValues(PairFile kind, const PairValues &values);
    bool save(PairFile kind, bool onlyIfChanged, QString *error, SaveNotice *notice);

    QString m_dataDir;
    QString m_abbrev;
    QString m_name;
    bool m_allRead = false;
    Chapters m_chapters;
    QString m_textError;
    struct FileStamp
    {
        qint64 size = -1;
        QDateTime modified;
        friend bool operator==(const FileStamp &a, const FileStamp &b)
        {
            return a.size == b.size && a.modified == b.modified;
        }
    };
    static FileStamp stampOf(const QString &path);
    FileStamp m_latinStamp;
    FileStamp m_englishStamp;
    TrackedFile m_noteFile;
    TrackedFile m_refFile;
    QList<UnreadableFile> m_unreadable;
    ValueMerge m_refMerge;
};
