#include "store/BookNames.h"

#include "store/BookShortForms.h"
#include "store/Catalogue.h"

#include <QCoreApplication>

#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

struct NameRow
{
    int book;
    const char *name; // UTF-8
};

// The Douay-Rheims (Challoner) titles. Where the Douay gives a book two
// names (2 Esdras "alias Nehemias"), both are here.
constexpr NameRow kDouayNames[] = {
    {1, "Genesis"},
    {2, "Exodus"},
    {3, "Leviticus"},
    {4, "Numbers"},
    {5, "Deuteronomy"},
    {6, "Josue"},
    {7, "Judges"},
    {8, "Ruth"},
    {9, "1 Kings"},
    {10, "2 Kings"},
    {11, "3 Kings"},
    {12, "4 Kings"},
    {13, "1 Paralipomenon"},
    {14, "2 Paralipomenon"},
    {15, "1 Esdras"},
    {15, "Esdras"},
    {16, "2 Esdras"},
    {16, "Nehemias"},
    {17, "Tobias"},
    {18, "Judith"},
    {19, "Esther"},
    {20, "Job"},
    {21, "Psalms"},
    {21, "Psalm"},
    {22, "Proverbs"},
    {23, "Ecclesiastes"},
    {24, "Canticle of Canticles"},
    {24, "Canticles"},
    {25, "Wisdom"},
    {26, "Ecclesiasticus"},
    {27, "Isaias"},
    {28, "Jeremias"},
    {29, "Lamentations"},
    {30, "Baruch"},
    {31, "Ezechiel"},
    {32, "Daniel"},
    {33, "Osee"},
    {34, "Joel"},
    {35, "Amos"},
    {36, "Abdias"},
    {37, "Jonas"},
    {38, "Micheas"},
    {39, "Nahum"},
    {40, "Habacuc"},
    {41, "Sophonias"},
    {42, "Aggeus"},
    {43, "Zacharias"},
    {44, "Malachias"},
    {45, "1 Machabees"},
    {46, "2 Machabees"},
    {47, "Matthew"},
    {48, "Mark"},
    {49, "Luke"},
    {50, "John"},
    {51, "Acts of the Apostles"},
    {51, "Acts"},
    {52, "Romans"},
    {53, "1 Corinthians"},
    {54, "2 Corinthians"},
    {55, "Galatians"},
    {56, "Ephesians"},
    {57, "Philippians"},
    {58, "Colossians"},
    {59, "1 Thessalonians"},
    {60, "2 Thessalonians"},
    {61, "1 Timothy"},
    {62, "2 Timothy"},
    {63, "Titus"},
    {64, "Philemon"},
    {65, "Hebrews"},
    {66, "James"},
    {67, "1 Peter"},
    {68, "2 Peter"},
    {69, "1 John"},
    {70, "2 John"},
    {71, "3 John"},
    {72, "Jude"},
    {73, "Apocalypse"},
};

// Modern English names that differ from the Douay's. Left out because the
// Douay gives the name to another book: "1 Kings" and "2 Kings" (modern
// 3Rg, 4Rg), "1 Esdras" and "2 Esdras" (modern apocrypha, not in the
// Vulgate's 73 books).
constexpr NameRow kModernNames[] = {
    {6, "Joshua"},
    {9, "1 Samuel"},
    {10, "2 Samuel"},
    {13, "1 Chronicles"},
    {14, "2 Chronicles"},
    {15, "Ezra"},
    {16, "Nehemiah"},
    {17, "Tobit"},
    {24, "Song of Songs"},
    {24, "Song of Solomon"},
    {25, "Wisdom of Solomon"},
    {26, "Sirach"},
    {27, "Isaiah"},
    {28, "Jeremiah"},
    {31, "Ezekiel"},
    {33, "Hosea"},
    {36, "Obadiah"},
    {37, "Jonah"},
    {38, "Micah"},
    {40, "Habakkuk"},
    {41, "Zephaniah"},
    {42, "Haggai"},
    {43, "Zechariah"},
    {44, "Malachi"},
    {45, "1 Maccabees"},
    {46, "2 Maccabees"},
    {73, "Revelation"},
};

