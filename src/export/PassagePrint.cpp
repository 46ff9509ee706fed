/*
 * Lays a document out as rich text and saves it as PDF, OpenDocument or one of the text formats.
 * The PDF and OpenDocument forms both start from printDocument, which feeds the HTML rendering to
 * a QTextDocument. Every form reaches the disk through the atomic save functions.
 */
#include "export/PassagePrint.h"

#include "export/ExportFile.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextDocumentWriter>

std::unique_ptr<QTextDocument> printDocument(const ExportDocument &document, const QFont &font)
{
    auto text = std::make_unique<QTextDocument>();
    text->setDefaultFont(font);
    text->setHtml(documentHtml(document));
    return text;
}

bool writePdf(const QString &path, const ExportDocument &document, const QFont &font, QString *error)
{
    return saveFileAtomicallyWith(
        path,
        [&](QIODevice &file, QString *) {
            const std::unique_ptr<QTextDocument> text = printDocument(document, font);
            // The writer and the layout are local to the callback, so both are gone before its
            // return lets the file be renamed.
            QPdfWriter writer(&file);
            writer.setTitle(document.title);
            writer.setCreator(QStringLiteral("Quillmere"));
            text->print(&writer);
            return true;
        },
        error);
}

bool writeExportFile(const QString &path, const ExportDocument &document, const QFont &font, QString *error)
{
    const ExportFormat format = exportFormatOf(path);
    // Checked before any file is opened, so a wrong extension leaves the disk untouched.
    if (format == ExportFormat::Unknown) {
        *error = path + QStringLiteral(": not a form the export writes (give .html, .md, .odt or .txt)");
        return false;
    }
    if (format != ExportFormat::OpenDocument) {
        QByteArray bytes;
        // The result needs no check: the two formats exportText refuses never get here.
        exportText(document, format, &bytes);
        return saveFileAtomically(path, bytes, error);
    }
    // The zip writer closes its device, which a save file must not be; the
    // archive is made in memory and saved whole.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const std::unique_ptr<QTextDocument> text = printDocument(document, font);
    // The format is named because a buffer has no file name to tell it from.
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(text.get())) {
        *error = path + QStringLiteral(": the OpenDocument text could not be made");
        return false;
    }
    return saveFileAtomically(path, buffer.data(), error);
}
