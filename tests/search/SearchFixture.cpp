/*
 * Builds the texts that the search tests run against, and small helpers to observe the engine. The
 * books are made as "c:v text" lines by bookLines(), which mixes chosen verses with filler, and go
 * to disk through DataDirFixture; writeAndIndex() then has IndexPreparation build both indexes
 * with the installed swish-e. A second group makes slow or costly searches: a book of many similar
 * words with its query, and an engine that waits for a file to appear. Tests depend on exact hit
 * counts, so a changed verse can change results elsewhere.
 */
#include "SearchFixture.h"

#include "search/IndexPreparation.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

namespace {

// The words are chosen for their counts: "grex" stands in 1:5 and 1:8, while 1:7 has the other
// form "gregis". The "Ordo" verses test sorting by number, since as plain text 10:1 would come
// before 2:9 and 2:10 before 2:9.
QMap<QString, QString> genesisLatin()
{
    return {
        {QStringLiteral("1:1"), QStringLiteral("In principio creavit Deus cælum et terram.")},
        {QStringLiteral("1:2"), QStringLiteral("Jerusalem vivit, et Jesu gloria in æternum.")},
        {QStringLiteral("1:3"), QStringLiteral("Iniquitatem meam ego cognosco.")},
        {QStringLiteral("1:4"), QStringLiteral("Non est iniquus qui iniquitates odit.")},
        {QStringLiteral("1:5"), QStringLiteral("Grex meus dispersus est.")},
        {QStringLiteral("1:6"), QStringLiteral("Pastor bonus animam dat.")},
        {QStringLiteral("1:7"), QStringLiteral("Et pastores gregis vigilabant.")},
        {QStringLiteral("1:8"), QStringLiteral("Grex et pastor ejus.")},
        {QStringLiteral("1:9"), QStringLiteral("Homo natus de muliere, ecce brevi vivens tempore.")},
        {QStringLiteral("2:9"), QStringLiteral("Ordo primus.")},
        {QStringLiteral("2:10"), QStringLiteral("Ordo secundus.")},
        {QStringLiteral("10:1"), QStringLiteral("Ordo decimus.")},
    };
}

// The keys are those of the Latin map, so each chosen Latin verse has its own translation beside
// it.
QMap<QString, QString> genesisEnglish()
{
    return {
        {QStringLiteral("1:1"), QStringLiteral("In the beginning God created heaven, and earth.")},
        {QStringLiteral("1:2"), QStringLiteral("Jerusalem liveth, and the glory of Jesus for ever.")},
        {QStringLiteral("1:3"), QStringLiteral("I know my iniquity.")},
        {QStringLiteral("1:4"), QStringLiteral("He is not unjust who hateth iniquities.")},
        {QStringLiteral("1:5"), QStringLiteral("My flock is scattered.")},
        {QStringLiteral("1:6"), QStringLiteral("The good shepherd giveth his life.")},
        {QStringLiteral("1:7"), QStringLiteral("And the shepherds of the flock kept watch.")},
        {QStringLiteral("1:8"), QStringLiteral("The flock and its shepherd.")},
        {QStringLiteral("1:9"), QStringLiteral("Man born of a woman, behold, living for a short time.")},
        {QStringLiteral("2:9"), QStringLiteral("The first order.")},
        {QStringLiteral("2:10"), QStringLiteral("The second order.")},
        {QStringLiteral("10:1"), QStringLiteral("The tenth order.")},
    };
}

void writeGenesis(const DataDirFixture &dir)
{
    // Ten chapters, so that 10:1 exists; chapters 3 to 9 hold a single filler verse such as "3:1
    // Textus 3 1".
    const QList<int> verses {9, 10, 1, 1, 1, 1, 1, 1, 1, 1};
    dir.writeBook(QStringLiteral("Gn"), bookLines(verses, genesisLatin(), QStringLiteral("Textus")),
        bookLines(verses, genesisEnglish(), QStringLiteral("Text")));
}

// 501 verses for the question above 500 hits.
void writeLeviticus(const DataDirFixture &dir)
{
    QMap<QString, QString> latin;
    for (int v = 1; v <= 500; ++v)
        latin.insert(QStringLiteral("1:%1").arg(v), QStringLiteral("Multitudo quingenti %1.").arg(v));
    // This verse lacks "quingenti", which puts one word exactly at 500 hits and the other at 501.
    latin.insert(QStringLiteral("1:501"), QStringLiteral("Multitudo sola."));
    dir.writeBook(QStringLiteral("Lv"), bookLines({501}, latin, QStringLiteral("Textus")),
        bookLines({501}, {}, QStringLiteral("Multitude")));
}

void writeExodus(const DataDirFixture &dir)
{
    const QString letters = SearchTexts::accentedLetters();
    QMap<QString, QString> english;
    // Letter i goes to verse i + 1, so the order of accentedLetters() decides the verse numbers:
    // the first, À, gives "1:1 Letter xÀx here."
    for (int i = 0; i < letters.size(); ++i)
        english.insert(QStringLiteral("1:%1").arg(i + 1), QStringLiteral("Letter x%1x here.").arg(letters[i]));
    const QList<int> verses {static_cast<int>(letters.size())};
    dir.writeBook(QStringLiteral("Ex"), bookLines(verses, {}, QStringLiteral("Littera")),
        bookLines(verses, english, QStringLiteral("Letter")));
}

} // namespace

void SearchTexts::requireEngine()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("swish-e")).isEmpty(),
        "swish-e is not installed (apt-get install swish-e, or run scripts/install-deps.sh)");
}

