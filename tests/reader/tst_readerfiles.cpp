/*
 * Puts damaged, unreadable or oversized files into a fresh data folder, runs the reading window
 * over them and checks the dialogs told and the bytes left behind. The files must be written
 * before start(), because the window reads them from then on, and the folder is compared after
 * exit(), when pending changes have been saved. Genesis is book 1, Exodus 2 and Leviticus 3, with
 * chapters also counted from 1. The last test needs no window and calls needsWrapAnywhere()
 * directly.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "reader/FrmMain.h"
#include "reader/LongLines.h"
#include "settings/SettingsStore.h"
#include "store/Book.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

// What the reading window does with the reader's files that it could not
// read whole: it says so once, changes none of them in a session that only
// reads, and keeps a copy of a damaged one before rewriting it.
class TestReaderFiles : public ReadingWindowTest
{
    Q_OBJECT

private:
    // The messages in the order they were shown, so index 0 is the first one told.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const DialogRecorder::Shown &s : m_dialogs->shown)
            texts << s.text;
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        makeFixture();
        // One number for each chapter, giving its verses: Genesis gets three chapters of three
        // verses, Exodus one chapter of two.
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {3, 3, 3});
        m_data->writeGeneratedBook(QStringLiteral("Ex"), {2});
    }

    void cleanup()
    {
        // Dialogs are expected here, so each test counts its own and none are checked at this
        // point. This also runs after the rows that never start a window.
        closeWindow();
        m_dialogs.reset();
    }

    void readingOnlyChangesNoFile()
    {
        // Chapter 99 does not exist in the three-chapter Genesis, and the headings are out of
        // order. The bytes are given as escapes because the comparison after the exit is byte for
        // byte, line ends included.
        const QByteArray refs = " 1 \r\nEx 1:1\xfe\xfe\r\n 99 \r\nEx 2:1\xfe\xfe\r\n 3 \r\nEx 1:2\xfe\xfe\r\n";
        // The heading of chapter 2 has no text after it.
        const QByteArray notes = " 1 \nfirst\n 2 \n";
        m_data->writeFile(QStringLiteral("Gn.ref"), refs);
        m_data->writeFile(QStringLiteral("Gn.not"), notes);
        // A heading without the surrounding spaces, and a star after the reference: this file
        // brings no dialog, but it too must come out of the session unchanged.
        m_data->writeFile(QStringLiteral("Ex.ref"), "1\r\nGn 1:1*\xfe\xfe\r\n");
        start();
        // Both damaged files of Genesis are told as it is read, once each.
        QCOMPARE(m_dialogs->shown.size(), 2);
        // The notes are told before the references, so the order of the two indexes matters.
        QVERIFY2(shownTexts()[0].startsWith(QStringLiteral("Part of the notes of Genesis in %1 could not be read")
                                                .arg(m_data->filePath(QStringLiteral("Gn.not")))),
            qPrintable(shownTexts()[0]));
        // The message already names the copy, though none is made as long as nothing is rewritten;
        // the folder listing at the end shows that.
        QVERIFY2(shownTexts()[1].contains(m_data->filePath(QStringLiteral("Gn.ref.bak"))), qPrintable(shownTexts()[1]));
        // Leaves Genesis and comes back, which must neither repeat the messages nor mark a file as
        // changed.
        m_window->ShowVerse(2, 1, 2);
        m_window->ShowVerse(1, 3, 1);
        exit();
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.ref")), refs);
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not")), notes);
        QCOMPARE(m_data->readFile(QStringLiteral("Ex.ref")), QByteArray("1\r\nGn 1:1*\xfe\xfe\r\n"));
        // The exact list, sorted by name, also catches a stray backup or temporary file.
        QCOMPARE(QDir(m_data->path()).entryList(QDir::Files),
            (QStringList {QStringLiteral("Ex.ref"), QStringLiteral("Gn.not"), QStringLiteral("Gn.ref")}));
    }

    void unreadableFileIsReportedOnceAndKept()
    {
        // A folder in the file's place cannot be read as a file by any user, whereas removed
        // permissions would not stop root.
        QVERIFY(QDir(m_data->path()).mkdir(QStringLiteral("Gn.ref")));
        start();
        QCOMPARE(m_dialogs->shown.size(), 1);
        const QString text = m_dialogs->shown[0].text;
        QVERIFY2(text.contains(m_data->filePath(QStringLiteral("Gn.ref"))), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("not a regular file")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Genesis")), qPrintable(text));
        QCOMPARE(m_dialogs->shown[0].icon, Dialogs::Icon::Warning);

        // Going to Exodus and back gives the window a chance to report the same file again.
        m_window->ShowVerse(2, 1, 1);
        m_window->ShowVerse(1, 2, 1);
        QCOMPARE(m_dialogs->shown.size(), 1);

        // A change that cannot be saved into it is said so at exit.
        m_window->catalogue().book(1).chapters().Item(2).setXRef(QStringLiteral("Ex 1:1\u00fe\u00fe"));
        // The changed reference of chapter 2 now has to go into Gn.ref, which is still a folder,
        // so the save fails and gives the second dialog.
        exit();
        QCOMPARE(m_dialogs->shown.size(), 2);
        QVERIFY2(m_dialogs->shown[1].text.contains(m_data->filePath(QStringLiteral("Gn.ref"))),
            qPrintable(m_dialogs->shown[1].text));
        // The failed save must not have put a file in place of the folder.
        QVERIFY(QFileInfo(m_data->filePath(QStringLiteral("Gn.ref"))).isDir());
    }

    void damagedFileIsCopiedBeforeItIsRewritten()
    {
        // Chapter 1 is whole, while the heading of chapter 2 ends the file without a reference.
        const QByteArray refs = " 1 \r\nEx 1:1\xfe\xfe\r\n 2 \r\n";
        m_data->writeFile(QStringLiteral("Gn.ref"), refs);
        start();
        // A change in chapter 3, away from the damage, is enough to have the whole file rewritten.
        m_window->catalogue().book(1).chapters().Item(3).setXRef(QStringLiteral("Ex 2:1\u00fe\u00fe"));
        exit();
        const QString backup = m_data->filePath(QStringLiteral("Gn.ref.bak"));
        // Still the one dialog from reading: making the copy and rewriting the file add none.
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY2(m_dialogs->shown[0].text.contains(backup), qPrintable(m_dialogs->shown[0].text));
        // The copy has the bytes from before the rewrite, including the bare heading that the new
        // file drops.
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.ref.bak")), refs);
        // Chapter 1 is carried over, the empty chapter 2 is left out and chapter 3 is added. Each
        // U+00FE set above is stored as the single byte FE.
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.ref")),
            QByteArray(" 1 \r\nEx 1:1\xfe\xfe\r\n 3 \r\nEx 2:1\xfe\xfe\r\n"));
    }

    // A 1 MB verse without a space would take minutes to lay out at word
    // boundaries; its chapter is wrapped anywhere, and the others as before.
    void veryLongVerseLineIsWrappedAnywhere()
    {
        // 1 << 20 is 1,048,576 characters in a single run.
        const QString huge(1 << 20, QLatin1Char('x'));
        m_data->writeBook(QStringLiteral("Lv"), {QStringLiteral("1:1 Vocavit"), QStringLiteral("1:2 ") + huge},
            {QStringLiteral("1:1 And"), QStringLiteral("1:2 ") + huge});
        start();
        auto *latin = m_window->findChild<QPlainTextEdit *>(QStringLiteral("txtLatin"));
        auto *english = m_window->findChild<QPlainTextEdit *>(QStringLiteral("txtEnglish"));
        // The window opens on another chapter, so this is the ordinary mode to which the panes
        // must return at the end.
        QCOMPARE(english->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

        m_window->ShowVerse(3, 1, 2);
        QCOMPARE(latin->wordWrapMode(), QTextOption::WrapAnywhere);
        QCOMPARE(english->wordWrapMode(), QTextOption::WrapAnywhere);
        // Nothing is cut: the whole verse is there, laid out on many lines.
        const QTextBlock verse = english->document()->findBlockByNumber(1);
        // Blocks count from 0, so block 1 is the second verse. The two extra characters are the
        // verse number and its space; the "1:" of the file is not shown.
        QCOMPARE(verse.text().size(), huge.size() + 2);
        // A plain text edit lays out a block when it is needed; asking for the rectangle forces
        // that, and without it the line count below could be read before the lines exist.
        english->document()->documentLayout()->blockBoundingRect(verse);
        // At 1000 lines each would hold over a thousand characters, far more than the pane has
        // room for, so a greater count shows real wrapping.
        QVERIFY(verse.layout()->lineCount() > 1000);

        m_window->ShowVerse(1, 2, 1);
        QCOMPARE(latin->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QCOMPARE(english->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    void longRunsWithoutWhiteSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("anywhere");
        // Built from the constant itself, so the rows on both sides of the limit move with it when
        // it is changed.
        const QString longest(kLongestRunWrappedAtWords, QLatin1Char('x'));
        QTest::newRow("ordinary verse") << QStringLiteral("1 In principio creavit Deus") << false;
        QTest::newRow("longest run wrapped at words") << longest << false;
        QTest::newRow("one character more") << longest + QLatin1Char('x') << true;
        // Far longer than the limit as a whole, but each space starts a new run: it is the run
        // that counts, not the length of the text.
        QTest::newRow("long, but with spaces") << (longest + QLatin1Char(' ')).repeated(50) << false;
        QTest::newRow("line breaks part runs") << longest + QStringLiteral("\r\n") + longest << false;
        // Wherever a run lies in the text.
        for (const int before : {1, 999, 1999, 2000, 2001, 4001}) {
            // Exactly the given number of characters, ending in a space so that the run starts
            // fresh: 999 gives 499 pairs, which is 998, and one more space.
            const QString words = QStringLiteral("a ").repeated(before / 2) + QString(before % 2, QLatin1Char(' '));
            QTest::addRow("longest run after %d characters", before) << words + longest + QStringLiteral(" b") << false;
            QTest::addRow("longer run after %d characters", before) << words + longest + QStringLiteral("x b") << true;
        }
        // Here the run is ended by the end of the text and not by a space, so a check made just at
        // white space would miss it.
        QTest::newRow("longer run at the end")
            << QStringLiteral("a ").repeated(3000) + longest + QLatin1Char('x') << true;
    }

    void longRunsWithoutWhiteSpace()
    {
        QFETCH(QString, text);
        QFETCH(bool, anywhere);
        QCOMPARE(needsWrapAnywhere(text), anywhere);
    }
};

QTEST_MAIN(TestReaderFiles)
#include "tst_readerfiles.moc"
