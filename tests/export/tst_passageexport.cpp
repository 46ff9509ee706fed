/*
 * Tests how verse ranges are named, typed, collected and turned into plain text, HTML, Markdown or
 * a titled document, and how files are saved. Before a test function or data row runs, init()
 * writes two tiny books and opens a catalogue on their folder. The passage tests collect their
 * verses through block(), while the bookmark test leaves that to bookmarkDocument(). Expected
 * strings repeat the fixture's words and verse counts, so a change in init() has to be carried
 * into them.
 */
#include "Fixture.h"
#include "bookmarks/BookmarkNode.h"
#include "export/BookmarkExport.h"
#include "export/ExportFile.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

// QTest columns and QFETCH carry values as metatypes, so both types are declared before they stand
// in a data table. PassageLanguages and ExportFormat go through int columns instead.
Q_DECLARE_METATYPE(CiteAs)
Q_DECLARE_METATYPE(VerseRange)

namespace {

// A bookmark's text holds its passages, then this character, then the reader's note. Text that
// ends with the separator has an empty note.
QString sep()
{
    return QString(QChar(0xFE));
}

} // namespace

class TestPassageExport : public QObject
{
    Q_OBJECT

private:
    // Declared before the catalogue and so destroyed after it, since the catalogue is opened on
    // this fixture's folder.
    std::unique_ptr<DataDirFixture> m_data;
    std::unique_ptr<Catalogue> m_catalogue;

