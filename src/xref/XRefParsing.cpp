/*
 * Turns text that was typed into a row or dropped on the list into book and chapter numbers,
 * cutting at the first blank and resolving what stands before it as the book. Row text goes
 * through parseRow, whose result checkRow then holds against the catalogue. Dropped text goes
 * through referenceOf, which rejects an unknown book but leaves the chapter unchecked. The row
 * fields made from a drop pass through storableField, so that none of them can split the value it
 * is stored in.
 */
#include "xref/XRefParsing.h"

#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/PassageRef.h"

namespace XRefParsing {
namespace {

// Book and chapter of "Abbrev chapter...", or nothing without a blank.
std::optional<DroppedRef> referenceOf(QStringView text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    DroppedRef ref;
    ref.book = ResolveBook(text.left(blank).toString());
    if (ref.book < 1)
        return std::nullopt;
    // The number is taken as it stands, so a caller that needs a chapter the book really has must
    // still test it.
    ref.chapter = leadingNumber(text.mid(blank + 1));
    return ref;
}

} // namespace

RowTarget parseRow(const QString &text)
{
    RowTarget target;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return target;
    target.book = ResolveBook(text.left(blank));
    const QStringView after = QStringView(text).mid(blank + 1);
    target.chapter = leadingNumber(after);
    const qsizetype colon = after.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        // For "Gn 3:16-18" the chapter is 3, the verse part "16-18" and the verse 16.
        target.versePart = after.mid(colon + 1).toString();
        target.verse = leadingNumber(target.versePart);
    }
    return target;
}

RowProblem checkRow(Catalogue &catalogue, const RowTarget &target)
{
    // Tested first because the next test asks the catalogue about this book, and -1 names none.
    if (target.book < 1)
        return RowProblem::NoBook;
    if (target.chapter < 1 || target.chapter > catalogue.NumChaps(target.book))
        return RowProblem::NoChapter;
    return RowProblem::None;
}

std::optional<DroppedRef> droppedListEntry(const QString &entry)
{
    std::optional<DroppedRef> ref = referenceOf(entry);
    if (ref)
        ref->row.text = storableField(entry);
    return ref;
}

std::optional<QList<DroppedRef>> droppedBookmark(const QString &data)
{
    const qsizetype separator = data.indexOf(kSeparator);
    if (separator < 0)
        return std::nullopt;
    QString comment = data.mid(separator + 1);
    // A CR LF pair becomes one blank here; storableField alone would make two of it. Trimming
    // comes last, so that blanks made from line breaks at either end go too.
    comment.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    comment = trimSpaces(storableField(comment)).toString();

    QList<DroppedRef> refs;
    for (const QString &passage : splitPassageList(data.left(separator))) {
        QStringView parsed(passage);
        // Only the start of a range is resolved, "Gn 1:1" of "Gn 1:1-5"; the row below still gets
        // the whole passage.
        if (const qsizetype hyphen = parsed.indexOf(QLatin1Char('-')); hyphen >= 0)
            parsed = parsed.left(hyphen);
        std::optional<DroppedRef> ref = referenceOf(parsed);
        if (!ref)
            continue;
        ref->row.text = storableField(passage);
        ref->row.comment = comment;
        refs << *ref;
    }
    return refs;
}

QString storableField(const QString &text)
{
    QString field = text;
    for (QChar &c : field) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == kSeparator)
            c = QLatin1Char(' ');
    }
    return field;
}

} // namespace XRefParsing
