#pragma once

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

// One book of the catalogue, read from the data directory on first need.
class clsBook
{
public:
    explicit clsBook(const QString &dataDir);

    Chapters &chapters() { return m_chapters; }
    const Chapters &chapters() const { return m_chapters; }

    // Reads the verse, note and cross-reference files once per run; calling
    // again does nothing. A missing or unreadable verse file leaves the book
    // without chapters.
    void ReadChapters();
    bool AllRead() const { return m_allRead; }

    const QString &Abbrev() const { return m_abbrev; }
    void setAbbrev(const QString &abbrev) { m_abbrev = abbrev; }
    const QString &Name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    QString latinPath() const;
    QString englishPath() const;
    QString notePath() const;
    QString refPath() const;

    // Rewrites the note file whole; false (with the reason) when the old file
    // could not be replaced, in which case it is left as it was.
    bool writeNoteFile(QString *error = nullptr) const;
    // Rewrites the .ref file, or removes it when no chapter has cross references.
    bool writeRefFile(QString *error = nullptr) const;

private:
    QString m_dataDir;
    QString m_abbrev;
    QString m_name;
    bool m_allRead = false;
    Chapters m_chapters;
};
