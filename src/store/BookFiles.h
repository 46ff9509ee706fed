#pragma once

#include "store/Book.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// The byte-level formats of the per-book files: verse files (.lat, .eng) and
// the chapter-number/value pair files (.not, .ref). All Windows-1252, CR LF.

// The character that stands for a line break in a stored note and separates
// the fields of cross-reference strings and bookmark data.
constexpr char16_t kSeparator = u'\u00fe';

QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text);
// Whether one of the 256 byte values stands for the character, so that it
// comes back as it was from a file. Asked on every keystroke in guarded boxes.
bool fitsWindows1252(QChar c);

// Value of the leading decimal digits after leading spaces; 0 when there are
// none. Saturates instead of overflowing.
int leadingNumber(QStringView text);

// Builds a book's chapters from its Latin and English verse files.
Chapters parseVerseFiles(const QByteArray &latin, const QByteArray &english);

// Sets the Note (separator turned back into CR LF) or XRef of the chapters
// from a pair file. Stops silently at the first bad pair: a chapter outside
// the book or a final unpaired line. False when the file was not taken whole
// (a bad pair, or a chapter given twice, where the later pair wins), so that
// rewriting it would drop part of it.
bool applyNoteFile(Chapters &chapters, const QByteArray &bytes);
bool applyRefFile(Chapters &chapters, const QByteArray &bytes);

// The bytes of the pair files as the program writes them.
QByteArray noteFileBytes(const Chapters &chapters);
QByteArray refFileBytes(const Chapters &chapters);

// Replaces the file whole, or leaves the old one untouched on failure.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
