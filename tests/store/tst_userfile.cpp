/*
 * Runs readUserFile() and backupUserFile() on real files in a temporary directory. Each test
 * function makes its own DataDirFixture, so nothing one function writes is seen by another. Reads
 * are judged by their state and in places by the bytes or error text, backups by the returned path
 * and the contents of the copies.
 */
#include "Fixture.h"
#include "store/UserFile.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Reading the reader's own files tells missing from unreadable, and backups
// never overwrite one another.
class TestUserFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readStates()
    {
        DataDirFixture data;
        const QString path = data.filePath(QStringLiteral("Gn.ref"));

        QCOMPARE(readUserFile(path).state, UserFileContent::State::Missing);

        // The CRLF ends must come back byte for byte, so a read that translated line ends would
        // fail.
        data.writeFile(QStringLiteral("Gn.ref"), "1\r\nx\r\n");
        UserFileContent content = readUserFile(path);
        QCOMPARE(content.state, UserFileContent::State::Read);
        QCOMPARE(content.bytes, QByteArray("1\r\nx\r\n"));

        // A directory exists but holds no bytes to read, so it must count as Unreadable, not
        // Missing.
        QVERIFY(QDir(data.path()).mkdir(QStringLiteral("Ex.ref")));
        content = readUserFile(data.filePath(QStringLiteral("Ex.ref")));
        QCOMPARE(content.state, UserFileContent::State::Unreadable);
        QVERIFY2(content.error.contains(QStringLiteral("not a regular file")), qPrintable(content.error));

        const QString fifo = data.filePath(QStringLiteral("Lv.ref"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Would block forever if it were opened.
        QCOMPARE(readUserFile(fifo).state, UserFileContent::State::Unreadable);

        const QString dangling = data.filePath(QStringLiteral("Nm.ref"));
        // The target is never created. QFile::exists() follows links and would report false here,
        // yet the link itself is there, so Missing would be wrong.
        QVERIFY(QFile::link(data.filePath(QStringLiteral("nowhere")), dangling));
        QCOMPARE(readUserFile(dangling).state, UserFileContent::State::Unreadable);
    }

    void unreadableForLackOfPermission()
    {
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        DataDirFixture data;
        data.writeFile(QStringLiteral("Gn.ref"), "1\r\nx\r\n");
        const QString path = data.filePath(QStringLiteral("Gn.ref"));
        // An empty permission set is mode 000. The fixture can still delete the file, since
        // removal depends on the directory's permissions.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        const UserFileContent content = readUserFile(path);
        QCOMPARE(content.state, UserFileContent::State::Unreadable);
        QVERIFY(content.error.startsWith(path));
    }

    void backupsTakeTheFirstFreeName()
    {
        DataDirFixture data;
        data.writeFile(QStringLiteral("bookmarks"), "first");
        const QString path = data.filePath(QStringLiteral("bookmarks"));
        QCOMPARE(backupUserFile(path), path + QStringLiteral(".bak"));
        // New contents make the two copies distinguishable: .bak must still hold "first" after the
        // second backup takes .bak.2.
        data.writeFile(QStringLiteral("bookmarks"), "second");
        QCOMPARE(backupUserFile(path), path + QStringLiteral(".bak.2"));
        QCOMPARE(data.readFile(QStringLiteral("bookmarks.bak")), QByteArray("first"));
        QCOMPARE(data.readFile(QStringLiteral("bookmarks.bak.2")), QByteArray("second"));

        QString error;
        QVERIFY(backupUserFile(data.filePath(QStringLiteral("absent")), &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUserFile)
#include "tst_userfile.moc"
