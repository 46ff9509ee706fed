#include "reader/AlignedVerses.h"

#include "store/BookFiles.h"

#include <QHash>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The number a verse line starts with and the text after it and its space.
std::pair<int, QString> splitVerse(const QString &line)
{
    int digits = 0;
    while (digits < line.size() && line.at(digits).isDigit())
        ++digits;
    const int verse = leadingNumber(line);
    return {verse, line.mid(digits).trimmed()};
}

} // namespace

QList<AlignedRow> alignVerses(const QString &latin, const QString &english, const LatinStyle &style)
{
    QHash<int, QString> englishOf;
    for (const QString &line : english.split(kLineEnd, Qt::SkipEmptyParts)) {
        auto [verse, text] = splitVerse(line);
        englishOf.insert(verse, text);
    }
    // Each verse formatted on its own, as running text, so that its poetry
    // breaks stay inside its cell; its paragraph end becomes a gap before
    // the next verse.
    LatinStyle cell = style;
    cell.Paragraphs = true;
    QList<AlignedRow> rows;
    bool paragraphEnded = false;
    for (QString line : latin.split(kLineEnd, Qt::SkipEmptyParts)) {
        const bool endsParagraph = line.contains(QLatin1Char('\\'));
        line.remove(QLatin1Char('\\'));
        auto [verse, text] = splitVerse(FormatLatin(line, cell));
        text.replace(kLineEnd, QString(QChar::LineSeparator));
        rows.append({verse, text, englishOf.take(verse), paragraphEnded && !rows.isEmpty()});
        paragraphEnded = endsParagraph;
    }
    return rows;
}
