#pragma once

#include <QString>

class QWidget;

// The reading window's answer to a data directory without verse texts (none
// given with --texts, none installed): the reader picks a verse file in the
// folder that holds the texts, and that folder's verse files are copied in.
// True when the directory has texts afterwards; a failed copy is reported.
bool offerVerseTexts(const QString &dataDir);

// Tells the reader which books have no text (a verse file missing, unreadable
// or holding no verse), so that they are not found empty one by one. Says
// nothing when every book has its text; true when it said something.
bool reportBooksWithoutText(QWidget *parent, const QString &dataDir);
