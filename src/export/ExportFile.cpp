/*
 * Chooses an export format from a file name, renders the text formats to bytes and saves bytes
 * through the shared atomic writer.
 */
#include "export/ExportFile.h"

#include <QFileInfo>

ExportFormat exportFormatOf(const QString &path)
{
    // Only the part after the last dot counts, in any case: "Lent.v2.HTML" is Html.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return ExportFormat::Html;
    if (suffix == QLatin1String("md") || suffix == QLatin1String("markdown"))
        return ExportFormat::Markdown;
    if (suffix == QLatin1String("txt"))
        return ExportFormat::PlainText;
    if (suffix == QLatin1String("odt"))
        return ExportFormat::OpenDocument;
    return ExportFormat::Unknown;
}

bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // A short write counts as a failure, so a partly written file never replaces the old one.
    return saveFileAtomicallyWith(
        path, [&bytes](QIODevice &file, QString *) { return file.write(bytes) == bytes.size(); }, error);
}

bool exportText(const ExportDocument &document, ExportFormat format, QByteArray *bytes)
{
    switch (format) {
    case ExportFormat::Html:
        *bytes = documentHtml(document).toUtf8();
        return true;
    case ExportFormat::Markdown:
        *bytes = documentMarkdown(document).toUtf8();
        return true;
    case ExportFormat::PlainText:
        *bytes = documentPlainText(document).toUtf8();
        return true;
    // These two leave *bytes untouched.
    case ExportFormat::OpenDocument:
    case ExportFormat::Unknown:
        break;
    }
    return false;
}
