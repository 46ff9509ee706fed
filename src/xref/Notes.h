#pragma once

#include <QString>

class clsBook;

// A chapter's note: free text whose line breaks are CR LF in memory and the
// separator character in the book's note file.
namespace Notes {

// The note as the note window's text box holds it (line breaks "\n"), and back.
QString forEditor(const QString &note);
QString fromEditor(const QString &text);

// Stores the note of the chapter (which the book must have) and rewrites the
// book's note file whole, as it is done after every edit. False with
// "path: reason" when the file could not be written; the note stays stored in
// memory either way, so the next edit writes it.
bool storeNote(clsBook &book, int chapter, const QString &note, QString *error = nullptr);

} // namespace Notes
