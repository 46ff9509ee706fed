/*
 * Checks the exact bytes the indexes are built from, written as one file per verse or joined into
 * a stream for the indexer. The file tests share a small Genesis and Psalms, which init() sets up
 * anew before each test and each data row, and they write to the directory named by m_out. The
 * lemma tests make their own directory with a ready forms table and compare the whole stream of
 * one book. A Latin document there is the verse's text, followed by a line of lemma tokens if the
 * table has lemmas for its words.
 */
#include "Fixture.h"
#include "SearchFixture.h"

#include "search/IndexDocuments.h"
#include "store/Catalogue.h"
#include "words/FormsTable.h"
#include "words/LatinVerseForms.h"
#include "words/LemmaTokens.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The one-document-per-verse files the indexes are built from.
class TestIndexDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void documents_data();
    void documents();
    void everyVerseOnce();
    void createsTheDirectory();
    void replacesOldDocuments();
    void lemmaDocuments_data();
    void lemmaDocuments();
    void changedChapterSplitAgain();

private:
    // A file that cannot be opened gives "(missing)", so the comparison fails with a readable
    // value and the file is not taken for an empty document.
    QByteArray document(const QString &name) const;
    bool write(SearchLanguage language);

    // Held by pointer so that init() can put a new directory in its place for each row; the old
    // one is destroyed at that moment.
    std::unique_ptr<DataDirFixture> m_dir;
    // Where write() puts the documents and document() looks for them. createsTheDirectory() points
    // it elsewhere.
    QString m_out;
};

void TestIndexDocuments::init()
{
    m_dir = std::make_unique<DataDirFixture>();
    m_out = m_dir->filePath(QStringLiteral("docs"));
    m_dir->writeBook(QStringLiteral("Gn"),
        {QStringLiteral("1:1 Jerusalem vivit in æternum."), QStringLiteral("1:2 Cœpit Israël: Ægyptus, Œconomus."),
            QStringLiteral("2:1 Secundum")},
        {QStringLiteral("1:1 Jerusalem liveth: café, Müller."), QStringLiteral("1:2 Israël began."),
            QStringLiteral("2:1 Second")});
    // Chapter 119 of the Psalms with 105 verses: all three digits in use.
    QList<int> psalms(119, 1);
    // Entry 118 is psalm 119. The 118 psalms before it keep one verse each, which everyVerseOnce()
    // relies on.
    psalms[118] = 105;
    m_dir->writeBook(QStringLiteral("Ps"),
        bookLines(psalms, {{QStringLiteral("119:105"), QStringLiteral("Lucerna")}}, QStringLiteral("Psalmus")),
        bookLines(psalms, {{QStringLiteral("119:105"), QStringLiteral("A lamp")}}, QStringLiteral("Psalm")));
}

