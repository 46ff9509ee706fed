#pragma once

// What the tool windows need of the reading window: where it stands and a
// way to show another passage there.
class ReadingPlace
{
public:
    virtual ~ReadingPlace() = default;

    // Shows verse k of chapter j of book i (all 1-based), reporting a chapter
    // outside the book itself.
    virtual void ShowVerse(int i, int j, int k) = 0;
    // The book (1-based, 0 when none) and chapter in the selectors.
    virtual int currentBook() const = 0;
    virtual int currentChapter() const = 0;
    // The verse the selectors show (1-based, 0 when none): a cross
    // reference made now is made from it.
    virtual int currentVerse() const { return 0; }
};
