/*
 * Renders collected passages as plain text, HTML, Markdown and JSON. The passage functions give
 * one block in the chosen languages, while the document functions walk the sections in order and
 * give name, comment, problems and blocks in both texts. All of them build strings from the data
 * passed in and keep no state. Comments and laid-out Latin arrive with CR LF breaks, which each
 * format turns into its own kind of line break or into a space.
 */
#include "export/PassageFormats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Only the first and last rows are compared, which is enough because collectPassage adds rows in
// chapter order. An empty block spans nothing.
bool spansChapters(const PassageBlock &block)
{
    return !block.rows.isEmpty() && block.rows.first().chapter != block.rows.last().chapter;
}

// A verse's number as the block shows it: "16", or "2:1" when the block
// runs across chapters.
QString verseLabel(const PassageBlock &block, const PassageRow &row)
{
    return spansChapters(block) ? QStringLiteral("%1:%2").arg(row.chapter).arg(row.verse) : QString::number(row.verse);
}

// Leaves no line break or run of spaces, since a break inside a verse would split a Markdown table
// row or a line of the plain text.
QString oneLine(QString text)
{
    text.replace(kCrLf, QStringLiteral(" "));
    return text.simplified();
}

QString htmlText(const QString &text)
{
    // Escaping comes first; done after the replacement it would turn the break tags into visible
    // text.
    QString html = text.toHtmlEscaped();
    html.replace(kCrLf, QStringLiteral("<br/>"));
    return html;
}

QString htmlVerse(const PassageBlock &block, const PassageRow &row, const QString &text)
{
    // Both values go in with one arg call, so a "%1" or "%2" inside the verse text stays as it is.
    // The no-break space keeps the number on the line of the verse's first word.
    return QStringLiteral("<sup><b>%1</b></sup>&nbsp;%2").arg(verseLabel(block, row), htmlText(text));
}

