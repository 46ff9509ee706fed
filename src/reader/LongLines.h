#pragma once

#include <QStringView>

// Qt lays out a run of text without a break opportunity in a time that grows
// with the square of its length: 100,000 characters take seconds, 1 MB
// minutes. A pane whose text holds a run longer than this is wrapped
// anywhere instead of at word boundaries, which lays out in linear time;
// ordinary texts keep their word wrapping.
constexpr qsizetype kLongestRunWrappedAtWords = 2000;

// True when some run of characters without white space is longer than
// kLongestRunWrappedAtWords.
bool needsWrapAnywhere(QStringView text);
