/*
 * Runs quillmere as a separate process and judges it by its exit code and its two output streams.
 * initTestCase() builds the index and the forms table once in m_dir, and the later tests read
 * them; indexWithoutLemmas() makes its own directory. Expected verses are mostly worked out and
 * not written down: versesOfForms() picks the matching forms out of m_forms and joins them in a
 * plain search, and a search with --forms must find the same. withoutEngine() hides the dictionary
 * program, so its absence can be tested where it is installed.
 */
#include "Fixture.h"

#include "store/Catalogue.h"
#include "words/FormsTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// quillmere lookup and search --forms with the real whitakers-words and
// swish-e over the shipped texts.
class TestWordCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void lookupNamesTheEntry();
    void lookupUnknown();
    void badWords_data();
    void badWords();
    void missingEngine();
    void formsOfCaritas();
    void luxWithoutLucas();
    void otherSpelling();
    void indexWithoutLemmas();

private:
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run quillmere(const QString &dataDir, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) const;
    QSet<QString> items(const Run &run) const;
    // The verses holding any of the forms of the texts the pattern matches, by a plain search.
    QSet<QString> versesOfForms(const QRegularExpression &pattern) const;
    // A PATH with swish-e but without whitakers-words.
    QProcessEnvironment withoutEngine() const;

    QTemporaryDir m_dir;
    QTemporaryDir m_tools;
    QStringList m_forms;
};

TestWordCommand::Run TestWordCommand::quillmere(
    const QString &dataDir, const QStringList &arguments, const QProcessEnvironment &environment) const
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(
        QStringLiteral(QUILLMERE_EXECUTABLE), QStringList {QStringLiteral("--data-dir"), dataDir} + arguments);
    // Waits up to two minutes, since building the index over all the texts goes through here too.
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError())};
}

// One verse per output line. As a set, the order of the results and any repeats do not matter, and
// empty output gives an empty set.
QSet<QString> TestWordCommand::items(const Run &run) const
{
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return QSet<QString>(lines.cbegin(), lines.cend());
}

// The pattern may match anywhere in a form, so callers anchor it with ^ and $. Forms such as
// caritas and caritatem become the query "caritas or caritatem".
QSet<QString> TestWordCommand::versesOfForms(const QRegularExpression &pattern) const
{
    QStringList forms;
    for (const QString &form : m_forms) {
        if (pattern.match(form).hasMatch())
            forms << form;
    }
    // Without a matching form there is nothing to ask, and an empty query would not mean "no
    // verses".
    if (forms.isEmpty())
        return {};
    return items(quillmere(m_dir.path(), {QStringLiteral("search"), forms.join(QStringLiteral(" or "))}));
}

QProcessEnvironment TestWordCommand::withoutEngine() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces the whole search path for the child process, which then finds only what
    // initTestCase() linked into m_tools.
    environment.insert(QStringLiteral("PATH"), m_tools.path());
    return environment;
}

void TestWordCommand::initTestCase()
{
    const QString texts = shippedTextsDir();
    QVERIFY2(!texts.isEmpty(), "the shipped texts are needed");
    // Needed by all the runs under withoutEngine(), which could not search at all without swish-e.
    QFile::link(QStandardPaths::findExecutable(QStringLiteral("swish-e")), m_tools.filePath(QStringLiteral("swish-e")));
    const Run built = quillmere(m_dir.path(), {QStringLiteral("--texts"), texts, QStringLiteral("build-index")});
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    QVERIFY(QFile::exists(FormsTable::pathIn(m_dir.path())));
    Catalogue catalogue(m_dir.path());
    m_forms = distinctLatinForms(catalogue);
    // Guards the comparisons that follow: with few forms read, the expected sets would be too
    // small to prove much.
    QVERIFY(m_forms.size() > 40000);
}

void TestWordCommand::lookupNamesTheEntry()
{
    const Run run = quillmere(m_dir.path(), {QStringLiteral("lookup"), QStringLiteral("dixit")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QLatin1String("dix.it  V 3rd conj. perfect active indicative, 3rd person singular\n"
                                            "dico, dicere, dixi, dictus\n  say, declare")),
        qPrintable(run.out));
    QCOMPARE(run.err, QString());
}

void TestWordCommand::lookupUnknown()
{
    const Run run = quillmere(m_dir.path(), {QStringLiteral("lookup"), QStringLiteral("xyzzq")});
    // Exit code 1 means the lookup worked but found nothing; 2 is for a refused word or a
    // dictionary that cannot be started.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QStringLiteral("quillmere lookup: xyzzq is not in the Latin dictionary\n"));
}

void TestWordCommand::badWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("message");

    // One letter over the limit of 40.
    QTest::newRow("too long") << QString(41, QLatin1Char('a')) << QStringLiteral("at most 40 letters");
    QTest::newRow("digit") << QStringLiteral("dix1t") << QStringLiteral("letters only");
    QTest::newRow("punctuation") << QStringLiteral("dix-it") << QStringLiteral("letters only");
    QTest::newRow("empty") << QString() << QStringLiteral("give a Latin word");
    // These are letters, so "letters only" would mislead; the message names the range a to z
    // instead.
    QTest::newRow("not Latin letters") << QStringLiteral("\u03bb\u03cc\u03b3\u03bf\u03c2") << QStringLiteral("a to z");
}

void TestWordCommand::badWords()
{
    QFETCH(QString, word);
    QFETCH(QString, message);
    // Refused before the engine is asked: its absence is never mentioned.
    const Run run = quillmere(m_dir.path(), {QStringLiteral("lookup"), word}, withoutEngine());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QLatin1String("whitakers-words")), qPrintable(run.err));
    // The message is a single line, with no usage text or second error after it.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
}

