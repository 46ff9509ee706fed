/*
 * Reads every chapter of every book from the real texts through Catalogue and checks that Latin
 * and English agree in the count and numbering of their verses. Without the texts the test skips,
 * or fails on CI. ReadChapters has to run before a book's chapters are used, and the last checks
 * rely on the loop having done so.
 */
#include "Fixture.h"
#include "store/Book.h"
#include "store/Catalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestShippedTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allBooksRead();
};

void TestShippedTexts::allBooksRead()
{
    const QString texts = shippedTextsDir();
    // CI provides the texts, so there their absence is a failure, not a skip.
    if (texts.isEmpty() && qEnvironmentVariable("CI") == QLatin1String("true"))
        QFAIL("CI=true, but the shipped texts are not beside this checkout (set QUILLMERE_SHIPPED_TEXTS)");
    if (texts.isEmpty())
        QSKIP("The shipped texts are not beside this checkout (set QUILLMERE_SHIPPED_TEXTS)");
    QTemporaryDir dataDir;
    // Catalogue is given a data folder, so the texts are linked in as its "text" entry instead of
    // copied.
    QVERIFY(QFile::link(texts, dataDir.filePath(QStringLiteral("text"))));

    Catalogue catalogue(dataDir.path());
    const QString crlf = QStringLiteral("\r\n");
    int chapters = 0;
    int verses = 0;
    for (int b = 1; b <= kBookCount; ++b) {
        clsBook &book = catalogue.book(b);
        book.ReadChapters();
        QVERIFY2(book.chapters().Count() > 0, qPrintable(book.Abbrev()));
        chapters += book.chapters().Count();
        for (int c = 1; c <= book.chapters().Count(); ++c) {
            const clsChapter &chapter = book.chapters().Item(c);
            const QString where = QStringLiteral("%1 %2").arg(book.Abbrev()).arg(c);
            // A line break after the last verse would add an empty piece, which the size check
            // below rejects.
            const QStringList latin = chapter.Latin().split(crlf);
            const QStringList english = chapter.English().split(crlf);
            QVERIFY2(chapter.NumVerses() > 0, qPrintable(where));
            QVERIFY2(latin.size() == chapter.NumVerses(), qPrintable(where));
            QVERIFY2(english.size() == chapter.NumVerses(), qPrintable(where));
            // Each stored verse starts with its own number: the chapter prefix
            // was cut at the right column in both texts.
            for (int v = 1; v <= chapter.NumVerses(); ++v) {
                // The space keeps 1 from matching a line that starts with 16.
                const QString number = QString::number(v) + QLatin1Char(' ');
                QVERIFY2(latin[v - 1].startsWith(number), qPrintable(where + QLatin1Char(':') + latin[v - 1]));
                QVERIFY2(english[v - 1].startsWith(number), qPrintable(where + QLatin1Char(':') + english[v - 1]));
            }
            verses += chapter.NumVerses();
        }
    }
    // Totals over the whole set show a lost or added verse even when each chapter is consistent in
    // itself.
    QCOMPARE(chapters, 1334);
    QCOMPARE(verses, 35809);

    const clsChapter &jo3 = catalogue.book(ResolveBook(QStringLiteral("Jo"))).chapters().Item(3);
    // value(15) is verse 16; in a chapter that is too short it gives an empty string, and the
    // check fails.
    QVERIFY(jo3.Latin().split(crlf).value(15).startsWith(QStringLiteral("16 Sic enim Deus dilexit mundum")));
    QCOMPARE(catalogue.book(ResolveBook(QStringLiteral("Ps"))).chapters().Count(), 150);
}

QTEST_GUILESS_MAIN(TestShippedTexts)
#include "tst_shippedtexts.moc"
