#pragma once

#include <QByteArray>
#include <QByteArrayView>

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