QByteArray TestIndexDocuments::document(const QString &name) const
{
    QFile file(m_out + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool TestIndexDocuments::write(SearchLanguage language)
{
    Catalogue catalogue(m_dir->path());
    IndexDocumentWriter writer(catalogue, language);
    QString error;
    const bool ok = writer.write(m_out, &error);
    if (!ok)
        qWarning("%s", qPrintable(error));
    return ok;
}

void TestIndexDocuments::documents_data()
{
    QTest::addColumn<bool>("latin");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    // The Latin is normalized: J becomes I, v becomes u, æ and œ are spelled out and the diaeresis
    // is dropped. A document ends with CR LF.
    QTest::newRow("Latin normalized") << true << QStringLiteral("001-001.001")
                                      << QByteArray("Ierusalem uiuit in aeternum.\r\n");
    QTest::newRow("Latin ligatures and diaeresis")
        << true << QStringLiteral("001-001.002") << QByteArray("Coepit Israel: Aegyptus, Oeconomus.\r\n");
    // One byte for each accented letter: \xe9 is é and \xfc is ü. A hex escape takes in as many
    // hex digits as follow it, so a letter from a to f directly after one would need the literal
    // split.
    QTest::newRow("English as stored, Windows-1252")
        << false << QStringLiteral("001-001.001") << QByteArray("Jerusalem liveth: caf\xe9, M\xfcller.\r\n");
    QTest::newRow("English diaeresis kept")
        << false << QStringLiteral("001-001.002") << QByteArray("Isra\xebl began.\r\n");
    QTest::newRow("last verse of a book") << false << QStringLiteral("001-002.001") << QByteArray("Second\r\n");
    QTest::newRow("three-digit chapter and verse")
        << true << QStringLiteral("021-119.105") << QByteArray("Lucerna\r\n");
    // The text is the filler of bookLines(): name, chapter and verse.
    QTest::newRow("first verse of a chapter")
        << true << QStringLiteral("021-119.001") << QByteArray("Psalmus 119 1\r\n");
}

void TestIndexDocuments::documents()
{
    QFETCH(bool, latin);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);

    QVERIFY(write(latin ? SearchLanguage::Latin : SearchLanguage::English));
    QCOMPARE(document(name), bytes);
}

void TestIndexDocuments::everyVerseOnce()
{
    Catalogue catalogue(m_dir->path());
    // Uses a writer of its own, not the helper write(), because documentCount() is asked of it
    // afterwards.
    IndexDocumentWriter writer(catalogue, SearchLanguage::Latin);
    QString error;
    QVERIFY2(writer.write(m_out, &error), qPrintable(error));

    // 3 verses of Genesis, 118 psalms of one verse and the 105 verses of psalm 119 make 226 names.
    // The whole listing is compared, so a file too many fails just as one too few.
    QStringList expected {QStringLiteral("001-001.001"), QStringLiteral("001-001.002"), QStringLiteral("001-002.001")};
    for (int c = 1; c <= 118; ++c)
        expected << documentName(21, c, 1);
    for (int v = 1; v <= 105; ++v)
        expected << documentName(21, 119, v);
    // The lists are compared in order. With numbers padded to three digits, the order of the names
    // is also that of book, chapter and verse.
    expected.sort();
    QCOMPARE(directoryListing(m_out), expected);
    QCOMPARE(writer.documentCount(), expected.size());
}

void TestIndexDocuments::createsTheDirectory()
{
    m_out = m_dir->filePath(QStringLiteral("a/b/c"));
    QVERIFY(write(SearchLanguage::English));
    QCOMPARE(document(QStringLiteral("001-002.001")), QByteArray("Second\r\n"));
    // An existing directory is no obstacle.
    QVERIFY(write(SearchLanguage::English));
}

void TestIndexDocuments::replacesOldDocuments()
{
    // Both languages use the same file names. The English verse has 31 characters and the Latin
    // one 28, so a file overwritten without being cut would keep the end of the English.
    QVERIFY(write(SearchLanguage::English));
    QVERIFY(write(SearchLanguage::Latin));
    QCOMPARE(document(QStringLiteral("001-001.001")), QByteArray("Ierusalem uiuit in aeternum.\r\n"));
}

namespace {

// Genesis with the ligatures, a verse number given twice, words repeated
// and words the table does not know; the table as the program writes it.
void writeLemmaFixture(const DataDirFixture &dir)
{
    dir.writeBook(QStringLiteral("Gn"),
        {QStringLiteral("1:1 In principio creavit Deus c\u00e6lum et terram."),
            QStringLiteral("1:2 Terra autem erat inanis et vacua, et tenebr\u00e6 erant super faciem abyssi: et "
                           "Spiritus Dei ferebatur super aquas."),
            QStringLiteral("1:3 Dixitque Deus: Fiat lux. Et facta est lux."),
            QStringLiteral("1:3 Lux lucis in luce, Aaron."),
            QStringLiteral("2:1 IGITUR perfecti sunt c\u00e6li et terra"), QStringLiteral("2:2 Xyzzy qwerty")},
        {QStringLiteral("1:1 In the beginning"), QStringLiteral("1:2 And the earth"),
            QStringLiteral("1:3 And God said"), QStringLiteral("1:3 Light"), QStringLiteral("2:1 So the heavens"),
            QStringLiteral("2:2 Nothing")});
    // Each line is a form, a tab and its lemmas with spaces between them, sorted by form. The
    // forms are in normalized spelling, "creauit" and not "creavit". "aaron" is known but has no
    // lemma, while "xyzzy" is not in the table; neither gives a token.
    dir.writeFile(FormsTable::fileName(),
        "aaron\t\ncaeli\tcaelum caelus\ncaelum\tcaelus caelum\ncreauit\tcreo\ndei\tdeus\ndeus\tdeus\n"
        "erant\tsum\nerat\tsum\nest\tsum\net\tet\nigitur\tigitur\nin\tin\nluce\tlucus lux\n"
        "lucis\tlux lucus\nlux\tlux\nprincipio\tprincipium principio\nsunt\tsum\nterra\tterra\n"
        "terram\tterra\n");
}

// Builds the stream as the indexer reads it: two header lines, an empty line, then exactly as many
// bytes as announced. Nothing separates a body from the next header, so the length must be right:
// "Igitur\r\nzzligitur\r\n" counts 8 + 11 = 19.
QByteArray streamOf(const QList<QPair<QString, QByteArray>> &documents)
{
    QByteArray stream;
    for (const auto &[name, bytes] : documents) {
        stream += "Path-Name: text/" + name.toLatin1() + "\nContent-Length: " + QByteArray::number(bytes.size())
            + "\n\n" + bytes;
    }
    return stream;
}

} // namespace

void TestIndexDocuments::lemmaDocuments_data()
{
    QTest::addColumn<bool>("splitBefore");
    QTest::newRow("with the forms table alone") << false;
    QTest::newRow("split once, shared with the table's completion") << true;
}

void TestIndexDocuments::lemmaDocuments()
{
    QFETCH(bool, splitBefore);
    DataDirFixture dir;
    writeLemmaFixture(dir);
    Catalogue catalogue(dir.path());
    FormsTable table;
    QString error;
    QVERIFY2(table.load(FormsTable::pathIn(dir.path()), &error), qPrintable(error));

    int documents = 0;
    QByteArray stream;
    // Two ways to the same bytes: the verses split beforehand and passed in with their tokens, or
    // the table alone. Both rows are held against one expected stream.
    if (splitBefore) {
        LatinVerseForms forms;
        forms.splitAll(catalogue);
        // "Dixitque" stands only in the first of the two verses numbered 1:3, whose text does not
        // reach the stream. The split must still include it, in small letters and with its ending.
        QVERIFY(forms.distinctForms().contains(QStringLiteral("dixitque")));
        LemmaTokens tokens(table, forms);
        DocumentLemmas lemmas {forms, tokens};
        stream = bookDocumentStream(catalogue, 1, SearchLanguage::Latin, &documents, lemmas);
    } else {
        stream = bookDocumentStream(catalogue, 1, SearchLanguage::Latin, &documents, &table);
    }
    // The documents the indexer was given before the verses were split once.
    QCOMPARE(stream,
        streamOf({{QStringLiteral("001-001.001"),
                      "In principio creauit Deus caelum et terram.\r\n"
                      "zzlin zzlprincipium zzlprincipio zzlcreo zzldeus zzlcaelus zzlcaelum zzlet zzlterra\r\n"},
            {QStringLiteral("001-001.002"),
                "Terra autem erat inanis et uacua, et tenebrae erant super faciem abyssi: et Spiritus Dei ferebatur "
                "super aquas.\r\nzzlterra zzlsum zzlet zzldeus\r\n"},
            {QStringLiteral("001-001.003"), "Lux lucis in luce, Aaron.\r\nzzllux zzllucus zzlin\r\n"},
            {QStringLiteral("001-002.001"),
                "IGITUR perfecti sunt caeli et terra\r\nzzligitur zzlsum zzlcaelum zzlcaelus zzlet zzlterra\r\n"},
            {QStringLiteral("001-002.002"), "Xyzzy qwerty\r\n"}}));
    // Six verse lines give five documents, because the two numbered 1:3 share one and the later
    // text stands. Its tokens show that a lemma is written once, where it first turns up: lux
    // gives lux, lucis adds lucus, in adds in, and luce brings nothing new.
    QCOMPARE(documents, 5);
    // The English has no lemmas.
    QCOMPARE(bookDocumentStream(catalogue, 1, SearchLanguage::English, nullptr, &table).count("zzl"), 0);
}

void TestIndexDocuments::changedChapterSplitAgain()
{
    DataDirFixture dir;
    writeLemmaFixture(dir);
    FormsTable table;
    QString error;
    QVERIFY2(table.load(FormsTable::pathIn(dir.path()), &error), qPrintable(error));
    LatinVerseForms forms;
    {
        // The first catalogue ends with this block, while the forms split from it live on and are
        // out of date once the book is rewritten.
        Catalogue before(dir.path());
        forms.splitAll(before);
    }
    // The text changed on disk after the split: its new words are the verse's.
    dir.writeBook(QStringLiteral("Gn"), {QStringLiteral("1:1 Fiat lux"), QStringLiteral("2:1 Igitur")},
        {QStringLiteral("1:1 Let there be light"), QStringLiteral("2:1 So")});
    Catalogue after(dir.path());
    LemmaTokens tokens(table, forms);
    DocumentLemmas lemmas {forms, tokens};
    // The stream must follow the new text although forms still comes from the old one. The old
    // split of 1:1 would have brought tokens such as zzlcreo and zzlcaelum; "Fiat lux" gives
    // zzllux alone, as the table does not know fiat.
    QCOMPARE(bookDocumentStream(after, 1, SearchLanguage::Latin, nullptr, lemmas),
        streamOf({{QStringLiteral("001-001.001"), "Fiat lux\r\nzzllux\r\n"},
            {QStringLiteral("001-002.001"), "Igitur\r\nzzligitur\r\n"}}));
}

QTEST_GUILESS_MAIN(TestIndexDocuments)
#include "tst_indexdocuments.moc"
