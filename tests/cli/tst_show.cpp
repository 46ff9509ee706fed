/*
 * Runs quillmere show as a process and compares its output, errors and exit code with tables of
 * passages. init writes a small data directory and an empty home for every row, and run starts the
 * program on them; verses covers what is printed, errors what is refused. Two tests start QProcess
 * themselves, because run always passes the fixture as --data-dir: one for a directory without
 * texts, one for the shipped texts. snapshot, taken before and after a run, shows whether the
 * program wrote anything.
 */
#include "Fixture.h"
#include "ProgramRun.h"

#include <QDateTime>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using Run = ProgramRun;

// Every file under a directory with its size and modification time, to see
// that a run wrote nothing.
QStringList snapshot(const QString &dir)
{
    QStringList files;
    // Hidden entries and subdirectories are listed too, and directories as well as files, so a new
    // empty directory also changes the result.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        files << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order; without sorting, two equal trees could compare as different.
    files.sort();
    return files;
}

} // namespace

// m_data and m_home are new for every row, while m_shipped lives as long as the test object, so
// the link to the shipped texts is made once.
class TestShow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void verses_data();
    void verses();
    void settingsStoreThenOverrides();
    void errors_data();
    void errors();
    void dataDirectoryWithoutTexts();
    void controlCharactersReachAPipeUnchanged();
    void verseFileThatIsAFifo();
    void shippedTexts_data();
    void shippedTexts();

private:
    Run run(const QStringList &args);

    std::unique_ptr<DataDirFixture> m_data;
    std::unique_ptr<QTemporaryDir> m_home;
    QTemporaryDir m_shipped; // a data directory whose text/ is the shipped texts
};

// Called before every test function and every row of its table. The passages below are chosen for
// their counts: Gn has 3, 1 and 1 verses in its three chapters, and the limits in errors_data
// follow from them.
void TestShow::init()
{
    m_data = std::make_unique<DataDirFixture>();
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // Gn: three chapters; chapter 1 carries every mark and letter the formatter rewrites.
    m_data->writeBook(QStringLiteral("Gn"),
        {
            QStringLiteral("1:1 <Aleph> In principio creavit Deus c\u00e6lum/ et terram.\\"),
            QStringLiteral("1:2 Terra autem erat [inanis] et vacua."),
            QStringLiteral("1:3 Dixitque Deus: Fiat lux. Et facta est lux.\u0152"),
            QStringLiteral("2:1 Igitur perfecti sunt c\u00e6li."),
            QStringLiteral("3:1 Sed et serpens."),
        },
        {
            QStringLiteral("1:1 In the beginning God created heaven, and earth."),
            QStringLiteral("1:2 And the earth was void and empty."),
            QStringLiteral("1:3 And God said: Be light made. And light was made."),
            QStringLiteral("2:1 So the heavens and the earth were finished."),
            QStringLiteral("3:1 Now the serpent."),
        });
    // 1Rg, which the Douay calls "1 Kings" and modern Bibles "1 Samuel".
    m_data->writeBook(QStringLiteral("1Rg"), {QStringLiteral("1:1 Fuit vir unus de Ramathaimsophim.")},
        {QStringLiteral("1:1 There was a certain man of Ramathaimsophim.")});
}

void TestShow::cleanup()
{
    m_data.reset();
    m_home.reset();
}

// Runs the program on the fixture with args after --data-dir, so an argument list may begin with a
// global option or with the command. The callback adds XDG_DATA_HOME to the environment of the
// run.
Run TestShow::run(const QStringList &args)
{
    return runProgram(QStringLiteral(QUILLMERE_EXECUTABLE),
        QStringList {QStringLiteral("--data-dir"), m_data->path()} + args, m_home->path(), 30000,
        [this](QProcessEnvironment &env) {
            env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
        });
}

