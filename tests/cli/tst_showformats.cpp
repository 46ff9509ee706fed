/*
 * Starts the built program as a child process on a small two-language book and compares its exit
 * code, output streams and written files with fixed text. Before each test the book and a bookmark
 * tree are written into a fresh data directory, and the shared launcher passes that directory
 * ahead of the test's own arguments. Successful commands are checked for their exact text or
 * telling fragments, rejected ones for exit code 2 and a message on the error stream. Expected
 * values depend on the sample book having two verses in chapter 1 and one in chapter 2, so
 * changing it means changing them too.
 */
#include "Fixture.h"
#include "ProgramRun.h"
#include "bookmarks/BookmarkFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ProgramRun;

// Divides the passage from the note in a bookmark's second text. "Jo 1:2", this character and
// "First week" make a bookmark with both parts; with nothing after it the note is empty, and alone
// it leaves both empty, as for the root.
QString sep()
{
    return QString(QChar(0xFE));
}

} // namespace

// The passage as copy and export give it, on the command line.
class TestShowFormats : public QObject
{
    Q_OBJECT

private:
    // Both directories exist only between init() and cleanup(), and run() dereferences them
    // unchecked, so it must be called from within a test.
    std::unique_ptr<DataDirFixture> m_data;
    std::unique_ptr<QTemporaryDir> m_home;