void SearchTexts::write(const DataDirFixture &dir)
{
    writeGenesis(dir);
    writeExodus(dir);
    writeLeviticus(dir);
    dir.writeBook(
        QStringLiteral("1Rg"), {QStringLiteral("1:1 Ordo regum.")}, {QStringLiteral("1:1 The order of kings.")});
    // Ranked above the others by relevance, so only sorting puts it last.
    dir.writeBook(QStringLiteral("Mt"), {QStringLiteral("1:1 Ordo, ordo, ordo generationis.")},
        {QStringLiteral("1:1 The order, the order of the generation.")});
    // Here "Ecce homo" stands together, while Genesis 1:9 has both words apart and in the other
    // order, so a phrase search can be told from a search for the words.
    dir.writeBook(QStringLiteral("Jo"),
        {QStringLiteral("1:1 Et dixit eis: Ecce homo."), QStringLiteral("1:2 Et Verbum caro factum est.")},
        {QStringLiteral("1:1 And he saith to them: Behold the Man."),
            QStringLiteral("1:2 And the Word was made flesh.")});
}

void SearchTexts::writeAndIndex(const DataDirFixture &dir)
{
    requireEngine();
    // A failed QVERIFY2 returns from requireEngine() alone, so the failure has to be asked for
    // here or the indexing would go on without an engine.
    if (QTest::currentTestFailed())
        return;
    write(dir);
    IndexPreparation preparation(dir.path());
    QList<IndexPreparation::Job> jobs {{SearchLanguage::Latin, QString(), 0}, {SearchLanguage::English, QString(), 0}};
    QString error;
    QVERIFY2(preparation.run(jobs, &error), qPrintable(error));
    // Beyond the reported success, both index files must really stand in the data directory.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("l.idx"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("e.idx"))));
}

void SearchTexts::writeGreedy(const DataDirFixture &dir)
{
    QStringList latin;
    QStringList english;
    quint32 seed = 1;
    for (int c = 1; c <= 40; ++c) {
        for (int v = 1; v <= 100; ++v) {
            QStringList words;
            for (int w = 0; w < 12; ++w) {
                // Unsigned arithmetic wraps at 32 bits, so the sequence is fixed by the seed. The
                // shift drops the low bits, which repeat quickly in such a generator. The first
                // step gives 1103527590, shifted 4310654, and so the word "dq10654".
                seed = seed * 1103515245u + 12345u; // the same words on every machine
                words << QStringLiteral("dq%1").arg((seed >> 8) % 100000, 5, 10, QLatin1Char('0'));
            }
            latin << QStringLiteral("%1:%2 %3").arg(c).arg(v).arg(words.join(QLatin1Char(' ')));
            // The English side stays one word a verse; the bulk of 48,000 words is in the Latin
            // text.
            english << QStringLiteral("%1:%2 Word").arg(c).arg(v);
        }
    }
    dir.writeBook(QStringLiteral("Sir"), latin, english);
}

QString SearchTexts::greedyQuery()
{
    // Each of the twelve wildcards matches every "dq" word, so the engine has to expand the same
    // large set twelve times.
    return QStringList(12, QStringLiteral("dq*")).join(QLatin1Char(' '));
}

QString SearchTexts::writeGatedEngine(const DataDirFixture &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    const QByteArray engine = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("swish-e")));
    // It runs in the data directory; exec keeps its process the one the program started.
    dir.writeFile(name, "#!/bin/sh\nwhile [ ! -e gate-open ]; do sleep 0.02; done\nexec '" + engine + "' \"$@\"\n");
    // The execute permission lets the script be started by its path like the real program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void SearchTexts::openGate(const DataDirFixture &dir)
{
    // The script tests for existence alone, so an empty file is enough. It looks every 0.02
    // seconds, and the gate stays open for later starts while the file remains.
    dir.writeFile(QStringLiteral("gate-open"), QByteArray());
}

QString SearchTexts::accentedLetters()
{
    QString letters;
    // The two skipped values are signs, not letters, which leaves 62. After the first gap the
    // verse numbers shift by one: Ø, U+00D8, is the 24th letter.
    for (char16_t u = 0xc0; u <= 0xff; ++u) {
        if (u != 0xd7 && u != 0xf7)
            letters += QChar(u);
    }
    return letters;
}

QStringList bookLines(const QList<int> &versesPerChapter, const QMap<QString, QString> &verses, const QString &filler)
{
    QStringList lines;
    for (int c = 1; c <= versesPerChapter.size(); ++c) {
        for (int v = 1; v <= versesPerChapter[c - 1]; ++v) {
            // The counts decide what is written: a text under a key beyond its chapter's count is
            // dropped, and the order of the map's keys has no influence on the lines.
            const QString key = QStringLiteral("%1:%2").arg(c).arg(v);
            lines << key + QLatin1Char(' ') + verses.value(key, QStringLiteral("%1 %2 %3").arg(filler).arg(c).arg(v));
        }
    }
    return lines;
}

QList<int> processesMentioning(const QString &text)
{
    QList<int> pids;
    // The kernel separates arguments with NUL bytes, so the text must lie within one argument; a
    // phrase across two, joined by a space, is not found.
    const QByteArray wanted = text.toLocal8Bit();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // A process may end between the listing and this point; its file then fails to open and it
        // is left out.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(wanted))
            pids << pid;
    }
    return pids;
}

QStringList directoryListing(const QString &path)
{
    // Hidden files, subdirectories and broken links are included, so leftovers of any of these
    // kinds show up when two listings are compared.
    QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