void TestShow::verses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    const auto show = [](const char *passage) {
        return QStringList {QStringLiteral("show"), QString::fromUtf8(passage)};
    };
    // One line is the reference, the Latin and the English with tabs between. The marks of the
    // source are gone: <Aleph> has become "ALEPH." with two spaces after it, and the slash and the
    // backslash are dropped.
    const QString v1 = QStringLiteral("Gn 1:1\tALEPH.  In principio creavit Deus c\u00e6lum et terram.\t"
                                      "In the beginning God created heaven, and earth.\n");
    const QString v2 = QStringLiteral("Gn 1:2\tTerra autem erat inanis et vacua.\tAnd the earth was void and empty.\n");
    // The ligature at the end of the Latin stays as long as AE is not switched off.
    const QString v3 = QStringLiteral("Gn 1:3\tDixitque Deus: Fiat lux. Et facta est lux.\u0152\t"
                                      "And God said: Be light made. And light was made.\n");
    QTest::newRow("chapter") << QStringList {QStringLiteral("show"), QStringLiteral("Gn 1")} << v1 + v2 + v3;
    QTest::newRow("verse") << QStringList {QStringLiteral("show"), QStringLiteral("Gn 1:2")} << v2;
    QTest::newRow("range") << QStringList {QStringLiteral("show"), QStringLiteral("Gn 1:2-3")} << v2 + v3;
    // The forms the reading window's passage jump takes.
    QTest::newRow("abbreviation in lower case") << show("gn 1:2") << v2;
    QTest::newRow("Latin name") << show("Genesis 1:2") << v2;
    // The start of a name is enough when it fits one book; errors_data has "Phil", which fits two.
    QTest::newRow("start of a name") << show("Gen 1:2") << v2;
    QTest::newRow("comma") << show("gn 1,2") << v2;
    QTest::newRow("en dash range") << show("Gn 1:2\u20133") << v2 + v3;
    QTest::newRow("range from a chapter") << show("Gn 1-1:2") << v1 + v2;
    QTest::newRow("no space before the chapter") << show("Gn1:1") << v1;
    QTest::newRow("two spaces") << show("Gn  1") << v1 + v2 + v3;
    const QString c2
        = QStringLiteral("Gn 2:1\tIgitur perfecti sunt c\u00e6li.\tSo the heavens and the earth were finished.\n");
    const QString c3 = QStringLiteral("Gn 3:1\tSed et serpens.\tNow the serpent.\n");
    QTest::newRow("book alone is all of it") << show("Genesis") << v1 + v2 + v3 + c2 + c3;
    QTest::newRow("chapters") << show("Gn 1-2") << v1 + v2 + v3 + c2;
    // From the last verse of chapter 1 over all of chapter 2 to the first verse of chapter 3.
    QTest::newRow("across chapters") << show("Gn 1:3-3:1") << v3 + c2 + c3;
    // The parts come out in the order typed, not in the order of the book: chapter 3 before 1:1.
    QTest::newRow("list") << show("Gn 3; Gn 1:1") << c3 + v1;
    // The second part names no book and takes Gn from the first.
    QTest::newRow("list in one book") << show("Gn 2:1; 1:2-3") << c2 + v2 + v3;
    const QString kings = QStringLiteral("1Rg 1:1\tFuit vir unus de Ramathaimsophim.\t"
                                         "There was a certain man of Ramathaimsophim.\n");
    QTest::newRow("Douay name") << show("1 Kings 1:1") << kings;
    QTest::newRow("modern name") << show("1 Samuel 1") << kings;
    QTest::newRow("Latin name with the number after it") << show("Regum I 1") << kings;
    QTest::newRow("-- before the passage")
        << QStringList {QStringLiteral("show"), QStringLiteral("--"), QStringLiteral("Gn 1:2")} << v2;
    QTest::newRow("last chapter") << QStringList {QStringLiteral("show"), QStringLiteral("Gn 3:1")}
                                  << QStringLiteral("Gn 3:1\tSed et serpens.\tNow the serpent.\n");
    // Global options are accepted after the command and its passage too; AE=False writes the
    // ligature in the Latin as two letters.
    QTest::newRow("option after the passage")
        << QStringList {QStringLiteral("show"), QStringLiteral("Gn 2"), QStringLiteral("--option"),
               QStringLiteral("AE=False")}
        << QStringLiteral("Gn 2:1\tIgitur perfecti sunt caeli.\tSo the heavens and the earth were finished.\n");
    // Letters follow the options; the layout stays one verse a line.
    QTest::newRow("every option")
        << QStringList {QStringLiteral("--option"), QStringLiteral("IJ=False"), QStringLiteral("--option=UV=False"),
               QStringLiteral("--option"), QStringLiteral("AE=False"), QStringLiteral("--option"),
               QStringLiteral("Paragraphs=True"), QStringLiteral("show"), QStringLiteral("Gn 1:1-2")}
        << QStringLiteral("Gn 1:1\tALEPH.  In principio creauit Deus caelum et terram.\t"
                          "In the beginning God created heaven, and earth.\n"
                          "Gn 1:2\tTerra autem erat inanis et uacua.\tAnd the earth was void and empty.\n");
    // One pane: the text it shows for each chapter.
    QTest::newRow("latin") << QStringList {QStringLiteral("show"), QStringLiteral("--pane"), QStringLiteral("latin"),
        QStringLiteral("Gn 1:2")}
                           << QStringLiteral("1 ALEPH.  In principio creavit Deus c\u00e6lum et terram.\n"
                                             "2 Terra autem erat inanis et vacua.\n"
                                             "3 Dixitque Deus: Fiat lux. Et facta est lux.\u0152\n");
    // With paragraphs the marks set the layout. The slash after the word for heaven breaks the
    // line, the backslash after terram ends the paragraph with an empty line, and each bracket
    // around inanis puts in a line break. Verse 3 runs on behind verse 2, as no backslash parts
    // them.
    QTest::newRow("latin paragraphs")
        << QStringList {QStringLiteral("show"), QStringLiteral("--pane=latin"), QStringLiteral("Gn 1"),
               QStringLiteral("--option"), QStringLiteral("Paragraphs=True")}
        << QStringLiteral(
               "1 ALEPH.  In principio creavit Deus c\u00e6lum\n et terram.\n\n"
               " 2 Terra autem erat \ninanis\n et vacua. 3 Dixitque Deus: Fiat lux. Et facta est lux.\u0152\n");
    // Poetry=False drops the breaks from the slash and the brackets but keeps the paragraph after
    // the backslash. AE=False spells the final ligature of verse 3 "Oe".
    QTest::newRow("latin paragraphs without poetry")
        << QStringList {QStringLiteral("--option"), QStringLiteral("Paragraphs=True"), QStringLiteral("--option"),
               QStringLiteral("Poetry=False"), QStringLiteral("--option"), QStringLiteral("AE=False"),
               QStringLiteral("show"), QStringLiteral("--pane"), QStringLiteral("latin"), QStringLiteral("Gn 1")}
        << QStringLiteral("1 ALEPH.  In principio creavit Deus caelum et terram.\n\n"
                          " 2 Terra autem erat inanis et vacua. 3 Dixitque Deus: Fiat lux. Et facta est lux.Oe\n");
    QTest::newRow("english") << QStringList {QStringLiteral("show"), QStringLiteral("--pane"),
        QStringLiteral("english"), QStringLiteral("Gn 2")}
                             << QStringLiteral("1 So the heavens and the earth were finished.\n");
    // Each chapter starts again at verse 1, with nothing between them to tell the chapters apart.
    QTest::newRow("english, each chapter of a range")
        << QStringList {QStringLiteral("show"), QStringLiteral("--pane"), QStringLiteral("english"),
               QStringLiteral("Gn 2:1-3:1")}
        << QStringLiteral("1 So the heavens and the earth were finished.\n1 Now the serpent.\n");
}

