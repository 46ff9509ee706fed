#pragma once

#include <QString>

// The rules of a bookmark's passage box and of the create-reference dialog.

// The passages with a reference appended: " ; " between them when the
// passages are not empty, spaces trimmed from both ends.
QString appendedPassages(const QString &passages, const QString &reference);

// The passage of a passage list that a double-click at the caret (the start
// of the selection, counted from 0) points at.
struct FollowedPassage
{
    bool valid = false;
    // As far as it was read, cut before any "-": the text of the message for
    // an invalid passage.
    QString passage;
    int book = -1;
    int chapter = 0;
    int verse = 0;
    // The whole passage in the box, range included, trailing spaces not.
    int highlightStart = 0;
    int highlightLength = 0;
};
FollowedPassage followedPassage(const QString &text, int caret);

// "Abbrev C:V" from a confirmed dialog: the chapter's list position + 1 and
// the verse text exactly as typed.
QString lookupReferenceText(const QString &abbrev, int chapterPosition, const QString &verse);

// The verse text a confirmed dialog keeps: "1" when its leading number is 0
// (empty, not starting with a number, or 0).
QString confirmedVerseText(const QString &verse);
