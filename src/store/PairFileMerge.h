#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

// Merging a pair file (.not, .ref) that another program saved while this run
// had its own changes: chapter by chapter, against the file as this run read
// it.

// Chapter number to the value line as stored (notes keep the separator).
using PairValues = std::map<int, QString>;

// The pairs of a file for a book of chapterCount chapters, read as the book
// reads them (the later of two pairs wins). *whole is false when part of the
// file was not taken.
PairValues pairValuesOf(const QByteArray &bytes, int chapterCount, bool *whole = nullptr);
QByteArray pairValuesBytes(const PairValues &values);

// Merges one chapter's value that both sides changed; nothing when the two
// changes cannot be put together.
using ValueMerge
    = std::function<std::optional<QString>(const QString &base, const QString &ours, const QString &theirs)>;

struct PairMerge
{
    PairValues values;
    // Chapters both sides changed that could not be merged: they keep ours.
    QList<int> conflicts;
};

// A chapter only one side changed takes that side's value; one both changed
// goes to mergeValue, or is a conflict.
PairMerge mergePairValues(
    const PairValues &base, const PairValues &ours, const PairValues &theirs, const ValueMerge &mergeValue = {});