void TestShow::verses()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const Run r = run(args);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, expected);
}

// Checks the order of authority: the stored settings apply when the command line is silent, and
// --option beats them for one run without being stored.
void TestShow::settingsStoreThenOverrides()
{
    const QString ini = m_home->filePath(QStringLiteral("config/Quillmere/Quillmere.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(ini).absolutePath()));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Options]\nAE=False\nIJ=False\n");
    file.close();
    // Taken after the settings file is written, so only a change made by the program itself can
    // show.
    const QStringList before = snapshot(m_home->path());

    Run r = run({QStringLiteral("show"), QStringLiteral("Gn 2:1")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(
        r.out, QStringLiteral("Gn 2:1\tIgitur perfecti sunt caeli.\tSo the heavens and the earth were finished.\n"));

    r = run({QStringLiteral("--option"), QStringLiteral("AE=True"), QStringLiteral("show"), QStringLiteral("Gn 2:1")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out,
        QStringLiteral("Gn 2:1\tIgitur perfecti sunt c\u00e6li.\tSo the heavens and the earth were finished.\n"));
    // Neither run may have touched the settings file or added another; size and modification time
    // would tell.
    QCOMPARE(snapshot(m_home->path()), before);
}

// mentions is a part of the message, not all of it. The limits come from init: 3 chapters in Gn, 3
// verses in chapter 1 and 1 verse in chapter 2.
void TestShow::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mentions");
    const auto show = [](const char *passage) {
        return QStringList {QStringLiteral("show"), QString::fromUtf8(passage)};
    };
    QTest::newRow("unknown book") << show("Xy 1:1") << QStringLiteral("\"Xy\" is not the name of a book");
    QTest::newRow("misspelt book") << show("Genisis 1") << QStringLiteral("Did you mean Genesis?");
    // Both names start with Phil, so the program must ask instead of choosing one.
    QTest::newRow("ambiguous book") << show("Phil 1") << QStringLiteral("Philippians or Philemon");
    QTest::newRow("across books") << show("Gn 3-Ex 1") << QStringLiteral("runs into another book");
    QTest::newRow("last verse 0") << show("Gn 1:2-0") << QStringLiteral("\"-0\" in \"Gn 1:2-0\"");
    // In the modern numbering Psalm 9 stops at verse 21; the texts' 9:22 is verse 1 of the modern
    // Psalm 10, as the Hebrew rows in shippedTexts_data show.
    QTest::newRow("past a Hebrew psalm") << QStringList {QStringLiteral("--option"),
        QStringLiteral("PsalmNumbers=Hebrew"), QStringLiteral("show"), QStringLiteral("Ps 9:22")}
                                         << QStringLiteral("Psalm 9 has 21 verses as modern Bibles number them");
    QTest::newRow("chapters backwards") << show("Gn 3-1") << QStringLiteral("\"Gn 3-1\" runs backwards");
    QTest::newRow("across chapters backwards") << show("Gn 2:1-1:3") << QStringLiteral("runs backwards");
    QTest::newRow("chapters past the end") << show("Gn 2-4") << QStringLiteral("3 chapters");
    // Both ends of a range are checked: 1:2 exists, but chapter 2 ends at verse 1.
    QTest::newRow("into a chapter past its end") << show("Gn 1:2-2:2") << QStringLiteral("Gn 2 only has 1 verses");
    // One bad part refuses the whole list; errors wants an empty standard output, so the good Gn 1
    // may not be printed first.
    QTest::newRow("a bad part of a list") << show("Gn 1; Gn 9") << QStringLiteral("3 chapters");
    QTest::newRow("unknown psalm numbering") << QStringList {QStringLiteral("--option"),
        QStringLiteral("PsalmNumbers=Greek"), QStringLiteral("show"), QStringLiteral("Gn 1")}
                                             << QStringLiteral("PsalmNumbers=Greek");
    QTest::newRow("chapter 0") << show("Gn 0") << QStringLiteral("3 chapters");
    QTest::newRow("chapter beyond") << show("Gn 4:1") << QStringLiteral("3 chapters");
    // 99999999999 does not fit in 32 bits (at most 4294967295), yet it has to count as past the
    // end and not wrap around to some valid chapter.
    QTest::newRow("huge chapter") << show("Gn 99999999999") << QStringLiteral("3 chapters");
    QTest::newRow("verse beyond") << show("Gn 1:4") << QStringLiteral("3 verses");
    QTest::newRow("range beyond") << show("Gn 1:2-4") << QStringLiteral("3 verses");
    QTest::newRow("verse 0") << show("Gn 1:0") << QStringLiteral("Gn 1:0");
    QTest::newRow("range backwards") << show("Gn 1:3-2") << QStringLiteral("Gn 1:3-2");
    QTest::newRow("no verse digits") << show("Gn 1:") << QStringLiteral("Gn 1:");
    QTest::newRow("letters") << show("Gn 1:a") << QStringLiteral("Gn 1:a");
    QTest::newRow("words after the verse") << show("Gn 1:1 KJV") << QStringLiteral("\"KJV\" in \"Gn 1:1 KJV\"");
    QTest::newRow("empty") << show("") << QStringLiteral("Type a passage");
    // Ex is a known book, but init writes no file for it; the message names the file that was
    // wanted.
    QTest::newRow("book without text") << show("Ex 1:1") << QStringLiteral("Ex.lat");
    QTest::newRow("no passage") << QStringList {QStringLiteral("show")} << QStringLiteral("PASSAGE");
    // The passage has to be one argument: Gn and 1 given apart count as two.
    QTest::newRow("two passages") << QStringList {QStringLiteral("show"), QStringLiteral("Gn"), QStringLiteral("1")}
                                  << QStringLiteral("PASSAGE");
    QTest::newRow("unknown pane") << QStringList {QStringLiteral("show"), QStringLiteral("--pane"),
        QStringLiteral("greek"), QStringLiteral("Gn 1")}
                                  << QStringLiteral("--pane");
    // An unknown key and, in the next row, a wrong value for a known key are refused even though
    // the passage is good; the message repeats the text as typed.
    QTest::newRow("unknown option key") << QStringList {QStringLiteral("--option"), QStringLiteral("Colour=red"),
        QStringLiteral("show"), QStringLiteral("Gn 1")}
                                        << QStringLiteral("Colour=red");
    QTest::newRow("bad option value") << QStringList {QStringLiteral("--option"), QStringLiteral("IJ=maybe"),
        QStringLiteral("show"), QStringLiteral("Gn 1")}
                                      << QStringLiteral("IJ=maybe");
}

void TestShow::errors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, mentions);
    // Both the home and the data directory are watched, so a refused command that created settings
    // or copied texts would be found.
    const QStringList before = snapshot(m_home->path()) + snapshot(m_data->path());
    const Run r = run(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    // One newline in all and, with the next check, at the very end: the message is one whole line.
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QVERIFY(r.err.endsWith(QLatin1Char('\n')));
    QVERIFY2(r.err.contains(mentions), qPrintable(r.err));
    QCOMPARE(snapshot(m_home->path()) + snapshot(m_data->path()), before);
}

// The data directory comes from QUILLMERE_DATA_DIR here, so QProcess is started directly; run
// would add --data-dir.
void TestShow::dataDirectoryWithoutTexts()
{
    QTemporaryDir empty;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QUILLMERE_DATA_DIR"), empty.path());
    // No installed texts to copy either.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
    // The test does not create this directory, so a system-wide install on the test machine cannot
    // supply the texts.
    env.insert(QStringLiteral("XDG_DATA_DIRS"), m_home->filePath(QStringLiteral("nothing-installed")));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILLMERE_EXECUTABLE), {QStringLiteral("show"), QStringLiteral("Gn 1")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(empty.path() + QStringLiteral("/text")), qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
}

// Only a terminal gets escapes; a pipe gets the bytes of the text.
void TestShow::controlCharactersReachAPipeUnchanged()
{
    // The literal is split after \x1b because a hex escape takes every hex digit that follows, and
    // the c would become part of it. ESC c resets a terminal and ESC ]0; up to BEL sets its title,
    // so both would act if sent raw to one.
    m_data->writeBook(QStringLiteral("Ex"),
        {QStringLiteral("1:1 Haec\x1b"
                        "c sunt\x07")},
        {QStringLiteral("1:1 These\x1b]0;title\x07 are")});
    const Run r = run({QStringLiteral("show"), QStringLiteral("Ex 1:1")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out,
        QStringLiteral("Ex 1:1\tHaec\x1b"
                       "c sunt\x07\tThese\x1b]0;title\x07 are\n"));
}

// A FIFO in place of a verse file would block a reader that opened it.
void TestShow::verseFileThatIsAFifo()
{
    // mkfifo fails if the name is taken, so the verse file goes first.
    QFile::remove(m_data->filePath(QStringLiteral("text/Gn.eng")));
    const QString fifo = m_data->filePath(QStringLiteral("text/Gn.eng"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Nobody opens the writing end, so a plain open for reading would hang until the time limit;
    // an exit with 2 shows that the program did not wait on it.
    const Run r = run({QStringLiteral("show"), QStringLiteral("Gn 1")});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(fifo + QStringLiteral(": not a regular file")), qPrintable(r.err));
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
}

// Passages named every new way, against the shipped texts: the number of
// verses shown, the first and last reference and words of the first
// verse's Latin.
void TestShow::shippedTexts_data()
{
    // first and last are references as the program writes them, with the texts' own abbreviations:
    // Jn is typed, Jo comes out.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("verses");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("latin");
    const auto show = [](const char *passage) {
        return QStringList {QStringLiteral("show"), QString::fromUtf8(passage)};
    };
    const auto hebrew = [](const char *passage) {
        return QStringList {QStringLiteral("--option"), QStringLiteral("PsalmNumbers=Hebrew"), QStringLiteral("show"),
            QString::fromUtf8(passage)};
    };
    // Chapters 1, 2 and 3 of Gn have 31, 25 and 24 verses, 80 lines in all.
    QTest::newRow("chapters") << show("Gn 1-3") << 31 + 25 + 24 << "Gn 1:1"
                              << "Gn 3:24"
                              << "In principio";
    // 1:26 to 1:31 is 6 verses and 2:1 to 2:3 is 3.
    QTest::newRow("across chapters") << show("Gn 1:26-2:3") << 9 << "Gn 1:26"
                                     << "Gn 2:3"
                                     << "et ait : Faciamus";
    QTest::newRow("whole book") << show("Gn") << 1530 << "Gn 1:1"
                                << "Gn 50:25"
                                << "In principio";
    QTest::newRow("list") << show("Ps 22; Ps 23") << 6 + 10 << "Ps 22:1"
                          << "Ps 23:10"
                          << "Psalmus David";
    QTest::newRow("Jn with a comma") << show("Jn 3,16") << 1 << "Jo 3:16"
                                     << "Jo 3:16"
                                     << "Sic enim Deus";
    QTest::newRow("Mk") << show("Mk 1:1") << 1 << "Mc 1:1"
                        << "Mc 1:1"
                        << "Initium Evangelii";
    QTest::newRow("Lk.") << show("Lk. 1:1") << 1 << "Lc 1:1"
                         << "Lc 1:1"
                         << "Quoniam quidem";
    QTest::newRow("Rv") << show("rv 22:21") << 1 << "Apc 22:21"
                        << "Apc 22:21"
                        << "Gratia Domini";
    QTest::newRow("Jas") << show("Jas 1:1") << 1 << "Jac 1:1"
                         << "Jac 1:1"
                         << "Jacobus";
    QTest::newRow("Ac") << show("Ac 1:1") << 1 << "Act 1:1"
                        << "Act 1:1"
                        << "Primum quidem";
    QTest::newRow("Acts") << show("ACTS 1:1") << 1 << "Act 1:1"
                          << "Act 1:1"
                          << "Primum quidem";
    QTest::newRow("1 Jn") << show("1 Jn 4:8") << 1 << "1Jo 4:8"
                          << "1Jo 4:8"
                          << "Qui non diligit";
    QTest::newRow("1 John") << show("1 John 4:8") << 1 << "1Jo 4:8"
                            << "1Jo 4:8"
                            << "Qui non diligit";
    QTest::newRow("Ecclus") << show("Ecclus 1:1") << 1 << "Sir 1:1"
                            << "Sir 1:1"
                            << "Omnis sapientia";
    // Qoh and Eccl lead to Ecl, while Ecclus in the row above is Sir: names that differ by few
    // letters must not be mixed up.
    QTest::newRow("Qoh") << show("Qoh 1:2") << 1 << "Ecl 1:2"
                         << "Ecl 1:2"
                         << "Vanitas vanitatum";
    QTest::newRow("Eccl") << show("Eccl. 1:2") << 1 << "Ecl 1:2"
                          << "Ecl 1:2"
                          << "Vanitas vanitatum";
    QTest::newRow("Song") << show("Song 1:1") << 1 << "Ct 1:1"
                          << "Ct 1:1"
                          << "Osculetur me";
    QTest::newRow("Wis") << show("Wis 1:1") << 1 << "Sap 1:1"
                         << "Sap 1:1"
                         << "Diligite justitiam";
    QTest::newRow("Bar") << show("Bar 1:1") << 1 << "Bar 1:1"
                         << "Bar 1:1"
                         << "Et h\u00e6c verba";
    QTest::newRow("Tob") << show("tob 1:1") << 1 << "Tob 1:1"
                         << "Tob 1:1"
                         << "Tobias";
    QTest::newRow("Jdt") << show("Jdt 1:1") << 1 << "Jdt 1:1"
                         << "Jdt 1:1"
                         << "Arphaxad";
    QTest::newRow("1 Macc") << show("1 Macc 1:1") << 1 << "1Mcc 1:1"
                            << "1Mcc 1:1"
                            << "Et factum est";
    // The book has a single chapter; the 1 still means the chapter with its 25 verses, not verse
    // 1.
    QTest::newRow("Phlm, a chapter") << show("Phlm 1") << 25 << "Phlm 1:1"
                                     << "Phlm 1:25"
                                     << "Paulus vinctus";
    QTest::newRow("Jude") << show("Jude 1:1") << 1 << "Jud 1:1"
                          << "Jud 1:1"
                          << "Judas Jesu Christi";
    // The short form 1 Kgs follows modern Bibles and gives 3Rg, while "1 Kings" written out,
    // further down, keeps the Douay's meaning, 1Rg.
    QTest::newRow("1 Kgs") << show("1 Kgs 3:1") << 1 << "3Rg 3:1"
                           << "3Rg 3:1"
                           << "Confirmatum est";
    QTest::newRow("1 Sam") << show("1 Sam 1:1") << 1 << "1Rg 1:1"
                           << "1Rg 1:1"
                           << "Fuit vir unus";
    QTest::newRow("1 Chr") << show("1 Chr 1:1") << 1 << "1Par 1:1"
                           << "1Par 1:1"
                           << "Adam";
    QTest::newRow("Ezra") << show("Ezra 1:1") << 1 << "Esr 1:1"
                          << "Esr 1:1"
                          << "In anno primo Cyri";
    QTest::newRow("Neh") << show("Neh 1:1") << 1 << "Neh 1:1"
                         << "Neh 1:1"
                         << "Verba Nehemi\u00e6";
    QTest::newRow("1 Kings stays the Douay's") << show("1 Kings 1:1") << 1 << "1Rg 1:1"
                                               << "1Rg 1:1"
                                               << "Fuit vir";
    // Psalm numbers typed as modern Bibles number them; the first column
    // keeps the texts' own numbers.
    QTest::newRow("Hebrew 23:1") << hebrew("Ps 23:1") << 1 << "Ps 22:1"
                                 << "Ps 22:1"
                                 << "Psalmus David";
    QTest::newRow("Hebrew 51:3") << hebrew("Psalm 51:3") << 1 << "Ps 50:3"
                                 << "Ps 50:3"
                                 << "Miserere mei";
    // Verse 1 of the modern Psalm 10 is 9:22 in the texts, 21 further on; 9:22 to 9:39 makes 18
    // verses.
    QTest::newRow("Hebrew 10, second half of 9") << hebrew("Ps 10") << 18 << "Ps 9:22"
                                                 << "Ps 9:39"
                                                 << "Ut quid";
    // Psalm 113 of the texts joins the modern 114 and 115; the first fills verses 1 to 8, so 115:1
    // is 113:9.
    QTest::newRow("Hebrew 115:1") << hebrew("Ps 115:1") << 1 << "Ps 113:9"
                                  << "Ps 113:9"
                                  << "Non nobis";
    // One modern psalm, two in the texts: 9 verses of 114 and 10 of 115 make 19, so 116:10 in the
    // next row is 115:1.
    QTest::newRow("Hebrew 116, two psalms") << hebrew("Ps 116") << 19 << "Ps 114:1"
                                            << "Ps 115:10"
                                            << "Alleluja";
    QTest::newRow("Hebrew 116:10") << hebrew("Ps 116:10") << 1 << "Ps 115:1"
                                   << "Ps 115:1"
                                   << "Credidi";
    // The same split again: 11 verses of 146 and 9 of 147 make 20, and the modern 147:12 is 147:1.
    QTest::newRow("Hebrew 147") << hebrew("Ps 147") << 20 << "Ps 146:1"
                                << "Ps 147:9"
                                << "Alleluja";
    QTest::newRow("Hebrew 147:12") << hebrew("Ps 147:12") << 1 << "Ps 147:1"
                                   << "Ps 147:1"
                                   << "Lauda, Jerusalem";
    // Without the option the number is taken as the texts have it. The Latin words are the same as
    // for 22:1, so the reference is what tells the two apart.
    QTest::newRow("Vulgate 23:1") << show("Ps 23:1") << 1 << "Ps 23:1"
                                  << "Ps 23:1"
                                  << "Psalmus David";
}

// Runs each row on the real texts through a data directory in which the test puts just a link to
// them; where the texts are not found the row is skipped.
void TestShow::shippedTexts()
{
    QFETCH(QStringList, args);
    QFETCH(int, verses);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, latin);
    const QString texts = shippedTextsDir();
    if (texts.isEmpty())
        QSKIP("the shipped texts are not beside the checkout");
    const QString link = m_shipped.filePath(QStringLiteral("text"));
    // The link outlives the row, since m_shipped does; the first row makes it and the later ones
    // find it.
    QVERIFY(QFileInfo::exists(link) || QFile::link(texts, link));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    process.start(
        QStringLiteral(QUILLMERE_EXECUTABLE), QStringList {QStringLiteral("--data-dir"), m_shipped.path()} + args);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 0);
    // The output ends in a newline; dropping empty parts keeps the empty piece after it from
    // counting as a verse.
    const QStringList lines
        = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Has to come before first() and last(), which need a list that is not empty; every row
    // expects at least one verse.
    QCOMPARE(lines.size(), verses);
    QCOMPARE(lines.first().section(QLatin1Char('\t'), 0, 0), first);
    QCOMPARE(lines.last().section(QLatin1Char('\t'), 0, 0), last);
    const QString firstLatin = lines.first().section(QLatin1Char('\t'), 1, 1);
    QVERIFY2(firstLatin.contains(latin), qPrintable(firstLatin));
}

QTEST_GUILESS_MAIN(TestShow)
#include "tst_show.moc"
