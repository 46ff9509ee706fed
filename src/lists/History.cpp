/*
 * Keeps a newest-first list: the entry goes in front, then its older copy or the overflow goes.
 */
#include "lists/History.h"

void addToHistory(QStringList &history, const QString &entry)
{
    history.prepend(entry);
    const qsizetype older = history.indexOf(entry, 1);
    if (older > 0)
        history.removeAt(older);
    if (history.size() > kHistoryLimit)
        history.removeLast();
}
