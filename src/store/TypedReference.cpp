/*
 * Turns text typed by a reader into a book, chapter and verse range, or into a problem with a
 * message that explains it. The book name is matched first, then the numbers are parsed, and
 * Hebrew psalm numbers are converted last, once the rest has succeeded. A list is split at
 * semicolons and its parts parsed one by one, with the last understood book carried over to parts
 * made of numbers alone. Failures travel inside the result, with the book set to -1.
 */
#include "store/TypedReference.h"

#include "store/BookNames.h"
#include "store/Catalogue.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace {

constexpr int kPsalmsBook = 21;

// Takes ASCII digits alone, since takeNumber subtracts u'0' to get the value.
bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char(':') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// "-", the Unicode hyphens and the en and em dashes.
bool isDash(QChar c)
{
    return c == QLatin1Char('-') || (c.unicode() >= 0x2010 && c.unicode() <= 0x2014);
}

bool isNameCharacter(QChar c)
{
    return c.isLetter() || c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char('\'');
}

// Walks forward over a view it does not own, so the text must outlive it. Past the end peek()
// gives a null character, which is no digit, letter, space, separator or dash, so the parser can
// test it without asking atEnd() first.
class Scanner
{
public:
    explicit Scanner(QStringView text)
        : m_text(text)
    {
    }

