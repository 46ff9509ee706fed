#pragma once

#include "export/PassageText.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which text a copy carries.
enum class PassageLanguages
{
    Latin,
    English,
    Both
};

// One verse of a copy on the clipboard as plain text: "Jo 3:16 Sic enim
// ..." for one verse in one language; otherwise the reference on a line of
// its own and each verse on its own line after its number, in both texts
// the Latin line before the English one.
QString passagePlainText(const PassageBlock &block, PassageLanguages languages);

// The same as HTML: the reference in bold, the verse numbers as bold
// superscripts, both texts in a two-column table, a verse a row.
QString passageHtml(const PassageBlock &block, PassageLanguages languages);

// A handout: sections (a bookmark each) with a name, a comment and passages.
struct ExportSection
{
    QString name; // empty: no heading
    int level = 1; // heading level, 1 for the outermost
    QString comment; // lines ended by CR LF
    QList<PassageBlock> blocks;
    QStringList problems; // passages that could not be given, with the reason
};

struct ExportDocument
{
    QString title; // empty: none
    QList<ExportSection> sections;
};

// A document of the one passage, titled "Joannes 3 — John 3" when it is
// for print.
ExportDocument passageDocument(const PassageBlock &block, bool titled);

QString documentHtml(const ExportDocument &document);
QString documentMarkdown(const ExportDocument &document);
QString documentPlainText(const ExportDocument &document);
QString documentJson(const ExportDocument &document);
