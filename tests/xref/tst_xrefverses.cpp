/*
 * Checks XRefVerses mostly through the exact bytes it leaves on disk, and otherwise through the
 * verse it returns for a key. Each test has a data directory of its own, filled either by
 * recording verses or by writing a prepared file. Saving goes through saveIfChanged, whose
 * SaveNotice tells whether a backup was made, another program's changes were merged or a
 * conflicting version was kept. Where two programs are needed, two XRefVerses objects on one
 * directory play them.
 */
#include "Fixture.h"
#include "SeparatedText.h"
#include "store/BookFiles.h"
#include "xref/XRefVerses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

using Key = XRefVerses::Key;

// A key is the book, the chapter, the reference and its text. The verse is the value stored under
// it, so recording the same key again replaces the verse.
const Key kSign {QStringLiteral("Mt"), 1, QStringLiteral("Is 7:14"), QStringLiteral("sign")};
// The æ takes one byte in Windows-1252 but two in UTF-8, so a file written in the wrong encoding
// fails the byte comparison.
const Key kLatin {QStringLiteral("Gn"), 2, QStringLiteral("Ex 3:4-6"), QStringLiteral("cælum")};
// Chapter 10 shows that chapters sort as numbers: as text, "10" would come before the "2" of
// kLatin. The empty text must still leave its separator at the end of the line.
const Key kEmpty {QStringLiteral("Gn"), 10, QStringLiteral("Ps 22:1"), QString()};

QString path(const DataDirFixture &data)
{
    return data.filePath(QLatin1String(XRefVerses::kFileName));
}

// Puts the reason for a failed save in the test log, since QVERIFY around the call would only
// report false.
bool save(XRefVerses &verses, SaveNotice *notice = nullptr)
{
    QString error;
    const bool saved = verses.saveIfChanged(&error, notice);
    if (!saved)
        qWarning("%s", qPrintable(error));
    return saved;
}

} // namespace