    qsizetype pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }
    QStringView from(qsizetype start) const { return m_text.mid(start); }
    QStringView between(qsizetype start, qsizetype end) const { return m_text.mid(start, end - start); }

    void skip() { ++m_pos; }
    void skipSpaces()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }

    void skipWhile(bool (*test)(QChar))
    {
        while (!atEnd() && test(peek()))
            ++m_pos;
    }

    // Decimal digits; a value too large for an int is the largest int.
    bool takeNumber(int *value)
    {
        if (!isDigit(peek()))
            return false;
        long long n = 0;
        while (isDigit(peek())) {
            // The sum is formed in 64 bits and capped at each digit, so a long run of digits
            // cannot overflow: 2147483648 becomes 2147483647.
            n = std::min<long long>(INT_MAX, n * 10 + (peek().unicode() - u'0'));
            ++m_pos;
        }
        *value = int(n);
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

bool hasLetter(QStringView text)
{
    for (QChar c : text) {
        if (c.isLetter())
            return true;
    }
    return false;
}

// "A", "A or B", "A, B or C".
QString joinedWithOr(QStringList names)
{
    if (names.size() <= 1)
        return names.value(0);
    const QString last = names.takeLast();
    return QCoreApplication::translate("TypedReference", "%1 or %2").arg(names.join(QStringLiteral(", ")), last);
}

// Keeps what was already parsed, such as suggestions and the typed text, but resets the book, so a
// caller must check ok() before using it.
TypedReference failed(TypedReference ref, TypedReference::Problem problem, QStringView notUnderstood)
{
    ref.problem = problem;
    ref.notUnderstood = notUnderstood.toString().simplified();
    ref.book = -1;
    return ref;
}

// The numbers after the book: C, C:V, and either with a range end.
TypedReference parseNumbers(TypedReference ref, Scanner &s)
{
    using Problem = TypedReference::Problem;
    s.skipSpaces();
    if (s.atEnd())
        return ref;
    // A dash with no chapter before it, as in "Gn-Ex", is taken as a range between books.
    if (isDash(s.peek()))
        return failed(ref, Problem::AcrossBooks, s.from(s.pos()));
    if (!s.takeNumber(&ref.chapter))
        return failed(ref, Problem::Malformed, s.from(s.pos()));
    ref.chapterTyped = true;
    s.skipSpaces();
    if (isSeparator(s.peek())) {
        const qsizetype at = s.pos();
        s.skip();
        s.skipSpaces();
        if (!s.takeNumber(&ref.verse))
            return failed(ref, Problem::Malformed, s.from(at));
        ref.verseTyped = true;
    }
    // Without a range the end is the start: "Jo 3:16" ends at 3:16, while "Ps 22" gets last verse
    // 0, the end of the psalm.
    ref.lastChapter = ref.chapter;
    ref.lastVerse = ref.verseTyped ? ref.verse : 0;

    s.skipSpaces();
    if (isDash(s.peek())) {
        const qsizetype at = s.pos();
        s.skip();
        s.skipSpaces();
        if (s.peek().isLetter())
            return failed(ref, Problem::AcrossBooks, s.from(at));
        // What this number means depends on its surroundings: in "Gn 1:1-2:3" a separator follows,
        // so 2 is a chapter; in "Jo 3:16-18" a verse came before, so 18 is a verse; in "Ps 22-24"
        // neither holds, so 24 is a chapter.
        int first = 0;
        if (!s.takeNumber(&first))
            return failed(ref, Problem::Malformed, s.from(at));
        s.skipSpaces();
        bool lastVerseTyped = true;
        if (isSeparator(s.peek())) {
            const qsizetype separator = s.pos();
            s.skip();
            s.skipSpaces();
            if (!s.takeNumber(&ref.lastVerse))
                return failed(ref, Problem::Malformed, s.from(separator));
            ref.lastChapter = first;
        } else if (ref.verseTyped) {
            ref.lastVerse = first;
        } else {
            ref.lastChapter = first;
            // lastVerse is still 0 here and rightly means the chapter's end, so the zero check
            // below must not reject it.
            lastVerseTyped = false;
        }
        // A last verse of 0 would read as the end of its chapter.
        if (lastVerseTyped && ref.lastVerse == 0)
            return failed(ref, Problem::Malformed, s.from(at));
    }
    s.skipSpaces();
    if (!s.atEnd())
        return failed(ref, Problem::Malformed, s.from(s.pos()));
    return ref;
}

// Hebrew psalm numbers typed, as the Vulgate numbers the same verses.
void toVulgatePsalms(TypedReference &ref)
{
    using namespace PsalmNumbering;
    // A book typed alone keeps its default start at psalm 1, which both numberings share.
    if (!ref.chapterTyped)
        return;
    // Past the end of a psalm that ends inside a Vulgate one, a verse would
    // land in the next psalm.
    for (const Verse typed :
        {Verse {ref.chapter, ref.verseTyped ? ref.verse : 0}, Verse {ref.lastChapter, ref.lastVerse}}) {
        // Both ends are checked before either is converted. Hebrew 9 has 21 verses, so 9:25 is
        // refused; converted it would be Vulgate 9:25, which is Hebrew 10:4.
        const int count = hebrewVerseCount(typed.chapter);
        if (count > 0 && typed.verse > count) {
            ref.problem = TypedReference::Problem::PastHebrewPsalm;
            ref.chapter = typed.chapter;
            ref.hebrewVerses = count;
            ref.book = -1;
            return;
        }
    }
    // A whole psalm can begin inside a Vulgate one: Hebrew 10 becomes Vulgate 9 from verse 22.
    // verseTyped stays false then, so verse has to be read regardless of it. A number outside 1 to
    // 150 gives an empty range and stays as typed.
    if (ref.verseTyped) {
        const Verse first = vulgateFromHebrew({ref.chapter, ref.verse});
        ref.chapter = first.chapter;
        ref.verse = first.verse;
    } else if (const Range whole = vulgateOfHebrewPsalm(ref.chapter); whole.first.chapter > 0) {
        ref.chapter = whole.first.chapter;
        ref.verse = whole.first.verse;
    }
    // lastVerse 0 asks for the Hebrew psalm's end, which may lie inside a Vulgate one: Hebrew 9
    // ends at 9:21, Hebrew 116 at the end of Vulgate 115.
    if (ref.lastVerse > 0) {
        const Verse last = vulgateFromHebrew({ref.lastChapter, ref.lastVerse});
        ref.lastChapter = last.chapter;
        ref.lastVerse = last.verse;
    } else if (const Range whole = vulgateOfHebrewPsalm(ref.lastChapter); whole.first.chapter > 0) {
        ref.lastChapter = whole.last.chapter;
        ref.lastVerse = whole.last.verse;
    }
}

} // namespace