// The reading window titles the Psalms "Psalmus", so a reader may type it.
constexpr NameRow kMoreLatinNames[] = {
    {21, "Psalmus"},
};

constexpr int kMaxOrdinal = 99;
constexpr int kMaxSuggestions = 5;

char16_t asciiLower(char16_t u)
{
    return (u >= u'A' && u <= u'Z') ? char16_t(u - u'A' + u'a') : u;
}

void appendFoldedAscii(QString &out, char16_t u)
{
    u = asciiLower(u);
    if (u == u'j')
        u = u'i';
    else if (u == u'v')
        u = u'u';
    out += QChar(u);
}

// One letter as the name keys spell it: lower case, i for j, u for v, the
// ligatures written out, accents dropped.
void appendFolded(QString &out, QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128) {
        appendFoldedAscii(out, u);
    } else if (u == 0x00E6 || u == 0x00C6) {
        out += QLatin1String("ae");
    } else if (u == 0x0153 || u == 0x0152) {
        out += QLatin1String("oe");
    } else {
        const QString decomposed = c.decomposition();
        const QChar base = decomposed.isEmpty() ? c : decomposed.front();
        if (base.unicode() < 128)
            appendFoldedAscii(out, base.unicode());
        else
            out += base.toLower();
    }
}

int romanValue(QStringView word)
{
    static const char *const kRoman[] = {"i", "ii", "iii", "iv"};
    for (int n = 0; n < 4; ++n) {
        if (word.compare(QLatin1String(kRoman[n]), Qt::CaseInsensitive) == 0)
            return n + 1;
    }
    return 0;
}

int ordinalWordValue(QStringView word)
{
    static const char *const kWords[] = {"first", "second", "third", "fourth"};
    for (int n = 0; n < 4; ++n) {
        if (word.compare(QLatin1String(kWords[n]), Qt::CaseInsensitive) == 0)
            return n + 1;
    }
    return romanValue(word);
}

