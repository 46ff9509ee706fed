/*
 * Decides for a table of data directories whether each language's index is current, stale or
 * missing, and which ones have to be built. Each row starts from the same texts and index files
 * with fixed times, then leaves out index files, adds a stale mark or changes one path. What
 * counts is which files exist and how old they are; the index files hold no real index. The same
 * directory is then asked through indexStates(), indexState() and indexesToBuild(), whose answers
 * must agree.
 */
#include "Fixture.h"
#include "search/IndexState.h"

#include <QDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

// Makes IndexState known to Qt's type system, which a test data column of this type needs.
Q_DECLARE_METATYPE(IndexState)

namespace {

// Two books' texts at one time and both indexes built ten seconds later.
constexpr qint64 kTextsMs = qint64(1700000000) * 1000;
// The offsets in the rows are counted from this time, so 0 means a text exactly as old as the
// indexes.
constexpr qint64 kBuiltMs = kTextsMs + 10000;

// Sets access and modification time alike, on a file or a folder, and returns false if the system
// refuses. The milliseconds are split into seconds and nanoseconds: 1700000010001 becomes
// 1700000010 s and 1000000 ns.
bool setModified(const QString &path, qint64 ms)
{
    const timespec when {time_t(ms / 1000), long(ms % 1000) * 1000000};
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

// Whether each index still matches the verse files: a table of data
// directories, each decided for both languages at once and one at a time.
class TestIndexState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decided_data()
    {
        QTest::addColumn<QStringList>("absent"); // index files not there
        QTest::addColumn<QString>("mark"); // a stale mark written
        QTest::addColumn<QString>("changed"); // a path under the directory changed after the build
        // Read only when "changed" names a path to be given a new time; it has no effect for an
        // empty value or "-text".
        QTest::addColumn<qint64>("changedAfterMs");
        QTest::addColumn<IndexState>("latin");
        QTest::addColumn<IndexState>("english");
        const QStringList none;
        const IndexState current = IndexState::Current;
        const IndexState stale = IndexState::Stale;
        const IndexState missing = IndexState::Missing;
        QTest::newRow("both current") << none << QString() << QString() << qint64(0) << current << current;
        QTest::newRow("no Latin index") << QStringList {"l.idx"} << QString() << QString() << qint64(0) << missing
                                        << current;
        // An index is a pair of files, and lacking either one makes it missing.
        QTest::newRow("no Latin property file")
            << QStringList {"l.idx.prop"} << QString() << QString() << qint64(0) << missing << current;
        QTest::newRow("no indexes") << QStringList {"l.idx", "e.idx"} << QString() << QString() << qint64(0) << missing
                                    << missing;
        // The mark is enough by itself: the texts in this row are all older than the index.
        QTest::newRow("English marked stale")
            << none << QStringLiteral("e.idx.stale") << QString() << qint64(0) << current << stale;
        QTest::newRow("a Latin text newer")
            << none << QString() << QStringLiteral("text/Gn.lat") << qint64(1000) << stale << current;
        // One millisecond is enough, so times must not be compared in whole seconds.
        QTest::newRow("an English text newer")
            << none << QString() << QStringLiteral("text/Ex.eng") << qint64(1) << current << stale;
        // Equal times count as current; a text has to be newer than the index to make it stale.
        QTest::newRow("a text of the same millisecond")
            << none << QString() << QStringLiteral("text/Gn.lat") << qint64(0) << current << current;
        // The suffix decides the language whatever its case. This file is not among the fixture's
        // texts, so decided() creates it.
        QTest::newRow("a name in capitals")
            << none << QString() << QStringLiteral("text/LV.LAT") << qint64(1000) << stale << current;
        QTest::newRow("a hidden file") << none << QString() << QStringLiteral("text/.Gn.lat") << qint64(1000) << current
                                       << current;
        QTest::newRow("another kind of file")
            << none << QString() << QStringLiteral("text/notes.txt") << qint64(1000) << current << current;
        QTest::newRow("a folder named like a book")
            << none << QString() << QStringLiteral("text/old.eng/") << qint64(1000) << current << current;
        // Each language is judged by itself: a newer English text makes the English index stale
        // and does not touch the missing Latin one.
        QTest::newRow("a newer text beside a missing index")
            << QStringList {"l.idx"} << QString() << QStringLiteral("text/Gn.eng") << qint64(1000) << missing << stale;
        // Without texts there is nothing newer than the indexes, so they stay current.
        QTest::newRow("no text folder") << none << QString() << QStringLiteral("-text") << qint64(0) << current
                                        << current;
    }

    void decided()
    {
        QFETCH(QStringList, absent);
        QFETCH(QString, mark);
        QFETCH(QString, changed);
        QFETCH(qint64, changedAfterMs);
        QFETCH(IndexState, latin);
        QFETCH(IndexState, english);

        DataDirFixture dir;
        for (const QString &book : {QStringLiteral("Gn"), QStringLiteral("Ex")}) {
            for (const QString &suffix : {QStringLiteral(".lat"), QStringLiteral(".eng")}) {
                const QString name = QStringLiteral("text/") + book + suffix;
                dir.writeFile(name, "1:1 verse\r\n");
                // Left alone, the file would have the present time, which is later than kBuiltMs,
                // and every index would look stale.
                QVERIFY(setModified(dir.filePath(name), kTextsMs));
            }
        }
        for (const QString &name : {QStringLiteral("l.idx"), QStringLiteral("l.idx.prop"), QStringLiteral("e.idx"),
                 QStringLiteral("e.idx.prop")}) {
            if (absent.contains(name))
                continue;
            dir.writeFile(name, "index");
            QVERIFY(setModified(dir.filePath(name), kBuiltMs));
        }
        if (!mark.isEmpty())
            dir.writeFile(mark, "{mark}");
        // The column is read in three ways: "-text" removes the text folder, a slash at the end
        // makes a folder, and another path is a file.
        if (changed == QLatin1String("-text")) {
            QVERIFY(QDir(dir.filePath(QStringLiteral("text"))).removeRecursively());
        } else if (changed.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(dir.filePath(changed)));
            QVERIFY(setModified(dir.filePath(changed), kBuiltMs + changedAfterMs));
        } else if (!changed.isEmpty()) {
            // setModified() cannot create a file, so one that is not there is written first. The
            // time has to be set after the writing, which would change it again.
            if (!QFileInfo::exists(dir.filePath(changed)))
                dir.writeFile(changed, "1:1 verse\r\n");
            QVERIFY(setModified(dir.filePath(changed), kBuiltMs + changedAfterMs));
        }

        const IndexStates both = indexStates(dir.path());
        QCOMPARE(both.latin, latin);
        QCOMPARE(both.english, english);
        QCOMPARE(indexState(dir.path(), SearchLanguage::Latin), latin);
        QCOMPARE(indexState(dir.path(), SearchLanguage::English), english);
        // Stale and missing both call for a build. The lists are compared in order, Latin before
        // English, so the row "no indexes" expects both in that order.
        QList<SearchLanguage> toBuild;
        if (latin != IndexState::Current)
            toBuild << SearchLanguage::Latin;
        if (english != IndexState::Current)
            toBuild << SearchLanguage::English;
        QCOMPARE(indexesToBuild(dir.path()), toBuild);
    }
};

QTEST_GUILESS_MAIN(TestIndexState)
#include "tst_indexstate.moc"