QString htmlTable(const PassageBlock &block)
{
    QString html = QStringLiteral("<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\">\n");
    for (const PassageRow &row : block.rows) {
        // Each verse gets a table row of its own, so the two texts start level however long either
        // one runs.
        html += QStringLiteral("<tr><td width=\"50%\" valign=\"top\">") + htmlVerse(block, row, row.latin)
            + QStringLiteral("</td><td width=\"50%\" valign=\"top\">") + htmlVerse(block, row, row.english)
            + QStringLiteral("</td></tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

// Characters Markdown would take for markup, and the cell separator.
QString markdownText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Each character is looked at once, so a backslash added here is not escaped again: "a*b"
    // becomes "a\*b", and a backslash in the text becomes two.
    for (QChar c : text) {
        if (QStringLiteral("\\`*_[]<>|#").contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QJsonObject jsonOfBlock(const PassageBlock &block)
{
    QJsonArray verses;
    for (const PassageRow &row : block.rows) {
        verses.append(QJsonObject {{QStringLiteral("chapter"), row.chapter}, {QStringLiteral("verse"), row.verse},
            {QStringLiteral("latin"), oneLine(row.latin)}, {QStringLiteral("english"), oneLine(row.english)}});
    }
    return QJsonObject {{QStringLiteral("reference"), block.reference}, {QStringLiteral("verses"), verses}};
}

} // namespace

QString passagePlainText(const PassageBlock &block, PassageLanguages languages)
{
    // The reference already names the single verse, so no verse label is added.
    if (block.rows.size() == 1 && languages != PassageLanguages::Both) {
        const PassageRow &row = block.rows.first();
        return block.reference + QLatin1Char(' ')
            + oneLine(languages == PassageLanguages::Latin ? row.latin : row.english);
    }
    QStringList lines {block.reference};
    for (const PassageRow &row : block.rows) {
        // With both languages the label stands before the Latin line and again before the English
        // one.
        const QString label = verseLabel(block, row) + QLatin1Char(' ');
        if (languages != PassageLanguages::English)
            lines << label + oneLine(row.latin);
        if (languages != PassageLanguages::Latin)
            lines << label + oneLine(row.english);
    }
    return lines.join(QLatin1Char('\n'));
}

QString passageHtml(const PassageBlock &block, PassageLanguages languages)
{
    QString html = QStringLiteral("<p><b>%1</b></p>\n").arg(block.reference.toHtmlEscaped());
    if (languages == PassageLanguages::Both)
        return html + htmlTable(block);
    QStringList verses;
    // In one language the verses run on as a single paragraph, parted by spaces.
    for (const PassageRow &row : block.rows)
        verses << htmlVerse(block, row, languages == PassageLanguages::Latin ? row.latin : row.english);
    return html + QStringLiteral("<p>") + verses.join(QLatin1Char(' ')) + QStringLiteral("</p>\n");
}

// Wraps the block in one unnamed section. With a title, documentHtml then leaves out the heading
// over the passage; without one, the reference becomes that heading. documentJson also knows this
// shape and gives the passage without the sections around it.
ExportDocument passageDocument(const PassageBlock &block, bool titled)
{
    ExportDocument document;
    if (titled)
        document.title = block.latinTitle + QStringLiteral(" \u2014 ") + block.englishTitle;
    ExportSection section;
    section.blocks << block;
    document.sections << section;
    return document;
}

QString documentHtml(const ExportDocument &document)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    if (!document.title.isEmpty())
        html += QStringLiteral("<title>%1</title>\n").arg(document.title.toHtmlEscaped());
    html += QStringLiteral("</head>\n<body>\n");
    if (!document.title.isEmpty())
        html += QStringLiteral("<h1 align=\"center\">%1</h1>\n").arg(document.title.toHtmlEscaped());
    for (const ExportSection &section : document.sections) {
        // The cap of 5 leaves a level free for the passage headings below, as HTML stops at h6: a
        // section at level 8 gets h5 and its passages h6.
        const int level = qBound(1, section.level, 5);
        // The level fills both "%1" marks, so the tags match. The name goes in last, so a per cent
        // sign in it is not taken for a mark.
        if (!section.name.isEmpty())
            html += QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(section.name.toHtmlEscaped());
        if (!section.comment.isEmpty())
            html += QStringLiteral("<p>%1</p>\n").arg(htmlText(section.comment));
        for (const QString &problem : section.problems)
            html += QStringLiteral("<p><i>%1</i></p>\n").arg(problem.toHtmlEscaped());
        for (const PassageBlock &block : section.blocks) {
            // A printed chapter has its title; a handout names each passage.
            if (document.title.isEmpty() || !section.name.isEmpty())
                html += QStringLiteral("<h%1>%2</h%1>\n").arg(qMin(level + 1, 6)).arg(block.reference.toHtmlEscaped());
            html += htmlTable(block);
        }
    }
    return html + QStringLiteral("</body>\n</html>\n");
}

QString documentMarkdown(const ExportDocument &document)
{
    // Each part becomes a Markdown block of its own, as the join at the end puts a blank line
    // between them.
    QStringList parts;
    if (!document.title.isEmpty())
        parts << QStringLiteral("# ") + markdownText(document.title);
    for (const ExportSection &section : document.sections) {
        const int level = qBound(1, section.level, 5);
        if (!section.name.isEmpty())
            parts << QString(level, QLatin1Char('#')) + QLatin1Char(' ') + markdownText(section.name);
        if (!section.comment.isEmpty()) {
            QStringList lines = section.comment.split(kCrLf);
            // Since the comment's lines end with CR LF, "a\r\nb\r\n" splits into "a", "b" and an
            // empty string. The empty ends are dropped so that the last line carries no hard
            // break.
            while (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            for (QString &line : lines)
                line = markdownText(line);
            // Each of the comment's lines stays a line.
            parts << lines.join(QStringLiteral("  \n"));
        }
        for (const QString &problem : section.problems)
            parts << QLatin1Char('*') + markdownText(problem) + QLatin1Char('*');
        for (const PassageBlock &block : section.blocks) {
            // The heading, a blank line and the two header lines come first; the verses must
            // follow the "---" line directly to belong to the table.
            QStringList table {
                QString(qMin(level + 1, 6), QLatin1Char('#')) + QLatin1Char(' ') + markdownText(block.reference),
                QString(), QStringLiteral("| Latin | English |"), QStringLiteral("| --- | --- |")};
            for (const PassageRow &row : block.rows) {
                const QString label = QStringLiteral("**") + verseLabel(block, row) + QStringLiteral("** ");
                // The text is put on one line before it is escaped, as a table row ends at the
                // line break. The escaped "|" keeps a bar in the verse from opening another cell.
                table << QStringLiteral("| ") + label + markdownText(oneLine(row.latin)) + QStringLiteral(" | ") + label
                        + markdownText(oneLine(row.english)) + QStringLiteral(" |");
            }
            parts << table.join(QLatin1Char('\n'));
        }
    }
    return parts.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

QString documentPlainText(const ExportDocument &document)
{
    QStringList parts;
    if (!document.title.isEmpty())
        parts << document.title;
    for (const ExportSection &section : document.sections) {
        if (!section.name.isEmpty())
            parts << section.name;
        if (!section.comment.isEmpty()) {
            QString comment = section.comment;
            comment.replace(kCrLf, QStringLiteral("\n"));
            // Trimming takes off the last line's break, which would otherwise widen the gap before
            // the next part.
            parts << comment.trimmed();
        }
        // Appending the list adds each problem as a part of its own, and nothing when there are
        // none.
        parts << section.problems;
        for (const PassageBlock &block : section.blocks)
            parts << passagePlainText(block, PassageLanguages::Both);
    }
    return parts.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

QString documentJson(const ExportDocument &document)
{
    QJsonArray sections;
    for (const ExportSection &section : document.sections) {
        QJsonArray blocks;
        for (const PassageBlock &block : section.blocks) {
            blocks.append(jsonOfBlock(block));
        }
        // "passages" is present even when it is empty, while the name, comment and problems appear
        // only when they have something in them.
        QJsonObject object {{QStringLiteral("passages"), blocks}};
        if (!section.name.isEmpty())
            object.insert(QStringLiteral("name"), section.name);
        // The replacement works on a copy, as the document is const.
        if (!section.comment.isEmpty())
            object.insert(QStringLiteral("comment"), QString(section.comment).replace(kCrLf, QStringLiteral("\n")));
        if (!section.problems.isEmpty())
            object.insert(QStringLiteral("problems"), QJsonArray::fromStringList(section.problems));
        sections.append(object);
    }
    // One passage alone is given as the passage itself.
    if (document.sections.size() == 1 && document.sections.first().name.isEmpty()
        && document.sections.first().blocks.size() == 1)
        return QString::fromUtf8(
            QJsonDocument(sections.first().toObject().value(QStringLiteral("passages")).toArray().first().toObject())
                .toJson(QJsonDocument::Indented));
    return QString::fromUtf8(QJsonDocument(QJsonObject {{QStringLiteral("sections"), sections}}).toJson());
}
