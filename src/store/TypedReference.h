#pragma once

#include "store/PsalmNumbering.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// A passage as a reader types it: a book name (see BookNames.h), then
// optionally a chapter, ":" "," or "." and a verse, then optionally a range
// after "-", an en dash or an em dash ("Jo 3:16-18", "Gn 1:1–2:3",
// "Ps 22-24"). Spaces may stand anywhere between the parts. A book alone
// starts at its chapter 1 (chapterTyped tells it from "Gn 1"), a chapter
// alone at its verse 1. Numbers are as typed, or in the Vulgate's numbering
// when psalms are typed in the Hebrew one; nothing is checked against the
// book here.
struct TypedReference
{
    enum class Problem
    {
        None,
        Empty, // nothing but spaces
        NoBook, // starts with a number that names no book
        UnknownBook,
        AmbiguousBook,
        AcrossBooks, // a range ending in another book ("Gn 50-Ex 2")
        PastHebrewPsalm, // a verse beyond a psalm as the Hebrew numbers it ("Ps 9:25")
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
    QString note; // the book's Douay-Rheims name where the typed one differs
    int hebrewVerses = 0; // with PastHebrewPsalm: the psalm's verses

    bool ok() const { return problem == Problem::None; }

    // One line for the reader naming what was not understood and, for a
    // book name, the closest names; empty when understood.
    QString message() const;
};

TypedReference parseTypedReference(
    QStringView text, PsalmNumbering::Numbering psalms = PsalmNumbering::Numbering::Vulgate);

// Passages parted by ";" ("Ps 22; Ps 23", "Jo 3:16; 1 Jn 4:8"). A part of
// numbers alone ("Ps 22; 23") is in the book before it. Each part carries
// its own problem; empty parts are left out, and a text of none gives one
// part with Problem::Empty.
QList<TypedReference> parseTypedPassages(
    QStringView text, PsalmNumbering::Numbering psalms = PsalmNumbering::Numbering::Vulgate);
