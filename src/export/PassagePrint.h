#pragma once

#include "export/PassageFormats.h"

#include <QFont>
#include <QString>

#include <memory>

class QTextDocument;

// The print layout: the document's HTML in the panes' font. Printing it
// unpaginated breaks it into pages with their numbers at the foot.
std::unique_ptr<QTextDocument> printDocument(const ExportDocument &document, const QFont &font);

// The print layout as a PDF, written atomically. False with "path: reason".
bool writePdf(const QString &path, const ExportDocument &document, const QFont &font, QString *error);

// The document in the form the path's extension names (.html, .htm, .md,
// .markdown, .txt, .odt), written atomically. False with "path: reason"
// and nothing written when the form is unknown or the write fails.
bool writeExportFile(const QString &path, const ExportDocument &document, const QFont &font, QString *error);
