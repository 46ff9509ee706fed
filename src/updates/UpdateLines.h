#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The lines of a text update file. Everything here works on the raw
// Windows-1252 bytes: the markers, digits, ":" and " X" are ASCII, and verse
// text is copied through untouched, byte for byte.

enum class UpdateLineKind
{
    Comment, // "#..."
    Extension, // "*ext": the extension of the following sections' files
    End, // exactly "@": the end of the update
    Section, // "@name": a section for the book file name.ext
    Data // anything else: a verse line of the open section
};

UpdateLineKind classifyUpdateLine(QByteArrayView line);

// Chapter and verse of a verse line, compared chapter first.
struct VerseKey
{
    int chapter = 0;
    int verse = 0;

    friend bool operator<(const VerseKey &a, const VerseKey &b)
    {
        return a.chapter != b.chapter ? a.chapter < b.chapter : a.verse < b.verse;
    }
    friend bool operator==(const VerseKey &a, const VerseKey &b)
    {
        return a.chapter == b.chapter && a.verse == b.verse;
    }
};

// The key of "chapter:verse text": the number before the first ":" and the
// number from just after it up to the next space (each the value of its
// leading digits, 0 when none). Nothing when the line has no ":".
std::optional<VerseKey> verseKeyOf(QByteArrayView line);

// A line whose text from its first space on is exactly " X" removes its verse.
bool isDeletionLine(QByteArrayView line);

// A file name part from an update file ("@name", "*ext") that cannot leave
// the text directory: not empty, no "/", "\", "..", NUL, no leading dot.
bool isPlainNamePart(QByteArrayView part);

// An update file's bytes as the rest of the installation reads them:
// Windows-1252. A UTF-8 byte-order mark before the first line is dropped; a
// file that is valid UTF-8 and holds characters beyond ASCII was written as
// UTF-8 (a Windows-1252 text with such characters almost never is) and is
// converted, so its verse text reaches the book files as the reader sees it.
struct UpdateFileText
{
    QByteArray bytes;
    bool readAsUtf8 = false;
    // Converting stops at a character Windows-1252 cannot hold: its line
    // (from 1) and the character, bytes then empty.
    int unstorableLine = 0;
    QString unstorable;
};

UpdateFileText decodeUpdateFile(const QByteArray &file);
