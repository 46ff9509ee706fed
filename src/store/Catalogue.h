#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class clsBook;
struct UnreadableFile;

// The 73 books in Vulgate order. Index 1 is Genesis, 73 the Apocalypse.
constexpr int kBookCount = 73;
// The Psalms, whose chapters the reading window titles "Psalmus N".
constexpr int kBookPsalms = 21;

// Catalogue strings by 1-based index; an index outside 1..73 gives an empty string.
QString bookAbbrev(int index);
QString bookName(int index);
// The abbreviation without a copy, for code that builds many references.
QLatin1String bookAbbrevLatin1(int index);

// Exact, case-sensitive match against the abbreviations; -1 when none matches.
int ResolveBook(const QString &abbrev);

// The books of one run, each read from the data directory on first need.
class Catalogue
{
public:
    explicit Catalogue(const QString &dataDir);
    ~Catalogue();

    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;

    const QString &dataDir() const { return m_dataDir; }

    // 1-based; the index must be in 1..73.
    clsBook &book(int index);
    const clsBook &book(int index) const;

    // Reads the book first when it has not been read yet.
    int NumChaps(int index);

    // Writes the .ref file of every book read in this run whose cross
    // references changed. Returns false and names the files that could not
    // be written when any write failed; *backups gets the copies made of
    // damaged files before they were rewritten.
    bool SaveRefs(QString *error = nullptr, QStringList *backups = nullptr);

    // The unreadable note and cross-reference files of every book read so
    // far, each handed out once.
    QList<UnreadableFile> takeUnreadableFiles();

private:
    QString m_dataDir;
    std::array<std::unique_ptr<clsBook>, kBookCount> m_books;
};
