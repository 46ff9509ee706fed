#pragma once

#include <QString>
#include <QStringList>

constexpr int kHistoryLimit = 20;

// Puts a shown passage on top of the history: an equal older entry is
// removed and the list keeps at most kHistoryLimit entries.
void addToHistory(QStringList &history, const QString &entry);