// The file of the verses the cross references were made from: its bytes,
// what it does with a damaged file, and two programs saving it.
class TestXRefVerses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsTheStoredForm()
    {
        DataDirFixture data;
        {
            XRefVerses verses(data.path());
            verses.record(kSign, 23);
            verses.record(kLatin, 5);
            verses.record(kEmpty, 1);
            QVERIFY(save(verses));
        }
        // Windows-1252, CR LF, the separator between the fields, sorted.
        QCOMPARE(data.readFile(QLatin1String(XRefVerses::kFileName)),
            bytes("Gn|2|5|Ex 3:4-6|cælum\r\nGn|10|1|Ps 22:1|\r\nMt|1|23|Is 7:14|sign\r\n"));
        // A second object has only the file to go by, so these verses cannot come from what the
        // first one held in memory.
        XRefVerses again(data.path());
        QCOMPARE(again.verseOf(kSign), 23);
        QCOMPARE(again.verseOf(kLatin), 5);
        QCOMPARE(again.verseOf(kEmpty), 1);
        // A key that differs only in its text is another entry, and 0 is the answer for an entry
        // without a verse.
        QCOMPARE(again.verseOf({QStringLiteral("Mt"), 1, QStringLiteral("Is 7:14"), QStringLiteral("other")}), 0);
    }

    void noRecordLeavesNoFile()
    {
        DataDirFixture data;
        data.writeFile(QLatin1String(XRefVerses::kFileName), bytes("Mt|1|23|Is 7:14|sign\r\n"));
        XRefVerses verses(data.path());
        // Reading alone writes nothing.
        QVERIFY(save(verses));
        QVERIFY(QFile::exists(path(data)));
        // Once the last record is gone, saving removes the file instead of leaving an empty one.
        verses.clear();
        QVERIFY(save(verses));
        QVERIFY(!QFile::exists(path(data)));
    }

    void damagedLinesAreLeftOutAndTheFileKept_data()
    {
        // Each row holds one good line for kSign with verse 23 next to something that cannot be
        // kept, so one test body fits them all.
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("four fields") << bytes("Mt|1|23|Is 7:14|sign\r\nGn|2|Ex 3:4-6|x\r\n");
        QTest::newRow("no chapter number") << bytes("Gn|two|5|Ex 3:4-6|x\r\nMt|1|23|Is 7:14|sign\r\n");
        // Verse 0 cannot be a stored value, because verseOf returns 0 for an entry that has none.
        QTest::newRow("verse 0") << bytes("Mt|1|23|Is 7:14|sign\r\nGn|2|0|Ex 3:4-6|x\r\n");
        QTest::newRow("blank line") << bytes("\r\nMt|1|23|Is 7:14|sign\r\n");
        // The later line wins, 23 over 2, yet the repeat counts as damage and the file is still
        // backed up.
        QTest::newRow("given twice") << bytes("Mt|1|2|Is 7:14|sign\r\nMt|1|23|Is 7:14|sign\r\n");
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end. The literal is split after \xfe because a digit following it would be read as
        // part of the hex escape.
        QTest::newRow("bytes of another file") << QByteArray("\x00\x01\xff\r\nMt\xfe"
                                                             "1\xfe"
                                                             "23\xfeIs 7:14\xfesign",
            25);
    }

    void damagedLinesAreLeftOutAndTheFileKept()
    {
        QFETCH(QByteArray, file);
        DataDirFixture data;
        data.writeFile(QLatin1String(XRefVerses::kFileName), file);
        XRefVerses verses(data.path());
        // What could be read is there.
        QCOMPARE(verses.verseOf(kSign), 23);
        QCOMPARE(verses.records().size(), size_t(1));
        // Before the first rewrite drops the rest, the file is copied aside.
        verses.record(kLatin, 5);
        SaveNotice notice;
        QVERIFY(save(verses, &notice));
        QCOMPARE(notice.backup, path(data) + QStringLiteral(".bak"));
        // The copy has to match the damaged file byte for byte, including the lines that could not
        // be read.
        QCOMPARE(data.readFile(QLatin1String(XRefVerses::kFileName) + QStringLiteral(".bak")), file);
        QCOMPARE(data.readFile(QLatin1String(XRefVerses::kFileName)),
            bytes("Gn|2|5|Ex 3:4-6|cælum\r\nMt|1|23|Is 7:14|sign\r\n"));
    }

    void aLastLineWithoutItsEndIsRead()
    {
        DataDirFixture data;
        data.writeFile(QLatin1String(XRefVerses::kFileName), bytes("Mt|1|23|Is 7:14|sign"));
        XRefVerses verses(data.path());
        QCOMPARE(verses.verseOf(kSign), 23);
        verses.record(kLatin, 5);
        SaveNotice notice;
        QVERIFY(save(verses, &notice));
        // A missing last line end is not damage: the line counts in full and no backup is made.
        QVERIFY(notice.backup.isEmpty());
    }

    void anUnreadableFileIsNeverWritten()
    {
        DataDirFixture data;
        // A directory under the file's name cannot be opened as a file, whatever rights the test
        // runs with.
        QVERIFY(QDir(data.path()).mkdir(QLatin1String(XRefVerses::kFileName)));
        XRefVerses verses(data.path());
        QCOMPARE(verses.verseOf(kSign), 0);
        verses.record(kSign, 23);
        QString error;
        // Called directly and not through save, because here failure is expected and the error
        // text is checked.
        QVERIFY(!verses.saveIfChanged(&error));
        QVERIFY2(error.startsWith(path(data) + QStringLiteral(": not saved")), qPrintable(error));
        QVERIFY(QFileInfo(path(data)).isDir());
    }

    void anEntryThatLeavesItsChapterLosesItsVerse()
    {
        DataDirFixture data;
        XRefVerses verses(data.path());
        // A chapter's value is a run of reference and text pairs, each part ended by the
        // separator. This one has three entries: the sign twice, and Lc 1:31 with an empty text.
        const QString was = value("Is 7:14|sign|Is 7:14|sign|Lc 1:31||");
        verses.record(kSign, 23);
        // One of two like entries deleted: the other keeps the verse.
        QVERIFY(!verses.valueChanged(QStringLiteral("Mt"), 1, was, value("Is 7:14|sign|Lc 1:31||")));
        QCOMPARE(verses.verseOf(kSign), 23);
        // The last one deleted, and the deletion taken back.
        QVERIFY(verses.valueChanged(QStringLiteral("Mt"), 1, value("Is 7:14|sign|"), value("Lc 1:31||")));
        QCOMPARE(verses.verseOf(kSign), 0);
        // Nothing records the verse again here. It comes back because the entry reappears in the
        // chapter's value, so a dropped verse has to be remembered for as long as the deletion can
        // be taken back.
        QVERIFY(verses.valueChanged(QStringLiteral("Mt"), 1, value("Lc 1:31||"), value("Is 7:14|sign|")));
        QCOMPARE(verses.verseOf(kSign), 23);
        // Another chapter's value is no change of this one.
        QVERIFY(!verses.valueChanged(QStringLiteral("Mt"), 2, value("Is 7:14|sign|"), QString()));
        QCOMPARE(verses.verseOf(kSign), 23);
    }

    void anEditedEntryKeepsItsVerse()
    {
        DataDirFixture data;
        XRefVerses verses(data.path());
        verses.record(kSign, 23);
        const Key edited {QStringLiteral("Mt"), 1, QStringLiteral("Is 7:15"), QStringLiteral("a sign")};
        // The new key gets its verse while the old one still has it. The change of value then
        // drops the old key, whose entry has left the chapter, and keeps the edited one.
        verses.copyVerse(kSign, edited);
        verses.valueChanged(QStringLiteral("Mt"), 1, value("Is 7:14|sign|"), value("Is 7:15|a sign|"));
        QCOMPARE(verses.verseOf(edited), 23);
        QCOMPARE(verses.verseOf(kSign), 0);
        QVERIFY(save(verses));
        QCOMPARE(data.readFile(QLatin1String(XRefVerses::kFileName)), bytes("Mt|1|23|Is 7:15|a sign\r\n"));
    }

    // Two programs read the file, then each saves its own change: the
    // second keeps what the first saved, additions and deletions alike.
    void twoProgramsKeepEachOthersVerses()
    {
        DataDirFixture data;
        data.writeFile(QLatin1String(XRefVerses::kFileName), bytes("Gn|10|1|Ps 22:1|\r\n"));
        XRefVerses first(data.path());
        XRefVerses second(data.path());
        // Asking both before either saves makes sure that each has loaded the old file, so the
        // second save meets a file changed since it was read.
        QCOMPARE(first.verseOf(kEmpty), 1);
        QCOMPARE(second.verseOf(kEmpty), 1);

        first.record(kSign, 23);
        first.valueChanged(QStringLiteral("Gn"), 10, value("Ps 22:1||"), QString());
        QVERIFY(save(first));
        second.record(kLatin, 5);
        SaveNotice notice;
        QVERIFY(save(second, &notice));
        QVERIFY(notice.merged);
        // The two changed different entries, so the merge needs no choice: kSign is added, kEmpty
        // stays deleted and kLatin joins them.
        QVERIFY(notice.conflict.isEmpty());
        QCOMPARE(data.readFile(QLatin1String(XRefVerses::kFileName)),
            bytes("Gn|2|5|Ex 3:4-6|cælum\r\nMt|1|23|Is 7:14|sign\r\n"));
        // Saving also brings the merged result into memory, so the second now answers as the file
        // does.
        QCOMPARE(second.verseOf(kSign), 23);
        QCOMPARE(second.verseOf(kEmpty), 0);

        // The first gives the entry the second has just saved another verse:
        // the first's is saved, the second's file kept beside it.
        first.record(kLatin, 7);
        QVERIFY(save(first, &notice));
        QCOMPARE(notice.conflict, path(data) + QStringLiteral(".conflict"));
        QCOMPARE(data.readFile(QLatin1String(XRefVerses::kFileName) + QStringLiteral(".conflict")),
            bytes("Gn|2|5|Ex 3:4-6|cælum\r\nMt|1|23|Is 7:14|sign\r\n"));
        // Only the disputed entry goes from 5 to 7. The sign's line is the same in both files.
        QCOMPARE(data.readFile(QLatin1String(XRefVerses::kFileName)),
            bytes("Gn|2|7|Ex 3:4-6|cælum\r\nMt|1|23|Is 7:14|sign\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestXRefVerses)
#include "tst_xrefverses.moc"
