#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// A passage as a reader types it: a book name (see BookNames.h), then
// optionally a chapter, ":" "," or "." and a verse, then optionally a range
// after "-", an en dash or an em dash ("Jo 3:16-18", "Gn 1:1–2:3",
// "Ps 22-24"). Spaces may stand anywhere between the parts. A book alone
// means its chapter 1, a chapter alone its verse 1. Numbers are as typed;
// nothing is checked against the book here.
struct TypedReference
{
    enum class Problem
    {
        None,
        Empty, // nothing but spaces
        NoBook, // starts with a number that names no book
        UnknownBook,
        AmbiguousBook,
        Malformed // the numbers after the book were not understood
    };

    Problem problem = Problem::Empty;
    int book = -1; // 1..73 when understood
    int chapter = 1;
    int verse = 1;
    bool chapterTyped = false;
    bool verseTyped = false;
    // The end of a range as typed; without a range the start. lastVerse 0:
    // to the end of lastChapter.
    int lastChapter = 1;
    int lastVerse = 0;

    QString text; // what was typed
    QString notUnderstood; // the part that was not understood
    QStringList suggestions; // book names to offer, best first

    bool ok() const { return problem == Problem::None; }

    // One line for the reader naming what was not understood and, for a
    // book name, the closest names; empty when understood.
    QString message() const;
};

TypedReference parseTypedReference(QStringView text);