void TestWordCommand::missingEngine()
{
    const Run lookup = quillmere(m_dir.path(), {QStringLiteral("lookup"), QStringLiteral("dixit")}, withoutEngine());
    QCOMPARE(lookup.exitCode, 2);
    QCOMPARE(lookup.err,
        QStringLiteral(
            "quillmere lookup: The Latin dictionary cannot be started: install the package whitakers-words.\n"));
    // The rest works on.
    const Run search = quillmere(m_dir.path(), {QStringLiteral("search"), QStringLiteral("caritas")}, withoutEngine());
    QCOMPARE(search.exitCode, 0);
    // Works without the engine because caritas is already in the table and its lemmas are in the
    // index; both were made in initTestCase().
    const Run forms = quillmere(m_dir.path(),
        {QStringLiteral("search"), QStringLiteral("--forms"), QStringLiteral("caritas")}, withoutEngine());
    QCOMPARE(forms.exitCode, 0);
    // This number belongs to the shipped texts and changes when they do.
    QCOMPARE(items(forms).size(), 96);
}

void TestWordCommand::formsOfCaritas()
{
    const Run run
        = quillmere(m_dir.path(), {QStringLiteral("search"), QStringLiteral("--forms"), QStringLiteral("caritas")});
    QCOMPARE(run.exitCode, 0);
    // The stem with its case endings, optionally followed by -que, -ne or -ue, so caritatemque
    // counts too. The last is written with u because the forms have v folded to u.
    const QSet<QString> expected
        = versesOfForms(QRegularExpression(QStringLiteral("^(caritas|caritat(is|i|em|e|es|um|ibus))(que|ne|ue)?$")));
    // Keeps the comparison from passing on two empty or nearly empty sets.
    QVERIFY(expected.size() > 50);
    QCOMPARE(items(run), expected);
}

void TestWordCommand::luxWithoutLucas()
{
    const Run run
        = quillmere(m_dir.path(), {QStringLiteral("search"), QStringLiteral("--forms"), QStringLiteral("lux")});
    QCOMPARE(run.exitCode, 0);
    const QSet<QString> found = items(run);
    // Only the listed endings may follow luc, so lucas and lucerna do not match and their verses
    // are expected only if they also hold a form of lux.
    QCOMPARE(found, versesOfForms(QRegularExpression(QStringLiteral("^(lux|luc(is|i|em|e|es|um|ibus))(que|ne|ue)?$"))));
    const QSet<QString> lucas = items(quillmere(m_dir.path(), {QStringLiteral("search"), QStringLiteral("lucas")}));
    // Shows first that a plain search does find the Lucas verse; otherwise its absence from the
    // --forms result would prove nothing.
    QVERIFY(lucas.contains(QStringLiteral("Col 4:14")));
    QVERIFY(!found.contains(QStringLiteral("Col 4:14")));
    QVERIFY(found.contains(QStringLiteral("Jo 1:5")));
}

void TestWordCommand::otherSpelling()
{
    // The texts write cælum; the dictionary's own lemma for coelum is not theirs.
    const Run run
        = quillmere(m_dir.path(), {QStringLiteral("search"), QStringLiteral("--forms"), QStringLiteral("coelum")});
    QCOMPARE(run.exitCode, 0);
    const QSet<QString> caelum = items(quillmere(m_dir.path(), {QStringLiteral("search"), QStringLiteral("caelum")}));
    // Needed for the next check, since an empty set is contained in any other.
    QVERIFY(!caelum.isEmpty());
    // Contained and not equal, because --forms also brings verses with other forms of the word.
    QVERIFY(items(run).contains(caelum));
    // The word is typed with i and the comparison below uses j and another case ending, so
    // spelling and lemma both have to be bridged.
    const Run justitia
        = quillmere(m_dir.path(), {QStringLiteral("search"), QStringLiteral("--forms"), QStringLiteral("iustitia")});
    QCOMPARE(justitia.exitCode, 0);
    QVERIFY(items(justitia).contains(
        items(quillmere(m_dir.path(), {QStringLiteral("search"), QStringLiteral("justitiam")}))));
}

void TestWordCommand::indexWithoutLemmas()
{
    DataDirFixture dir;
    dir.writeBook(QStringLiteral("Gn"), {QStringLiteral("1:1 In principio creavit Deus caelum et terram.")},
        {QStringLiteral("1:1 In the beginning God created heaven, and earth.")});
    // Without the engine the build reports the missing package and writes no forms table, but it
    // still leaves an index that answers plain searches.
    const Run built = quillmere(dir.path(), {QStringLiteral("build-index")}, withoutEngine());
    QVERIFY2(built.err.contains(QLatin1String("install the package whitakers-words")), qPrintable(built.err));
    QVERIFY(!QFile::exists(FormsTable::pathIn(dir.path())));
    const Run plain = quillmere(dir.path(), {QStringLiteral("search"), QStringLiteral("caelum")}, withoutEngine());
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(plain.out, QStringLiteral("Gn 1:1\n"));
    const Run forms = quillmere(
        dir.path(), {QStringLiteral("search"), QStringLiteral("--forms"), QStringLiteral("caelum")}, withoutEngine());
    // The command refuses the query, while the search window in tst_allforms.cpp shows a dialog
    // and searches for the word as typed.
    QCOMPARE(forms.exitCode, 2);
    QVERIFY2(forms.err.contains(QLatin1String("\"All forms\" needs a rebuild")), qPrintable(forms.err));
}

QTEST_GUILESS_MAIN(TestWordCommand)
#include "tst_wordcommand.moc"