    // Puts --data-dir before the caller's arguments, so a test lists only what follows it, whether
    // that is a subcommand or further global options such as --option.
    Run run(const QStringList &args)
    {
        return runProgram(QStringLiteral(QUILLMERE_EXECUTABLE),
            QStringList {QStringLiteral("--data-dir"), m_data->path()} + args, m_home->path(), 60000,
            [this](QProcessEnvironment &env) {
                // A platform plugin chosen for the test process is not passed on, so the child
                // starts as it would without that setting.
                env.remove(QStringLiteral("QT_QPA_PLATFORM"));
                // Keeps per-user runtime files in the temporary home, apart from those of the
                // session running the tests.
                env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->path());
            });
    }

    static QString readText(const QString &path)
    {
        // An unopenable file yields a marker instead of empty text, so a failed comparison shows
        // that the file was missing or unreadable rather than blank.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(unreadable)");
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // files left by another.
    void init()
    {
        m_data = std::make_unique<DataDirFixture>();
        m_home = std::make_unique<QTemporaryDir>();
        m_data->writeBook(QStringLiteral("Jo"),
            {QStringLiteral("1:1 In principio erat Verbum."), QStringLiteral("1:2 Hoc erat in principio apud Deum."),
                QStringLiteral("2:1 Et die tertio nuptiæ factæ sunt.")},
            {QStringLiteral("1:1 In the beginning was the Word."),
                QStringLiteral("1:2 The same was in the beginning with God."),
                QStringLiteral("2:1 And the third day, there was a marriage.")});
        BookmarkNode root(bookmarkRootText(), sep());
        // The tree takes ownership of the new node; the returned pointer is only borrowed to hang
        // a child below it and is valid while root lives.
        BookmarkNode *lent = root.append(std::make_unique<BookmarkNode>(
            QStringLiteral("Lent"), QStringLiteral("Jo 1:2") + sep() + QStringLiteral("First week")));
        lent->append(std::make_unique<BookmarkNode>(QStringLiteral("Cana"), QStringLiteral("Jo 2") + sep()));
        root.append(std::make_unique<BookmarkNode>(QStringLiteral("Advent"), QStringLiteral("Jo 1:1") + sep()));
        m_data->writeFile(QStringLiteral("bookmarks"), WriteBookmarks(root));
    }

    void cleanup()
    {
        m_data.reset();
        m_home.reset();
    }

    void formats_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        // A row holding just a passage is completed by formats(), which takes the format from the
        // row name up to the first comma: "text, one verse" runs show --format text "Jo 1:2". Rows
        // with more arguments run as written.
        QTest::newRow("text, one verse") << QStringList {QStringLiteral("Jo 1:2")}
                                         << "Jo 1:2\n2 Hoc erat in principio apud Deum.\n"
                                            "2 The same was in the beginning with God.\n";
        // The lower-case "jo 1" must still find the book, while CiteAs changes the heading to
        // "John 1". A whole chapter lists each verse in Latin and then in English before the next
        // number.
        QTest::newRow("text, Douay name")
            << QStringList {QStringLiteral("--option"), QStringLiteral("CiteAs=Douay"), QStringLiteral("show"),
                   QStringLiteral("--format"), QStringLiteral("text"), QStringLiteral("jo 1")}
            << "John 1\n1 In principio erat Verbum.\n1 In the beginning was the Word.\n"
               "2 Hoc erat in principio apud Deum.\n2 The same was in the beginning with God.\n";
        // With AE=False the stored "nuptiæ factæ" comes out as "nuptiae factae". The row also
        // covers the joined spelling --format=text.
        QTest::newRow("text, the Latin style")
            << QStringList {QStringLiteral("--option"), QStringLiteral("AE=False"), QStringLiteral("--option"),
                   QStringLiteral("CiteAs=Latin"), QStringLiteral("show"), QStringLiteral("--format=text"),
                   QStringLiteral("Jo 2:1")}
            << "Joannes 2:1\n1 Et die tertio nuptiae factae sunt.\n1 And the third day, there was a marriage.\n";
        QTest::newRow("markdown") << QStringList {QStringLiteral("Jo 1:1-2")}
                                  << "## Jo 1:1-2\n\n| Latin | English |\n| --- | --- |\n"
                                     "| **1** In principio erat Verbum. | **1** In the beginning was the Word. |\n"
                                     "| **2** Hoc erat in principio apud Deum. | **2** The same was in the beginning "
                                     "with God. |\n";
    }

    void formats()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        if (args.size() == 1) {
            // A name without a comma, such as "markdown", is used whole.
            const QString format = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0);
            args = QStringList {QStringLiteral("show"), QStringLiteral("--format"), format} + args;
        }
        const Run r = run(args);
        // The error stream is compared first, so when the program fails the report shows its
        // message and not merely a differing exit code.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
    }

    void htmlAndJson()
    {
        const Run html = run(
            {QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("html"), QStringLiteral("Jo 1:1")});
        QCOMPARE(html.exitCode, 0);
        QVERIFY2(html.out.startsWith(QStringLiteral("<!DOCTYPE html>")), qPrintable(html.out));
        QVERIFY(html.out.contains(QStringLiteral("<h2>Jo 1:1</h2>")));
        QVERIFY(html.out.contains(QStringLiteral("<sup><b>1</b></sup>&nbsp;In principio erat Verbum.</td>")));

        const Run json = run(
            {QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("Jo 1:1-2")});
        QCOMPARE(json.exitCode, 0);
        // Output that is not valid JSON parses to an empty object, so the next comparison fails
        // instead of the test crashing.
        const QJsonObject passage = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(passage.value(QStringLiteral("reference")).toString(), QStringLiteral("Jo 1:1-2"));
        const QJsonArray verses = passage.value(QStringLiteral("verses")).toArray();
        // QCOMPARE leaves the function on a mismatch, so the second element is read only when it
        // exists.
        QCOMPARE(verses.size(), 2);
        QCOMPARE(verses[1].toObject().value(QStringLiteral("verse")).toInt(), 2);
        QCOMPARE(verses[1].toObject().value(QStringLiteral("latin")).toString(),
            QStringLiteral("Hoc erat in principio apud Deum."));
        QCOMPARE(verses[1].toObject().value(QStringLiteral("english")).toString(),
            QStringLiteral("The same was in the beginning with God."));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown format") << QStringList {QStringLiteral("show"), QStringLiteral("--format"),
            QStringLiteral("rtf"), QStringLiteral("Jo 1")}
                                        << "--format takes text, markdown, html or json";
        QTest::newRow("pane and format") << QStringList {QStringLiteral("show"), QStringLiteral("--pane"),
            QStringLiteral("latin"), QStringLiteral("--format"), QStringLiteral("text"), QStringLiteral("Jo 1")}
                                         << "give one of --pane, --format and --pdf";
        // The range starts inside chapter 1 but ends at 9, past its last verse, 2; it must be
        // refused, not shortened.
        QTest::newRow("verse past the end") << QStringList {QStringLiteral("show"), QStringLiteral("--format"),
            QStringLiteral("text"), QStringLiteral("Jo 1:1-9")}
                                            << "only has 2 verses";
        QTest::newRow("no such folder") << QStringList {QStringLiteral("export-bookmarks"), QStringLiteral("--folder"),
            QStringLiteral("Bookmarks\\Easter"), QStringLiteral("--format"), QStringLiteral("markdown"),
            QStringLiteral("out.md")} << "no bookmark Bookmarks\\Easter";
        QTest::newRow("export format") << QStringList {QStringLiteral("export-bookmarks"), QStringLiteral("--format"),
            QStringLiteral("odt"), QStringLiteral("out.odt")}
                                       << "--format markdown|html FILE";
    }

    // Standard output must stay empty on failure, so a caller piping it never receives part of a
    // passage. Only a fragment of the message is compared, leaving the rest of its wording free.
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const Run r = run(args);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
    }

    void exportBookmarkFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lent.md"));
        // The folder path begins with the root's title and uses backslashes. The chosen folder
        // becomes the top heading, so Lent is level 1, its own passage and the child Cana level 2,
        // and Cana's passage level 3.
        const Run r = run({QStringLiteral("export-bookmarks"), QStringLiteral("--folder"),
            QStringLiteral("Bookmarks\\Lent"), QStringLiteral("--format"), QStringLiteral("markdown"), path});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readText(path),
            QStringLiteral(
                "# Lent\n\nFirst week\n\n## Jo 1:2\n\n| Latin | English |\n| --- | --- |\n"
                "| **2** Hoc erat in principio apud Deum. | **2** The same was in the beginning with God. |\n\n"
                "## Cana\n\n### Jo 2\n\n| Latin | English |\n| --- | --- |\n"
                "| **1** Et die tertio nuptiæ factæ sunt. | **1** And the third day, there was a marriage. |\n"));
    }

    void exportWholeTreeAsHtml()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("all.html"));
        // Without --folder the export starts at the root, which moves everything one level down:
        // Lent is now h2 and Cana h3.
        const Run r = run({QStringLiteral("export-bookmarks"), QStringLiteral("--format=html"), path});
        QCOMPARE(r.exitCode, 0);
        const QString html = readText(path);
        QVERIFY(html.contains(QStringLiteral("<h1>Bookmarks</h1>")));
        QVERIFY(html.contains(QStringLiteral("<h2>Lent</h2>")));
        QVERIFY(html.contains(QStringLiteral("<h3>Cana</h3>")));
        // Siblings keep their tree order, not an alphabetical one. A missing Lent would give index
        // -1 and pass here, which the earlier contains check rules out.
        QVERIFY(html.indexOf(QStringLiteral("<h2>Lent</h2>")) < html.indexOf(QStringLiteral("<h2>Advent</h2>")));
    }

    void exportIntoAMissingFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone/all.md"));
        const Run r
            = run({QStringLiteral("export-bookmarks"), QStringLiteral("--format"), QStringLiteral("markdown"), path});
        QCOMPARE(r.exitCode, 2);
        // The message must name the command and the path; the reason after the last colon is not
        // compared.
        QVERIFY2(r.err.startsWith(QStringLiteral("quillmere export-bookmarks: ") + path + QStringLiteral(": ")),
            qPrintable(r.err));
        // The export must not create the missing parent directory.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
    }

    void pdfOfAChapter()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jo1.pdf"));
        const Run r = run({QStringLiteral("show"), QStringLiteral("--pdf"), path, QStringLiteral("Jo 1")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QProcess pdftotext;
        // The dash makes pdftotext write to standard output instead of a file beside the PDF,
        // which would upset the directory listing checked at the end.
        pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        // Collapsing whitespace lets a sentence match even where the page layout wraps it over two
        // lines.
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        for (const QString &part :
            {QStringLiteral("Joannes 1 \u2014 John 1"), QStringLiteral("In principio erat Verbum."),
                QStringLiteral("In the beginning was the Word."), QStringLiteral("Hoc erat in principio apud Deum."),
                QStringLiteral("The same was in the beginning with God.")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + text));
        // Hidden files are listed as well, so a leftover temporary file from writing the PDF would
        // fail the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("jo1.pdf")});
    }

    void pdfOfAChapterOutsideTheBook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jo9.pdf"));
        const Run r = run({QStringLiteral("show"), QStringLiteral("--pdf"), path, QStringLiteral("Jo 9")});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("only has 2 chapters")), qPrintable(r.err));
        // A refused passage must leave no file behind, not even an empty one.
        QVERIFY(!QFileInfo::exists(path));
    }
};

// The test process needs no display of its own, since all rendering happens in the child.
QTEST_GUILESS_MAIN(TestShowFormats)
#include "tst_showformats.moc"
