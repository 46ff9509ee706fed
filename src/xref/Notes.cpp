/*
 * Swaps a note's line breaks between the memory form and the text box form.
 */
#include "xref/Notes.h"

namespace Notes {

QString forEditor(const QString &note)
{
    QString text = note;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString fromEditor(const QString &text)
{
    QString note = text;
    // CR LF goes first: otherwise its CR would become a second newline and one break would come
    // back as two.
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    note.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    note.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    note.replace(QChar::LineSeparator, QLatin1Char('\n'));
    note.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return note;
}

} // namespace Notes
