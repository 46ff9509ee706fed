#include "Fixture.h"
#include "SearchFixture.h"

#include "search/IndexDocuments.h"
#include "store/Catalogue.h"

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

private:
    QByteArray document(const QString &name) const;
    bool write(SearchLanguage language);

    std::unique_ptr<DataDirFixture> m_dir;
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

    QTest::newRow("Latin normalized") << true << QStringLiteral("001-001.001")
                                      << QByteArray("Ierusalem uiuit in aeternum.\r\n");
    QTest::newRow("Latin ligatures and diaeresis")
        << true << QStringLiteral("001-001.002") << QByteArray("Coepit Israel: Aegyptus, Oeconomus.\r\n");
    QTest::newRow("English as stored, Windows-1252")
        << false << QStringLiteral("001-001.001") << QByteArray("Jerusalem liveth: caf\xe9, M\xfcller.\r\n");
    QTest::newRow("English diaeresis kept")
        << false << QStringLiteral("001-001.002") << QByteArray("Isra\xebl began.\r\n");
    QTest::newRow("last verse of a book") << false << QStringLiteral("001-002.001") << QByteArray("Second\r\n");
    QTest::newRow("three-digit chapter and verse")
        << true << QStringLiteral("021-119.105") << QByteArray("Lucerna\r\n");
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
    IndexDocumentWriter writer(catalogue, SearchLanguage::Latin);
    QString error;
    QVERIFY2(writer.write(m_out, &error), qPrintable(error));

    QStringList expected {QStringLiteral("001-001.001"), QStringLiteral("001-001.002"), QStringLiteral("001-002.001")};
    for (int c = 1; c <= 118; ++c)
        expected << documentName(21, c, 1);
    for (int v = 1; v <= 105; ++v)
        expected << documentName(21, 119, v);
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
    QVERIFY(write(SearchLanguage::English));
    QVERIFY(write(SearchLanguage::Latin));
    QCOMPARE(document(QStringLiteral("001-001.001")), QByteArray("Ierusalem uiuit in aeternum.\r\n"));
}

QTEST_GUILESS_MAIN(TestIndexDocuments)
#include "tst_indexdocuments.moc"
