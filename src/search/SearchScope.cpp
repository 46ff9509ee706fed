/*
 * Keeps a set of books as bits numbered by book, read from a typed scope such as "1Rg-4Rg,NT" and
 * written back as text or as the engine's limit arguments. parse hands each comma part to setPart,
 * which adds books or gives its reason for refusing. runs joins neighbouring books into ranges,
 * and both text and the limit are built from those.
 */
#include "search/SearchScope.h"

#include "search/ResultEntries.h"
#include "store/Catalogue.h"

namespace {

QString threeDigits(int number)
{
    // Padding keeps text order equal to number order: "009" sorts before "010", while "9" would
    // sort after "10".
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

bool setPart(std::bitset<74> &books, const QString &part, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (part == QLatin1String("OT") || part == QLatin1String("NT")) {
        const bool old = part == QLatin1String("OT");
        for (int b = old ? 1 : kLastOldTestamentBook + 1; b <= (old ? kLastOldTestamentBook : kBookCount); ++b)
            books.set(size_t(b));
        return true;
    }
    // "1Rg-4Rg": the hyphen between two abbreviations, none of which holds one.
    const qsizetype hyphen = part.indexOf(QLatin1Char('-'));
    // A part without a hyphen is treated as a range from a book to itself.
    const QString firstText = (hyphen < 0 ? part : part.left(hyphen)).trimmed();
    const QString lastText = hyphen < 0 ? firstText : part.mid(hyphen + 1).trimmed();
    if (firstText.isEmpty() || lastText.isEmpty())
        return refuse(QStringLiteral("the range \"%1\" lacks a book").arg(part));
    const int first = ResolveBook(firstText);
    if (first < 1)
        return refuse(QStringLiteral("unknown book \"%1\"").arg(firstText));
    const int last = ResolveBook(lastText);
    if (last < 1)
        return refuse(QStringLiteral("unknown book \"%1\"").arg(lastText));
    if (last < first)
        return refuse(
            QStringLiteral("the range \"%1\" is reversed (%2 comes after %3)").arg(part, firstText, lastText));
    for (int b = first; b <= last; ++b)
        books.set(size_t(b));
    return true;
}

} // namespace

SearchScope::SearchScope()
{
    m_books.set();
    m_books.reset(0);
}

// Numbers outside the books are clamped, and a last below first gives an empty scope; parse uses
// ofBooks(0, -1) for that.
SearchScope SearchScope::ofBooks(int first, int last)
{
    SearchScope scope;
    scope.m_books.reset();
    for (int b = std::max(1, first); b <= std::min(kBookCount, last); ++b)
        scope.m_books.set(size_t(b));
    return scope;
}

SearchScope SearchScope::parse(const QString &text, QString *error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("all"))
        return {};
    SearchScope scope;
    scope.m_books.reset();
    for (const QString &part : trimmed.split(QLatin1Char(','))) {
        const QString p = part.trimmed();
        if (p.isEmpty()) {
            if (error)
                *error = QStringLiteral("the scope \"%1\" has an empty part").arg(trimmed);
            return ofBooks(0, -1);
        }
        // One bad part voids the whole scope, so the books set by earlier parts are dropped with
        // it.
        if (!setPart(scope.m_books, p, error))
            return ofBooks(0, -1);
    }
    return scope;
}

bool SearchScope::isWholeBible() const
{
    return bookCount() == kBookCount;
}

QList<std::pair<int, int>> SearchScope::runs() const
{
    QList<std::pair<int, int>> result;
    for (int b = 1; b <= kBookCount; ++b) {
        if (!contains(b))
            continue;
        // A book right after the last run extends it: 1, 2, 3, 5 gives {1, 3} and {5, 5}.
        if (!result.isEmpty() && result.last().second == b - 1)
            result.last().second = b;
        else
            result.append({b, b});
    }
    return result;
}

QString SearchScope::text() const
{
    if (isWholeBible())
        return {};
    QStringList parts;
    for (const auto &[first, last] : runs()) {
        if (first == 1 && last == kLastOldTestamentBook)
            parts << QStringLiteral("OT");
        else if (first == kLastOldTestamentBook + 1 && last == kBookCount)
            parts << QStringLiteral("NT");
        else if (first == 1 && last == kBookCount)
            parts << QStringLiteral("OT") << QStringLiteral("NT");
        else if (first == last)
            parts << bookAbbrev(first);
        else
            parts << bookAbbrev(first) + QLatin1Char('-') + bookAbbrev(last);
    }
    return parts.join(QLatin1Char(','));
}

// One limit spans the first run to the last: books 1 to 3 and 5 give "text/001" up to
// "text/005-999.999", so hits in book 4 come through and the caller has to filter them. The bare
// lower bound sorts before the paths of its book.
QStringList SearchScope::engineLimitArguments() const
{
    const QList<std::pair<int, int>> r = runs();
    // An empty scope gives no limit either, just like the whole Bible, so a caller must refuse it
    // beforehand, as SearchRun::start does.
    if (r.isEmpty() || isWholeBible())
        return {};
    // Paths are "text/BBB-CCC.VVV"; the engine compares them as text.
    return {QStringLiteral("-L"), QStringLiteral("swishdocpath"),
        QStringLiteral("text/") + threeDigits(r.first().first),
        QStringLiteral("text/") + threeDigits(r.last().second) + QStringLiteral("-999.999")};
}
