/*
 * Holds the fixed table of books and the objects that carry their texts. The free functions turn a
 * 1-based number into an abbreviation or name and an abbreviation back into its number, using the
 * table alone. A Catalogue builds one book object per table row, at the slot one below the book's
 * number. Chapters are loaded through NumChaps or by the book itself, and SaveRefs later passes
 * over books that have none.
 */
#include "store/Catalogue.h"

#include "store/Book.h"

#include <QStringList>

namespace {

struct BookEntry
{
    const char *abbrev;
    const char *name; // UTF-8
};

// A row's position is the book's number less one: "Gn" at 0 is book 1, "Apc" at 72 is book 73.
// Moving a row renumbers books for every caller. Abbreviations must stay ASCII because they are
// read as Latin-1, while names such as "Esdræ" are decoded as UTF-8.
constexpr std::array<BookEntry, kBookCount> kBooks = {{
    {"Gn", "Genesis"},
    {"Ex", "Exodus"},
    {"Lv", "Leviticus"},
    {"Nm", "Numeri"},
    {"Dt", "Deuteronomium"},
    {"Jos", "Josue"},
    {"Jdc", "Judicum"},
    {"Rt", "Ruth"},
    {"1Rg", "Regum I"},
    {"2Rg", "Regum II"},
    {"3Rg", "Regum III"},
    {"4Rg", "Regum IV"},
    {"1Par", "Paralipomenon I"},
    {"2Par", "Paralipomenon II"},
    {"Esr", "Esdræ"},
    {"Neh", "Nehemiæ"},
    {"Tob", "Tobiæ"},
    {"Jdt", "Judith"},
    {"Est", "Esther"},
    {"Job", "Job"},
    {"Ps", "Psalmi"},
    {"Pr", "Proverbia"},
    {"Ecl", "Ecclesiastes"},
    {"Ct", "Canticum Canticorum"},
    {"Sap", "Sapientia"},
    {"Sir", "Ecclesiasticus"},
    {"Is", "Isaias"},
    {"Jr", "Jeremias"},
    {"Lam", "Lamentationes"},
    {"Bar", "Baruch"},
    {"Ez", "Ezechiel"},
    {"Dn", "Daniel"},
    {"Os", "Osee"},
    {"Joel", "Joel"},
    {"Am", "Amos"},
    {"Abd", "Abdias"},
    {"Jon", "Jonas"},
    {"Mch", "Michæa"},
    {"Nah", "Nahum"},
    {"Hab", "Habacuc"},
    {"Soph", "Sophonias"},
    {"Agg", "Aggæus"},
    {"Zach", "Zacharias"},
    {"Mal", "Malachias"},
    {"1Mcc", "Machabæorum I"},
    {"2Mcc", "Machabæorum II"},
    {"Mt", "Matthæus"},
    {"Mc", "Marcus"},
    {"Lc", "Lucas"},
    {"Jo", "Joannes"},
    {"Act", "Actus Apostolorum"},
    {"Rom", "ad Romanos"},
    {"1Cor", "ad Corinthios I"},
    {"2Cor", "ad Corinthios II"},
    {"Gal", "ad Galatas"},
    {"Eph", "ad Ephesios"},
    {"Phlp", "ad Philippenses"},
    {"Col", "ad Colossenses"},
    {"1Thes", "ad Thessalonicenses I"},
    {"2Thes", "ad Thessalonicenses II"},
    {"1Tim", "ad Timotheum I"},
    {"2Tim", "ad Timotheum II"},
    {"Tit", "ad Titum"},
    {"Phlm", "ad Philemonem"},
    {"Hbr", "ad Hebræos"},
    {"Jac", "Jacobi"},
    {"1Ptr", "Petri I"},
    {"2Ptr", "Petri II"},
    {"1Jo", "Joannis I"},
    {"2Jo", "Joannis II"},
    {"3Jo", "Joannis III"},
    {"Jud", "Judæ"},
    {"Apc", "Apocalypsis"},
}};

bool validIndex(int index)
{
    return index >= 1 && index <= kBookCount;
}

} // namespace

QString bookAbbrev(int index)
{
    return bookAbbrevLatin1(index);
}

// The result points into the static table, so it stays valid for the whole run.
QLatin1String bookAbbrevLatin1(int index)
{
    return validIndex(index) ? QLatin1String(kBooks[index - 1].abbrev) : QLatin1String();
}

QString bookName(int index)
{
    return validIndex(index) ? QString::fromUtf8(kBooks[index - 1].name) : QString();
}

// Scans in table order: "1Rg" matches at i = 8 and gives 9, while "1rg" gives -1.
int ResolveBook(const QString &abbrev)
{
    for (int i = 0; i < kBookCount; ++i) {
        if (abbrev == QLatin1String(kBooks[i].abbrev))
            return i + 1;
    }
    return -1;
}

Catalogue::Catalogue(const QString &dataDir)
    : m_dataDir(dataDir)
{
    for (int i = 1; i <= kBookCount; ++i) {
        auto book = std::make_unique<clsBook>(dataDir);
        book->setAbbrev(bookAbbrev(i));
        book->setName(bookName(i));
        m_books[i - 1] = std::move(book);
    }
}

// Defaulted here because deleting the books needs the full clsBook type, which the header only
// forward-declares.
Catalogue::~Catalogue() = default;

clsBook &Catalogue::book(int index)
{
    // Checked in debug builds only, so callers must keep the range themselves.
    Q_ASSERT(validIndex(index));
    return *m_books[index - 1];
}

const clsBook &Catalogue::book(int index) const
{
    Q_ASSERT(validIndex(index));
    return *m_books[index - 1];
}

int Catalogue::NumChaps(int index)
{
    clsBook &b = book(index);
    b.ReadChapters();
    return b.chapters().Count();
}

bool Catalogue::SaveRefs(QString *error, QStringList *backups)
{
    // Failures are gathered instead of returned at once, so one unwritable file does not keep
    // later books from being saved.
    QStringList failed;
    for (const auto &book : m_books) {
        if (book->chapters().Count() == 0)
            continue;
        QString why;
        SaveNotice notice;
        if (!book->saveRefsIfChanged(&why, &notice))
            failed << why;
        // Stands outside the failure branch, so a backup is reported even when the write after it
        // failed.
        if (!notice.backup.isEmpty() && backups)
            *backups << notice.backup;
    }
    // Also runs on success, which clears any old text in *error.
    if (error)
        *error = failed.join(QLatin1Char('\n'));
    return failed.isEmpty();
}

QList<UnreadableFile> Catalogue::takeUnreadableFiles()
{
    QList<UnreadableFile> files;
    for (const auto &book : m_books)
        files += book->takeUnreadableFiles();
    return files;
}
