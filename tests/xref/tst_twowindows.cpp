/*
 * Runs two editor processes against one data directory and checks the files after both have saved.
 * Both must report their read before either is told to go on, so each holds the data as it was
 * before the other's save. They then save one after the other, in a fixed order, which makes the
 * merged bytes predictable. The data table holds the arguments of both programs and the bytes
 * expected in the files.
 */
#include "Fixture.h"
#include "SeparatedText.h"
#include "bookmarks/BookmarkFile.h"
#include "store/BookFiles.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

// One editing program, started and left waiting after its reads.
std::unique_ptr<QProcess> startEditor(const QString &dataDir, const QStringList &edits)
{
    // If a check returns early from the test, the pointer destroys the QProcess, which kills a
    // program still waiting for its input.
    auto editor = std::make_unique<QProcess>();
    // Error output goes to the test's own, while standard output stays readable here for the
    // "read" line and the conflict message.
    editor->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor->start(QStringLiteral(TWO_WINDOWS_EDITOR), QStringList {dataDir} + edits);
    return editor;
}

} // namespace

// Two programs on one data directory, both started before either saves, as
// two windows are: the second to save keeps what the first saved.
class TestTwoWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theSecondSaveKeepsTheFirst_data()
    {
        // Each editor: name, cross reference from Gn chapter, to Ex chapter,
        // verse, note on Gn chapter, the verse the reference was made from.
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QByteArray>("gnRef");
        QTest::addColumn<QByteArray>("exRef");
        QTest::addColumn<QByteArray>("gnNot");
        QTest::addColumn<QByteArray>("gnNotConflict"); // empty: none kept
        QTest::addColumn<QByteArray>("verses");
        // W1 refers from Gn 1:2 to Ex 1:3, so its verses line is Gn|1|2|Ex 1:3|W1 and Ex 1 gets
        // the entry Gn 1:1*.
        QTest::newRow("other chapters") << QStringList {"W1", "1", "1", "3", "1", "2"}
                                        << QStringList {"W2", "2", "2", "5", "2", "3"}
                                        << bytes(" 1 \r\nEx 1:3|W1|\r\n 2 \r\nEx 2:5|W2|\r\n")
                                        << bytes(" 1 \r\nGn 1:1*|W1|\r\n 2 \r\nGn 2:1*|W2|\r\n")
                                        << bytes(" 1 \r\nW1\r\n 2 \r\nW2\r\n") << QByteArray()
                                        << bytes("Gn|1|2|Ex 1:3|W1\r\nGn|2|3|Ex 2:5|W2\r\n");
        // Here the merge shows: the second program's entry comes first, the two reciprocal entries
        // become one with its comment, and its note stays in Gn.not while W1's goes to the
        // conflict file.
        QTest::newRow("the same chapters")
            << QStringList {"W1", "1", "1", "3", "1", "2"} << QStringList {"W2", "1", "1", "5", "1", "3"}
            << bytes(" 1 \r\nEx 1:5|W2|Ex 1:3|W1|\r\n") << bytes(" 1 \r\nGn 1:1*|W2|\r\n") << bytes(" 1 \r\nW2\r\n")
            << bytes(" 1 \r\nW1\r\n") << bytes("Gn|1|2|Ex 1:3|W1\r\nGn|1|3|Ex 1:5|W2\r\n");
    }

    void theSecondSaveKeepsTheFirst()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        DataDirFixture data;
        data.writeGeneratedBook(QStringLiteral("Gn"), {3, 3});
        data.writeGeneratedBook(QStringLiteral("Ex"), {5, 5});

        const auto w1 = startEditor(data.path(), first);
        const auto w2 = startEditor(data.path(), second);
        for (QProcess *editor : {w1.get(), w2.get()}) {
            QVERIFY2(editor->waitForStarted(), qPrintable(editor->errorString()));
            // Also ends when the program has exited, so a crash fails at the next comparison
            // instead of using up the timeout.
            QTRY_VERIFY_WITH_TIMEOUT(editor->canReadLine() || editor->state() != QProcess::Running, 20000);
            QCOMPARE(editor->readLine(), QByteArray("read\n"));
        }
        QByteArray said;
        for (QProcess *editor : {w1.get(), w2.get()}) {
            editor->write("go\n");
            editor->closeWriteChannel();
            // Waiting inside the loop lets the first program finish its save before the second is
            // told to start.
            QVERIFY(editor->waitForFinished(20000));
            QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
            QCOMPARE(editor->exitCode(), 0);
            said += editor->readAllStandardOutput();
        }

        QTEST(data.readFile(QStringLiteral("Gn.ref")), "gnRef");
        QTEST(data.readFile(QStringLiteral("Ex.ref")), "exRef");
        QTEST(data.readFile(QStringLiteral("Gn.not")), "gnNot");
        // Each reference keeps the verse it was made from.
        QTEST(data.readFile(QStringLiteral("xrefverses")), "verses");
        BookmarkFile bookmarks(data.filePath(QStringLiteral("bookmarks")));
        const BookmarkTree tree = bookmarks.read();
        QCOMPARE(tree.root->childCount(), 2);
        QCOMPARE(tree.root->child(0)->text, QStringLiteral("W2"));
        QCOMPARE(tree.root->child(1)->text, QStringLiteral("W1"));

        QFETCH(QByteArray, gnNotConflict);
        const QString conflict = data.filePath(QStringLiteral("Gn.not.conflict"));
        // An empty column stands for no conflict: no output after "read", and no conflict file.
        if (gnNotConflict.isEmpty()) {
            QVERIFY2(said.isEmpty(), said.constData());
            QVERIFY(!QFile::exists(conflict));
        } else {
            // Told once, naming both files.
            QCOMPARE(said, ("conflict " + data.filePath(QStringLiteral("Gn.not")) + ' ' + conflict + '\n').toUtf8());
            QCOMPARE(data.readFile(QStringLiteral("Gn.not.conflict")), gnNotConflict);
        }
    }
};

QTEST_GUILESS_MAIN(TestTwoWindows)
#include "tst_twowindows.moc"