    // Collects a range from the fixture's books. A range that can't be read ends the whole program
    // through qFatal, because QVERIFY returns without a value and doesn't fit a function that
    // returns one. Tests of failing ranges therefore call collectPassage() themselves.
    PassageBlock block(
        const VerseRange &range, bool keepLayout = false, CiteAs form = CiteAs::Abbreviation, bool paragraphs = false)
    {
        LatinStyle latin;
        latin.Paragraphs = paragraphs;
        PassageBlock result;
        QString error;
        if (!collectPassage(*m_catalogue, range, {latin, form, keepLayout}, &result, &error))
            qFatal("%s", qPrintable(error));
        return result;
    }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<DataDirFixture>();
        // Jo has chapters of 1, 1 and 3 verses, the counts behind the messages in
        // rangeErrors_data(). Its verses also carry marks the output must deal with: "/" is a line
        // break inside a verse, the closing backslash is dropped, "<Jod>" is shown as "JOD.", and
        // the bar in English 3:3 is escaped in a Markdown table but not in plain text or HTML.
        m_data->writeBook(QStringLiteral("Jo"),
            {QStringLiteral("1:1 In principio erat Verbum."), QStringLiteral("2:1 Et die tertio."),
                QStringLiteral("3:1 Erat autem homo."), QStringLiteral("3:2 Hic venit ad Jesum nocte,/ et dixit ei.\\"),
                QStringLiteral("3:3 Respondit <Jod> Jesus.")},
            {QStringLiteral("1:1 In the beginning was the Word."), QStringLiteral("2:1 And the third day."),
                QStringLiteral("3:1 And there was a man."), QStringLiteral("3:2 This man came to Jesus by night."),
                QStringLiteral("3:3 Jesus answered | and said.")});
        // The ranges below call this book 21, and Jo 50.
        m_data->writeBook(QStringLiteral("Ps"),
            {QStringLiteral("1:1 Beatus vir."), QStringLiteral("2:1 Quare fremuerunt gentes.")},
            {QStringLiteral("1:1 Blessed is the man."), QStringLiteral("2:1 Why have the Gentiles raged.")});
        // Opened only once both books are on disk.
        m_catalogue = std::make_unique<Catalogue>(m_data->path());
    }

    void cleanup()
    {
        // The catalogue goes before the folder it was opened on.
        m_catalogue.reset();
        m_data.reset();
    }

    void referenceForms_data()
    {
        QTest::addColumn<CiteAs>("form");
        QTest::addColumn<int>("book");
        QTest::addColumn<QList<int>>("range"); // first chapter, first verse, last chapter, last verse
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("both"); // the Hebrew psalm numbers too
        const QList<int> verse {3, 16, 3, 16};
        const QList<int> verses {3, 16, 3, 18};
        // Verse 0 at both ends stands for whole chapters: 3, 0, 3, 0 is cited as "Jo 3", without a
        // verse.
        const QList<int> chapter {3, 0, 3, 0};
        const QList<int> across {1, 26, 2, 3};
        QTest::newRow("abbreviation verse") << CiteAs::Abbreviation << 50 << verse << "Jo 3:16" << false;
        QTest::newRow("abbreviation range") << CiteAs::Abbreviation << 50 << verses << "Jo 3:16-18" << false;
        QTest::newRow("abbreviation chapter") << CiteAs::Abbreviation << 50 << chapter << "Jo 3" << false;
        // The chapter is repeated after the hyphen only when it changes: "1:26-2:3" here, but
        // "3:16-18" inside one chapter.
        QTest::newRow("abbreviation across chapters") << CiteAs::Abbreviation << 1 << across << "Gn 1:26-2:3" << false;
        QTest::newRow("Douay verse") << CiteAs::Douay << 50 << verse << "John 3:16" << false;
        QTest::newRow("Douay range") << CiteAs::Douay << 50 << verses << "John 3:16-18" << false;
        // A numbered book has its number before the name in the Douay form ("3 Kings") and after
        // it in the Latin one ("Regum I").
        QTest::newRow("Douay numbered book") << CiteAs::Douay << 11 << verse << "3 Kings 3:16" << false;
        QTest::newRow("Douay psalm") << CiteAs::Douay << 21 << chapter << "Psalm 3" << false;
        // The plural is for a range of several psalms; a single one stays "Psalm 3".
        QTest::newRow("Douay psalms") << CiteAs::Douay << 21 << QList<int> {22, 0, 24, 0} << "Psalms 22-24" << false;
        QTest::newRow("Latin verse") << CiteAs::Latin << 50 << verse << "Joannes 3:16" << false;
        QTest::newRow("Latin numbered book") << CiteAs::Latin << 9 << verses << "Regum I 3:16-18" << false;
        QTest::newRow("Latin psalm") << CiteAs::Latin << 21 << verse << "Psalmus 3:16" << false;
        QTest::newRow("both numbers, a psalm")
            << CiteAs::Abbreviation << 21 << QList<int> {22, 0, 22, 0} << "Ps 22 (23)" << true;
        QTest::newRow("both numbers, a verse")
            << CiteAs::Abbreviation << 21 << QList<int> {22, 1, 22, 1} << "Ps 22 (23):1" << true;
        // While the verse number is the same in both countings, only the psalm's second number is
        // bracketed: 22:1 gives "22 (23):1". Where the verse differs as well, the whole second
        // reference goes into the brackets: 113:9 is 115:1 in the Hebrew counting.
        QTest::newRow("both numbers, a split psalm")
            << CiteAs::Abbreviation << 21 << QList<int> {113, 9, 113, 9} << "Ps 113:9 (115:1)" << true;
        // Psalm 1 has the same number in both countings, so nothing is bracketed although the flag
        // is set. The row after it shows the flag leaving a verse of John alone.
        QTest::newRow("both numbers, the same")
            << CiteAs::Douay << 21 << QList<int> {1, 1, 1, 1} << "Psalm 1:1" << true;
        QTest::newRow("both numbers, another book") << CiteAs::Abbreviation << 50 << verse << "Jo 3:16" << true;
    }

    void referenceForms()
    {
        QFETCH(CiteAs, form);
        QFETCH(int, book);
        QFETCH(QList<int>, range);
        QFETCH(QString, expected);
        QFETCH(bool, both);
        // The reference is made from the numbers alone: books 1, 9 and 11 and psalm 22 are cited
        // here although the fixture has no text for them.
        QCOMPARE(citedReference(book, range[0], range[1], range[2], range[3], form, both), expected);
    }

    void citeAsStoredForms()
    {
        // A form written as text and read back must be the same form, or a saved choice would be
        // lost.
        for (CiteAs form : {CiteAs::Abbreviation, CiteAs::Douay, CiteAs::Latin}) {
            CiteAs read = CiteAs::Abbreviation;
            QVERIFY(parseCiteAs(citeAsText(form), &read));
            QCOMPARE(read, form);
        }
        // Starts as Latin so that a change by the failed parse would show. Matching is
        // case-sensitive: "douay" is refused, and the old value stays.
        CiteAs read = CiteAs::Latin;
        QVERIFY(!parseCiteAs(QStringLiteral("douay"), &read));
        QCOMPARE(read, CiteAs::Latin);
    }

    // "CiteAs" in the settings and on the command line.
    void citeAsOption()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Quillmere.ini"));
        {
            // This store is gone at the end of the block, so the values checked afterwards have
            // come through the file.
            SettingsStore store(ini);
            QCOMPARE(Options::read(store).CiteAsForm, CiteAs::Abbreviation);
            store.setText(QStringLiteral("Options"), QStringLiteral("CiteAs"), QStringLiteral("Nonsense"));
            // An unknown word in the settings reads as the default, whereas set() below refuses an
            // unknown word and keeps the Douay chosen before it.
            QCOMPARE(Options::read(store).CiteAsForm, CiteAs::Abbreviation);
            Options o;
            QVERIFY(o.set(QStringLiteral("CiteAs"), QStringLiteral("Douay")));
            QVERIFY(!o.set(QStringLiteral("CiteAs"), QStringLiteral("English")));
            QCOMPARE(o.CiteAsForm, CiteAs::Douay);
            o.write(store);
            store.sync();
        }
        SettingsStore again(ini);
        QCOMPARE(again.text(QStringLiteral("Options"), QStringLiteral("CiteAs"), {}), QStringLiteral("Douay"));
        QCOMPARE(Options::read(again).CiteAsForm, CiteAs::Douay);
    }

    void plainText_data()
    {
        QTest::addColumn<VerseRange>("range");
        QTest::addColumn<int>("languages");
        QTest::addColumn<QString>("expected");
        // The numbers are book, first chapter, first verse, last chapter and last verse.
        const VerseRange one {50, 3, 2, 3, 2};
        const VerseRange two {50, 3, 2, 3, 3};
        // A single verse in one language follows its reference on the same line and has no number
        // of its own. Several verses put the reference on a line above them and start each verse
        // with its number.
        QTest::newRow("one verse in Latin")
            << one << int(PassageLanguages::Latin) << "Jo 3:2 Hic venit ad Jesum nocte, et dixit ei.";
        QTest::newRow("one verse in English")
            << one << int(PassageLanguages::English) << "Jo 3:2 This man came to Jesus by night.";
        QTest::newRow("verses in Latin") << two << int(PassageLanguages::Latin)
                                         << "Jo 3:2-3\n2 Hic venit ad Jesum nocte, et dixit ei.\n"
                                            "3 Respondit JOD. Jesus.";
        // The texts alternate verse by verse, Latin first, with the verse number repeated before
        // the English.
        QTest::newRow("verses in both") << two << int(PassageLanguages::Both)
                                        << "Jo 3:2-3\n2 Hic venit ad Jesum nocte, et dixit ei.\n"
                                           "2 This man came to Jesus by night.\n3 Respondit JOD. Jesus.\n"
                                           "3 Jesus answered | and said.";
        // Once the range crosses a chapter, the bare verse number would be ambiguous, so the lines
        // begin with "1:1", "2:1" and "3:1".
        QTest::newRow("across chapters") << VerseRange {50, 1, 1, 3, 1} << int(PassageLanguages::English)
                                         << "Jo 1:1-3:1\n1:1 In the beginning was the Word.\n"
                                            "2:1 And the third day.\n3:1 And there was a man.";
    }

    void plainText()
    {
        QFETCH(VerseRange, range);
        QFETCH(int, languages);
        QFETCH(QString, expected);
        QCOMPARE(passagePlainText(block(range), PassageLanguages(languages)), expected);
    }

    void htmlOfBothTexts()
    {
        // Both texts make a table with one row for each verse, so that the Latin and its English
        // stay level. The two spaces after "JOD." are kept here, while plain text and Markdown
        // show one.
        const QString html = passageHtml(block({50, 3, 2, 3, 3}, false, CiteAs::Douay), PassageLanguages::Both);
        QCOMPARE(html,
            QStringLiteral("<p><b>John 3:2-3</b></p>\n"
                           "<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\">\n"
                           "<tr><td width=\"50%\" valign=\"top\"><sup><b>2</b></sup>&nbsp;Hic venit ad Jesum nocte, "
                           "et dixit ei.</td><td width=\"50%\" valign=\"top\"><sup><b>2</b></sup>&nbsp;This man came "
                           "to Jesus by night.</td></tr>\n"
                           "<tr><td width=\"50%\" valign=\"top\"><sup><b>3</b></sup>&nbsp;Respondit JOD.  Jesus.</td>"
                           "<td width=\"50%\" valign=\"top\"><sup><b>3</b></sup>&nbsp;Jesus answered | and said."
                           "</td></tr>\n</table>\n"));
    }

    void htmlOfOneText()
    {
        // With one text there is no table: the verses run on in a single paragraph, told apart by
        // their raised numbers.
        QCOMPARE(passageHtml(block({50, 3, 2, 3, 3}), PassageLanguages::English),
            QStringLiteral("<p><b>Jo 3:2-3</b></p>\n<p><sup><b>2</b></sup>&nbsp;This man came to Jesus by night. "
                           "<sup><b>3</b></sup>&nbsp;Jesus answered | and said.</p>\n"));
    }

    // The print layout keeps the breaks of poetry inside a verse; copies
    // keep a verse on one line.
    void layoutInsideAVerse()
    {
        // With the layout kept and paragraphs on, the "/" of verse 3:2 becomes "\r\n" in the
        // collected row, and the HTML turns that into "<br/>". The space after the slash survives
        // both steps. The last check collects the same verse with the defaults and finds the break
        // gone.
        const PassageBlock print = block({50, 3, 2, 3, 2}, true, CiteAs::Abbreviation, true);
        QCOMPARE(print.rows.first().latin, QStringLiteral("Hic venit ad Jesum nocte,\r\n et dixit ei."));
        QVERIFY(documentHtml(passageDocument(print, true)).contains(QStringLiteral("nocte,<br/> et dixit")));
        QCOMPARE(block({50, 3, 2, 3, 2}).rows.first().latin, QStringLiteral("Hic venit ad Jesum nocte, et dixit ei."));
    }

    void printTitle()
    {
        // The title names the chapter in Latin and in Douay style whatever form the block was
        // collected with; here that is the abbreviation.
        const ExportDocument document = passageDocument(block({50, 3, 0, 3, 0}), true);
        QCOMPARE(document.title, QStringLiteral("Joannes 3 \u2014 John 3"));
        QCOMPARE(passageDocument(block({21, 2, 0, 2, 0}), true).title, QStringLiteral("Psalmus 2 \u2014 Psalm 2"));
        // Verse 0 has been expanded into the three verses of the chapter.
        QCOMPARE(document.sections.first().blocks.first().rows.size(), 3);
    }

    // A bookmark's passages as the reader typed them.
    void typedRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<VerseRange>("range");
        // These rows cover the abbreviation, the English name and a lower-case spelling, which
        // lead to the same book 50. A chapter typed without verses gets verse 0 at both ends, as
        // in "Ps 1-2".
        QTest::newRow("verse") << "Jo 3:2" << VerseRange {50, 3, 2, 3, 2};
        QTest::newRow("verses") << "John 3:2-3" << VerseRange {50, 3, 2, 3, 3};
        QTest::newRow("chapter") << "jo 3" << VerseRange {50, 3, 0, 3, 0};
        QTest::newRow("across chapters") << "Jo 1:1-3:1" << VerseRange {50, 1, 1, 3, 1};
        QTest::newRow("chapters") << "Ps 1-2" << VerseRange {21, 1, 0, 2, 0};
    }

    void typedRanges()
    {
        QFETCH(QString, text);
        QFETCH(VerseRange, range);
        VerseRange read;
        QString error;
        QVERIFY2(typedRange(text, &read, &error), qPrintable(error));
        QCOMPARE(read, range);
    }

    void typedRangeNotUnderstood()
    {
        VerseRange read;
        QString error;
        QVERIFY(!typedRange(QStringLiteral("Xyzzy 3"), &read, &error));
        // The message has to repeat the name that wasn't recognised, so the reader can see which
        // word was meant.
        QVERIFY2(error.contains(QStringLiteral("Xyzzy")), qPrintable(error));
    }

    void rangeErrors_data()
    {
        QTest::addColumn<VerseRange>("range");
        QTest::addColumn<QString>("error");
        // The limits come from the fixture: Jo ends at chapter 3, and that chapter ends at verse
        // 3. A missing chapter is reported with the Latin book name, a missing verse with the
        // abbreviated reference. Genesis is a known book, but no text was written for it.
        QTest::newRow("chapter past the end") << VerseRange {50, 4, 0, 4, 0} << "Joannes only has 3 chapters.";
        QTest::newRow("verse past the end") << VerseRange {50, 3, 1, 3, 9} << "Jo 3 only has 3 verses.";
        QTest::newRow("backwards") << VerseRange {50, 3, 3, 3, 1} << "Jo 3:3-1 runs backwards";
        QTest::newRow("no text") << VerseRange {1, 1, 0, 1, 0} << "no text for Genesis";
    }

    void rangeErrors()
    {
        QFETCH(VerseRange, range);
        QFETCH(QString, error);
        PassageBlock result;
        QString reason;
        // Calls collectPassage() directly, as block() would end the program on these ranges.
        QVERIFY(!collectPassage(*m_catalogue, range, {}, &result, &reason));
        QCOMPARE(reason, error);
    }

    void bookmarkFolderAsMarkdown()
    {
        // Lent has a passage and a note of its own and the child Night; Elsewhere is its sibling
        // and must not turn up in the export. The nodes are handed over as unique_ptr, so root
        // owns them and lent is valid only as long as root.
        BookmarkNode root(QStringLiteral("Bookmarks"), sep());
        BookmarkNode *lent = root.append(std::make_unique<BookmarkNode>(QStringLiteral("Lent"),
            QStringLiteral("Jo 3:2") + sep() + QStringLiteral("For the *first* week\r\nread aloud")));
        lent->append(std::make_unique<BookmarkNode>(
            QStringLiteral("Night"), QStringLiteral("Jo 3:2-3 ; Jo 9:1 ; Ps 2") + sep()));
        root.append(std::make_unique<BookmarkNode>(QStringLiteral("Elsewhere"), QStringLiteral("Ps 1") + sep()));

        // A path starts with the root's own title, has backslashes between its parts and is
        // case-sensitive, as the lower-case "lent" shows.
        const BookmarkNode *found = bookmarkAtPath(root, QStringLiteral("Bookmarks\\Lent"));
        QCOMPARE(found, lent);
        QVERIFY(!bookmarkAtPath(root, QStringLiteral("Bookmarks\\lent")));
        const ExportDocument document = bookmarkDocument(*m_catalogue, *found, {});
        // Headings deepen with the tree: Lent is level 1, its passage and the child Night level 2,
        // and Night's passages level 3. Jo 9:1 can't be read, so its reason stands in italics
        // before Night's other passages, which are still exported. The note's asterisks and the
        // bar in verse 3 are escaped to keep them from acting as Markdown, and the note's line
        // break becomes two trailing spaces.
        QCOMPARE(documentMarkdown(document),
            QStringLiteral(
                "# Lent\n\n"
                "For the \\*first\\* week  \nread aloud\n\n"
                "## Jo 3:2\n\n"
                "| Latin | English |\n| --- | --- |\n"
                "| **2** Hic venit ad Jesum nocte, et dixit ei. | **2** This man came to Jesus by night. |\n\n"
                "## Night\n\n"
                "*Jo 9:1: Joannes only has 3 chapters.*\n\n"
                "### Jo 3:2-3\n\n"
                "| Latin | English |\n| --- | --- |\n"
                "| **2** Hic venit ad Jesum nocte, et dixit ei. | **2** This man came to Jesus by night. |\n"
                "| **3** Respondit JOD. Jesus. | **3** Jesus answered \\| and said. |\n\n"
                "### Ps 2\n\n"
                "| Latin | English |\n| --- | --- |\n"
                "| **1** Quare fremuerunt gentes. | **1** Why have the Gentiles raged. |\n"));
    }

    void writesAtomically()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("handout.md"));
        QString error;
        QVERIFY2(saveFileAtomically(path, "one", &error), qPrintable(error));
        // The second save goes to an existing file and must replace its whole content.
        QVERIFY(saveFileAtomically(path, "two", &error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("two"));
        // Hidden files are listed too, so a temporary file left behind by either save would be
        // found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("handout.md")});
    }

    void missingFolderIsReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone/handout.md"));
        QString error;
        QVERIFY(!saveFileAtomically(path, "text", &error));
        // The message is the path, ": " and a reason. The size check makes sure that something
        // follows the two characters after the path.
        QVERIFY2(error.startsWith(path + QStringLiteral(": ")) && error.size() > path.size() + 2, qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }

    void unwritableFolderIsReported()
    {
        // Permission bits don't hold root back, so the save would succeed and the test would fail
        // for no good reason.
        if (geteuid() == 0)
            QSKIP("root may write into any folder");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        // Read and execute let the test list the folder, while the lack of write permission stops
        // new files from being made in it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString path = folder + QStringLiteral("/handout.md");
        QString error;
        QVERIFY(!saveFileAtomically(path, "text", &error));
        QVERIFY2(error.startsWith(path + QStringLiteral(": ")), qPrintable(error));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // Write permission comes back before dir goes out of scope and removes its contents.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void formatByExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format");
        // The format follows the last extension in any case of letters, so "a.HTM" is HTML and the
        // dot in "dir.x" doesn't matter.
        QTest::newRow("html") << "a.html" << int(ExportFormat::Html);
        QTest::newRow("htm upper case") << "a.HTM" << int(ExportFormat::Html);
        QTest::newRow("markdown") << "a.md" << int(ExportFormat::Markdown);
        QTest::newRow("odt") << "dir.x/a.odt" << int(ExportFormat::OpenDocument);
        QTest::newRow("text") << "a.txt" << int(ExportFormat::PlainText);
        QTest::newRow("none") << "a" << int(ExportFormat::Unknown);
        // PDF isn't one of the formats found by extension; the window has a separate call for it.
        QTest::newRow("pdf") << "a.pdf" << int(ExportFormat::Unknown);
    }

    void formatByExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, format);
        QCOMPARE(int(exportFormatOf(path)), format);
    }
};

// Runs with a QCoreApplication only, so nothing tested here may need a window or the clipboard.
QTEST_GUILESS_MAIN(TestPassageExport)
#include "tst_passageexport.moc"
