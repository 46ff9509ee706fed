#pragma once

#include "export/PassageFormats.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The forms a handout is written in, chosen by the file name's extension.
enum class ExportFormat
{
    Unknown,
    Html, // .html, .htm
    Markdown, // .md, .markdown
    PlainText, // .txt
    OpenDocument // .odt, written by the window program
};

ExportFormat exportFormatOf(const QString &path);

// Writes the bytes to the path atomically: a temporary file in the same
// folder, renamed over the path once complete. False with "path: reason"
// and nothing left behind when it fails.
bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error);

// Runs `write` on a temporary file in the path's folder and renames it over
// the path when it returns true; false with "path: reason" otherwise (the
// writer may set the reason).
template<typename Writer> bool saveFileAtomicallyWith(const QString &path, Writer &&write, QString *error);

// A text format of the document, as UTF-8: HTML, Markdown or plain text.
// False for any other format.
bool exportText(const ExportDocument &document, ExportFormat format, QByteArray *bytes);

#include "export/ExportFile.inl"
