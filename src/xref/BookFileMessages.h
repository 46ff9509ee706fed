#pragma once

#include <QObject>
#include <QStringList>

class BookSaves;
class Catalogue;
class QWidget;

// What the reader is told of his note and cross-reference files while he
// reads: one that could not be read or is damaged, the copy kept of a
// damaged one, a save that failed, another program's version kept beside
// this run's.
class BookFileMessages : public QObject
{
    Q_OBJECT

public:
    explicit BookFileMessages(QWidget *window);

    // Tells of the saves' failures, conflicts and copies as they happen.
    void follow(BookSaves &saves);

    // Each file the catalogue could not read since it was last asked, once;
    // `told`, when given, is one the reader has just been told of otherwise.
    void reportUnreadable(Catalogue &catalogue, const QString &told = QString());

    // At exit one message lists everything that could not be saved.
    void leaveFailuresToExit() { m_failuresToExit = true; }

private:
    void saveFailed(const QString &what, const QString &error);
    void conflictKept(const QString &path, const QString &copy);
    void backedUp(const QString &copy);

    QWidget *m_window;
    QStringList m_announcedBackups; // copies of damaged files already named to the reader
    bool m_failuresToExit = false;
};
