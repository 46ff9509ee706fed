#pragma once

#include <QString>

// The reading window's answer to a data directory without verse texts (none
// given with --texts, none installed): the reader picks a verse file in the
// folder that holds the texts, and that folder's verse files are copied in.
// True when the directory has texts afterwards; a failed copy is reported.
bool offerVerseTexts(const QString &dataDir);
