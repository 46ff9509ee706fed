#pragma once

#include <QString>

// A chapter's note: free text whose line breaks are CR LF in memory and the
// separator character in the book's note file.
namespace Notes {

// The note as the note window's text box holds it (line breaks "\n"), and back.
QString forEditor(const QString &note);
QString fromEditor(const QString &text);

} // namespace Notes