TypedReference parseTypedReference(QStringView text, PsalmNumbering::Numbering psalms)
{
    using Problem = TypedReference::Problem;
    TypedReference ref;
    ref.text = text.toString();
    Scanner s(text);
    s.skipSpaces();
    if (s.atEnd())
        return failed(ref, Problem::Empty, {});

    // The book: an optional leading number ("1 Kings", "1Cor"), then letters,
    // spaces and dots up to the chapter.
    const qsizetype start = s.pos();
    if (isDigit(s.peek())) {
        s.skipWhile(isDigit);
        s.skipSpaces();
        // Digits with no letter after them, as in "3:16", are numbers without a book;
        // parseTypedPassages looks for this problem to supply one.
        if (!s.peek().isLetter())
            return failed(ref, Problem::NoBook, s.from(start));
    }
    s.skipWhile(isNameCharacter);
    const QStringView name = s.between(start, s.pos()).trimmed();
    if (!hasLetter(name))
        return failed(ref, Problem::NoBook, s.from(start));

    const BookNameMatch match = matchBookName(name);
    if (match.kind != BookNameMatch::Kind::Found) {
        ref.suggestions = match.suggestions;
        return failed(
            ref, match.kind == BookNameMatch::Kind::Ambiguous ? Problem::AmbiguousBook : Problem::UnknownBook, name);
    }
    ref.book = match.book;
    ref.note = match.note;
    // The default problem is Empty and parseNumbers sets one just on failure, so success has to be
    // entered first.
    ref.problem = Problem::None;
    ref = parseNumbers(ref, s);
    if (ref.ok() && ref.book == kPsalmsBook && psalms == PsalmNumbering::Numbering::Hebrew)
        toVulgatePsalms(ref);
    return ref;
}

QList<TypedReference> parseTypedPassages(QStringView text, PsalmNumbering::Numbering psalms)
{
    QList<TypedReference> parts;
    int book = -1;
    for (QStringView part : text.split(QLatin1Char(';'))) {
        if (part.trimmed().isEmpty())
            continue;
        TypedReference ref = parseTypedReference(part, psalms);
        // For "Ps 22; 23" the second part is parsed again with the book's abbreviation in front.
        // This relies on matchBookName accepting what bookAbbrev gives. A part with letters keeps
        // its own problem.
        if (ref.problem == TypedReference::Problem::NoBook && book > 0 && !hasLetter(part)) {
            const QString inBook = bookAbbrev(book) + QLatin1Char(' ') + part.trimmed().toString();
            ref = parseTypedReference(inBook, psalms);
            // Puts back what was typed, without the added abbreviation, for message() to quote.
            ref.text = part.toString();
        }
        // A failed part leaves the earlier book in force for the parts after it.
        if (ref.ok())
            book = ref.book;
        parts << ref;
    }
    if (parts.isEmpty()) {
        TypedReference nothing = parseTypedReference(QStringView(), psalms);
        nothing.text = text.toString();
        parts << nothing;
    }
    return parts;
}

QString TypedReference::message() const
{
    const QString typed = text.simplified();
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::Empty:
        return QCoreApplication::translate("TypedReference", "Type a passage, such as \"John 3:16\" or \"Jo 3:16\".");
    case Problem::NoBook:
        return QCoreApplication::translate(
            "TypedReference", "\"%1\" names no book: type the book first, as in \"John 3:16\".")
            .arg(typed);
    case Problem::UnknownBook:
        if (suggestions.isEmpty())
            return QCoreApplication::translate("TypedReference", "\"%1\" is not the name of a book.")
                .arg(notUnderstood);
        return QCoreApplication::translate("TypedReference", "\"%1\" is not the name of a book. Did you mean %2?")
            .arg(notUnderstood, joinedWithOr(suggestions));
    case Problem::AmbiguousBook:
        return QCoreApplication::translate("TypedReference", "\"%1\" could be more than one book: %2.")
            .arg(notUnderstood, joinedWithOr(suggestions));
    case Problem::AcrossBooks:
        return QCoreApplication::translate("TypedReference",
            "\"%1\" runs into another book: give a passage within one book, or a list such as "
            "\"Gn 50; Ex 1\".")
            .arg(typed);
    case Problem::PastHebrewPsalm:
        // chapter is still the Hebrew number here, since conversion stopped: for "Ps 9:25" the
        // reader is told that Psalm 9 has 21 verses.
        return QCoreApplication::translate(
            "TypedReference", "\"%1\": Psalm %2 has %3 verses as modern Bibles number them.")
            .arg(typed)
            .arg(chapter)
            .arg(hebrewVerses);
    case Problem::Malformed:
        return QCoreApplication::translate(
            "TypedReference", "\"%1\" in \"%2\" was not understood: type the chapter and verse as in \"John 3:16\".")
            .arg(notUnderstood, typed);
    }
    return {};
}
