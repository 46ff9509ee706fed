/*
 * Calls offerVerseTexts() and reportBooksWithoutText() directly, without a reading window, and
 * checks the files on disk as well as the dialogs shown. A DialogRecorder plays the user: answers
 * and file names are queued before the call, and the dialogs are read in their order afterwards.
 * Each test makes its own temporary directories, so nothing carries over to the next.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "reader/TextsPrompt.h"
#include "store/Catalogue.h"
#include "store/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QTest>

// A first start without texts: the reader points at a verse file and its
// folder's texts are copied into the data directory.
class TestTextsPrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chosenFolderIsCopied()
    {
        DataDirFixture source;
        source.writeGeneratedBook(QStringLiteral("Gn"), {2});
        source.writeGeneratedBook(QStringLiteral("Ex"), {1});
        QTemporaryDir data;
        DialogRecorder dialogs;
        dialogs.queueAnswer(true);
        // One file of one book is chosen, yet both books in both languages are expected below: the
        // choice only tells which folder to copy.
        dialogs.queueFileName(source.filePath(QStringLiteral("text/Ex.eng")));

        QVERIFY(offerVerseTexts(data.path()));
        QCOMPARE(QDir(data.filePath(QStringLiteral("text"))).entryList(QDir::Files, QDir::Name),
            (QStringList {"Ex.eng", "Ex.lat", "Gn.eng", "Gn.lat"}));
        // First the question, then the file dialog. A copy that succeeds adds no message of its
        // own.
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY(dialogs.shown[0].yesNo);
        QVERIFY(dialogs.shown[0].yesIsDefault);
        QVERIFY2(
            dialogs.shown[0].text.contains(data.filePath(QStringLiteral("text"))), qPrintable(dialogs.shown[0].text));
        QVERIFY(dialogs.shown[0].text.contains(QStringLiteral("Choose one of the verse files")));
    }

    void declinedOrCancelledCopiesNothing_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("declined") << false;
        QTest::newRow("file dialog cancelled") << true;
    }

    // Either way out returns false. Declining shows the question alone, one dialog; a yes leads on
    // to the file dialog, so cancelling there makes two.
    void declinedOrCancelledCopiesNothing()
    {
        QFETCH(bool, yes);
        QTemporaryDir data;
        DialogRecorder dialogs;
        dialogs.queueAnswer(yes); // the file dialog answers with no file
        QVERIFY(!offerVerseTexts(data.path()));
        // Not even an empty folder may be left behind.
        QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("text"))));
        QCOMPARE(dialogs.shown.size(), yes ? 2 : 1);
    }

    void failedCopyIsReported()
    {
        DataDirFixture source;
        source.writeGeneratedBook(QStringLiteral("Gn"), {1});
        QTemporaryDir parent;
        // The data directory cannot be made: a file stands in its way.
        const QString data = parent.filePath(QStringLiteral("data"));
        // Opening for writing creates an empty file under the name the directory would need, so
        // making the directory fails.
        QFile blocker(data);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DialogRecorder dialogs;
        dialogs.queueAnswer(true);
        dialogs.queueFileName(source.filePath(QStringLiteral("text/Gn.lat")));

        QVERIFY(!offerVerseTexts(data));
        // The question, the file dialog and then the warning, which must name the data directory.
        QCOMPARE(dialogs.shown.size(), 3);
        QCOMPARE(dialogs.shown[2].icon, Dialogs::Icon::Warning);
        QVERIFY2(dialogs.shown[2].text.contains(data), qPrintable(dialogs.shown[2].text));
    }

    // Books without text are named once at the start, rather than found
    // empty one by one; a whole set of texts gets no message.
    void booksWithoutTextAreNamed()
    {
        DataDirFixture data;
        for (int book = 1; book <= kBookCount; ++book)
            data.writeGeneratedBook(bookAbbrev(book), {1});
        DialogRecorder dialogs;
        // With both files present for each book from 1 to kBookCount, the answer is false and
        // nothing is shown.
        QVERIFY(!reportBooksWithoutText(nullptr, data.path()));
        QCOMPARE(dialogs.shown.size(), 0);

        // Exodus loses both files, while Abd keeps its Latin and has only an emptied English file.
        // One unusable file is enough for a book to be named, so the message counts 2 books.
        QVERIFY(QFile::remove(data.filePath(QStringLiteral("text/Ex.lat"))));
        QVERIFY(QFile::remove(data.filePath(QStringLiteral("text/Ex.eng"))));
        data.writeFile(QStringLiteral("text/Abd.eng"), QByteArray());
        QVERIFY(reportBooksWithoutText(nullptr, data.path()));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Dialogs::Icon::Warning);
        // Only the start of the message is compared, so what follows the list of books is left
        // open. Each book is listed with the reason for each of its files, missing or empty.
        QVERIFY2(dialogs.shown[0].text.startsWith(QStringLiteral("2 of the 73 books have no text in %1, so they show "
                                                                 "and find nothing: Ex (Ex.lat is missing, Ex.eng is "
                                                                 "missing), Abd (Abd.eng is empty).")
                                                      .arg(data.filePath(QStringLiteral("text")))),
            qPrintable(dialogs.shown[0].text));
    }
};

QTEST_MAIN(TestTextsPrompt)
#include "tst_textsprompt.moc"