// The letters of "1st", "2nd", "3rd", "4th" after the digits.
bool isOrdinalSuffix(QStringView word)
{
    for (const char *suffix : {"st", "nd", "rd", "th"}) {
        if (word.compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int digitsValue(QStringView word)
{
    int value = 0;
    for (QChar c : word)
        value = std::min(kMaxOrdinal, value * 10 + (c.unicode() - u'0'));
    return value;
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// A word is a run of digits or of letters, so its first character tells.
bool isDigits(QStringView word)
{
    return !word.isEmpty() && isDigit(word.front());
}

// A name cut into its book number and the two lookup keys: the number in
// decimal (none for 0), then the words run together, lower case for the
// abbreviations and folded for the names.
struct NameKeys
{
    int ordinal = 0;
    QString abbrev;
    QString name;
    qsizetype baseLength = 0; // letters after the number
};

using Words = QVarLengthArray<QStringView, 8>;

// Words are runs of letters or runs of digits; everything else separates them.
Words wordsOf(QStringView text)
{
    Words words;
    qsizetype start = -1;
    int kind = 0; // 1 letters, 2 digits
    for (qsizetype i = 0; i <= text.size(); ++i) {
        int k = 0;
        if (i < text.size()) {
            const QChar c = text[i];
            if (c.isLetter())
                k = 1;
            else if (isDigit(c))
                k = 2;
        }
        if (k != kind) {
            if (kind != 0)
                words.append(text.mid(start, i - start));
            start = i;
            kind = k;
        }
    }
    return words;
}

NameKeys keysOf(QStringView text)
{
    Words words = wordsOf(text);
    NameKeys keys;
    if (words.size() > 1) {
        if (isDigits(words.front())) {
            keys.ordinal = digitsValue(words.front());
            if (words.size() > 2 && isOrdinalSuffix(words[1]))
                words.erase(words.begin() + 1);
        } else {
            keys.ordinal = ordinalWordValue(words.front());
        }
        if (keys.ordinal > 0) {
            words.erase(words.begin());
        } else if ((keys.ordinal = romanValue(words.back())) > 0) {
            words.pop_back();
        }
    }
    if (keys.ordinal > 0) {
        keys.abbrev = QString::number(keys.ordinal);
        keys.name = keys.abbrev;
    }
    for (QStringView word : words) {
        for (QChar c : word) {
            keys.abbrev += c.unicode() < 128 ? QChar(asciiLower(c.unicode())) : c.toLower();
            appendFolded(keys.name, c);
        }
        keys.baseLength += word.size();
    }
    return keys;
}

struct Key
{
    QString text;
    int book;
    int rank; // position in the tables: Douay names first, abbreviations last
    QString display;

    bool operator<(const Key &other) const { return text < other.text || (text == other.text && rank < other.rank); }
};

using KeyList = std::vector<Key>;

struct Tables
{
    KeyList abbrevs;
    KeyList names;
    KeyList shortForms; // exact only: they do not take part in starts of names
    QStringList typable;
    // Keys of the modern names and short forms the Douay-Rheims numbers or
    // names otherwise, by book: abbreviation keys and name keys.
    std::vector<std::pair<QString, int>> douayDiffersAbbrevs;
    std::vector<std::pair<QString, int>> douayDiffersNames;
    QString douay[kBookCount + 1];
};

// Books the modern names call by another name and number than the Douay:
// Samuel and Kings, Chronicles, Ezra and Nehemiah.
bool douayNamesOtherwise(int book)
{
    return (book >= 9 && book <= 16);
}

void addName(Tables &t, int book, const QString &display)
{
    const int rank = int(t.names.size());
    t.names.push_back({keysOf(display).name, book, rank, display});
    t.typable << display;
}

Tables buildTables()
{
    Tables t;
    for (const NameRow &row : kDouayNames)
        addName(t, row.book, QString::fromUtf8(row.name));
    for (const NameRow &row : kModernNames) {
        addName(t, row.book, QString::fromUtf8(row.name));
        if (douayNamesOtherwise(row.book))
            t.douayDiffersNames.emplace_back(keysOf(QString::fromUtf8(row.name)).name, row.book);
    }
    for (int book = 1; book <= kBookCount; ++book) {
        const QString latin = bookName(book);
        addName(t, book, latin);
        // "ad Romanos" is also typed as "Romanos".
        if (latin.startsWith(QLatin1String("ad ")))
            addName(t, book, latin.mid(3));
    }
    for (const NameRow &row : kMoreLatinNames)
        addName(t, row.book, QString::fromUtf8(row.name));
    // An abbreviation is offered by the book's Douay name, which a reader
    // knows better than "Phlm".
    QString *douay = t.douay;
    for (auto row = std::rbegin(kDouayNames); row != std::rend(kDouayNames); ++row)
        douay[row->book] = QString::fromUtf8(row->name);
    for (int book = 1; book <= kBookCount; ++book)
        t.abbrevs.push_back({keysOf(bookAbbrev(book)).abbrev, book, int(t.names.size()) + book, douay[book]});
    std::size_t formCount = 0;
    const BookShortForm *forms = bookShortForms(&formCount);
    for (std::size_t i = 0; i < formCount; ++i) {
        const QString key = keysOf(QString::fromUtf8(forms[i].form)).abbrev;
        t.shortForms.push_back({key, forms[i].book, int(t.names.size()) + kBookCount + int(i), douay[forms[i].book]});
        if (forms[i].douayDiffers)
            t.douayDiffersAbbrevs.emplace_back(key, forms[i].book);
    }
    std::sort(t.abbrevs.begin(), t.abbrevs.end());
    std::sort(t.shortForms.begin(), t.shortForms.end());
    std::sort(t.names.begin(), t.names.end());
    t.typable.removeDuplicates();
    std::sort(t.typable.begin(), t.typable.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return t;
}

const Tables &tables()
{
    static const Tables t = buildTables();
    return t;
}

KeyList::const_iterator firstNotBelow(const KeyList &keys, const QString &text)
{
    return std::lower_bound(
        keys.begin(), keys.end(), text, [](const Key &key, const QString &value) { return key.text < value; });
}

// The books whose keys equal `text` (or start with it), each with its
// best-ranked key.
struct Hits
{
    QVarLengthArray<const Key *, 8> byBook;

    void add(const Key &key)
    {
        for (const Key *&hit : byBook) {
            if (hit->book == key.book) {
                if (key.rank < hit->rank)
                    hit = &key;
                return;
            }
        }
        byBook.append(&key);
    }
};

void collect(const KeyList &keys, const QString &text, bool prefix, Hits &hits)
{
    for (auto it = firstNotBelow(keys, text); it != keys.end(); ++it) {
        if (prefix ? !it->text.startsWith(text) : it->text != text)
            break;
        hits.add(*it);
    }
}

BookNameMatch fromHits(const Hits &hits)
{
    BookNameMatch match;
    if (hits.byBook.size() == 1) {
        match.kind = BookNameMatch::Kind::Found;
        match.book = hits.byBook.front()->book;
        return match;
    }
    QVarLengthArray<const Key *, 8> sorted = hits.byBook;
    std::sort(sorted.begin(), sorted.end(), [](const Key *a, const Key *b) { return a->book < b->book; });
    match.kind = BookNameMatch::Kind::Ambiguous;
    for (const Key *key : sorted)
        match.suggestions << key->display;
    return match;
}

// Optimal string alignment distance: edits, with a swap of two neighbours
// as one edit ("Jhon" is one from "John").
int editDistance(QStringView a, QStringView b)
{
    const qsizetype n = b.size();
    QVarLengthArray<int, 96> rows(3 * (n + 1));
    int *before = rows.data();
    int *previous = before + n + 1;
    int *current = previous + n + 1;
    for (qsizetype j = 0; j <= n; ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= n; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        int *oldest = before;
        before = previous;
        previous = current;
        current = oldest;
    }
    return previous[n];
}

qsizetype digitCount(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    return n;
}

// The letters typed appear in order in the key, from its first letter on,
// and the book numbers agree ("1 Kgs" in "1 Kings").
bool isShortFormOf(QStringView typed, QStringView key)
{
    const qsizetype digits = digitCount(typed);
    if (digitCount(key) != digits || typed.left(digits) != key.left(digits))
        return false;
    typed = typed.mid(digits);
    key = key.mid(digits);
    if (typed.isEmpty() || key.isEmpty() || typed.front() != key.front())
        return false;
    qsizetype at = 0;
    for (QChar c : typed) {
        at = key.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

// Closest first: names the text starts, names the text shortens, names a
// few edits away; then by edits, then names before abbreviations, so
// "Jhon" offers John (one edit from "John") before Jonas (one from "Jon").
QStringList closestNames(const NameKeys &typed)
{
    struct Candidate
    {
        int tier;
        int edits;
        const Key *key;
        bool operator<(const Candidate &other) const
        {
            if (tier != other.tier)
                return tier < other.tier;
            if (edits != other.edits)
                return edits < other.edits;
            return key->rank < other.key->rank;
        }
    };
    std::vector<Candidate> best; // one per book
    const int threshold = std::max<int>(1, int(typed.baseLength / 3));
    const auto consider = [&](const KeyList &keys, const QString &text) {
        for (const Key &key : keys) {
            int tier = 0;
            if (key.text.startsWith(text))
                tier = 0;
            else if (isShortFormOf(text, key.text))
                tier = 1;
            else if (std::abs(key.text.size() - text.size()) <= threshold)
                tier = 2;
            else
                continue;
            const int edits = editDistance(text, key.text);
            if (tier == 2 && edits > threshold)
                continue;
            const Candidate candidate {tier, edits, &key};
            auto it
                = std::find_if(best.begin(), best.end(), [&](const Candidate &c) { return c.key->book == key.book; });
            if (it == best.end())
                best.push_back(candidate);
            else if (candidate < *it)
                *it = candidate;
        }
    };
    consider(tables().names, typed.name);
    consider(tables().abbrevs, typed.abbrev);
    std::sort(best.begin(), best.end());
    QStringList names;
    for (const Candidate &c : best) {
        if (names.size() == kMaxSuggestions)
            break;
        names << c.key->display;
    }
    return names;
}

BookNameMatch matchWithoutNote(QStringView name)
{
    // The book list's own abbreviations, as written, need no tables.
    if (const int book = ResolveBook(name.toString()); book > 0) {
        BookNameMatch match;
        match.kind = BookNameMatch::Kind::Found;
        match.book = book;
        return match;
    }
    const NameKeys typed = keysOf(name);
    if (typed.baseLength == 0)
        return {};
    const Tables &t = tables();

    Hits exact;
    collect(t.abbrevs, typed.abbrev, false, exact);
    if (exact.byBook.isEmpty())
        collect(t.shortForms, typed.abbrev, false, exact);
    if (exact.byBook.isEmpty())
        collect(t.names, typed.name, false, exact);
    if (!exact.byBook.isEmpty())
        return fromHits(exact);

    // A start of a name. Two letters are too few to pick a book by: "Rv"
    // would be Ruth.
    if (typed.baseLength >= 3) {
        Hits started;
        collect(t.names, typed.name, true, started);
        collect(t.abbrevs, typed.abbrev, true, started);
        if (!started.byBook.isEmpty())
            return fromHits(started);
    }

    // "Kings" or "Corinthians" without the book's number.
    if (typed.ordinal == 0 && typed.baseLength >= 3) {
        Hits numbered;
        for (int ordinal = 1; ordinal <= 4; ++ordinal) {
            const QString number = QString::number(ordinal);
            collect(t.names, number + typed.name, true, numbered);
            collect(t.abbrevs, number + typed.abbrev, true, numbered);
        }
        if (!numbered.byBook.isEmpty())
            return fromHits(numbered);
    }

    BookNameMatch unknown;
    unknown.suggestions = closestNames(typed);
    return unknown;
}

// "1 Kgs is 3 Kings in the Douay-Rheims" where the typed name is a modern
// one for a book the Douay calls otherwise.
QString douayNote(QStringView typedName, int book)
{
    // Only those books have such names: most passages need no tables.
    if (!douayNamesOtherwise(book))
        return {};
    const NameKeys typed = keysOf(typedName);
    const Tables &t = tables();
    const auto listed = [&](const std::vector<std::pair<QString, int>> &keys, const QString &key) {
        return std::find(keys.begin(), keys.end(), std::make_pair(key, book)) != keys.end();
    };
    if (!listed(t.douayDiffersAbbrevs, typed.abbrev) && !listed(t.douayDiffersNames, typed.name))
        return {};
    return QCoreApplication::translate("BookNames", "%1 is %2 in the Douay-Rheims")
        .arg(typedName.toString().simplified(), t.douay[book]);
}

} // namespace

BookNameMatch matchBookName(QStringView name)
{
    BookNameMatch match = matchWithoutNote(name);
    if (match.kind == BookNameMatch::Kind::Found)
        match.note = douayNote(name, match.book);
    return match;
}

QStringList typableBookNames()
{
    return tables().typable;
}

QString douayBookName(int book)
{
    for (const NameRow &row : kDouayNames) {
        if (row.book == book)
            return QString::fromUtf8(row.name);
    }
    return {};
}
