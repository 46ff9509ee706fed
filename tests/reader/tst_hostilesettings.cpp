/*
 * Starts the reading window on settings files with bad values, or closes it where the save must
 * fail, and then looks at the window, the recorded dialogs and the file. init() makes the fixture
 * and sets m_iniPath, a test prepares that path, start() opens the window on it, and exit() brings
 * about the save that is inspected afterwards. hostileValue() checks placement, font size and what
 * was written back; failedSaveIsReported() checks the warning and the bytes left on disk.
 * Permissions taken away by a test are given back in cleanup().
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "reader/FrmMain.h"
#include "reader/MainLayout.h"
#include "settings/SettingsStore.h"
#include "ui/Twips.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include <csignal>
#include <limits>

#include <sys/resource.h>
#include <unistd.h>

// No value of the settings file can crash the start or put the window off
// the screen, and settings that cannot be saved are said so.
class TestHostileSettings : public ReadingWindowTest
{
    Q_OBJECT

private:
    // Shared by the helpers and the tests. Whatever changes it, as the file-for-folder case does,
    // must do so before start().
    QString m_iniPath;

    void start() { ReadingWindowTest::start(m_iniPath); }

    void writeIni(const QByteArray &bytes)
    {
        // QFile makes a file but not the folders above it, so these must exist before the open.
        QVERIFY(QDir().mkpath(QFileInfo(m_iniPath).absolutePath()));
        QFile file(m_iniPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Gives an empty array both for an empty file and for one that cannot be opened, so the result
    // alone does not tell the two apart.
    QByteArray readIni() const
    {
        QFile file(m_iniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        makeFixture();
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {5, 3});
        m_iniPath = m_config->filePath(QStringLiteral("Quillmere/Quillmere.ini"));
    }

    void cleanup()
    {
        // Can run twice for one row, since failedSaveIsReported() calls it by hand before the
        // framework does, so the steps must bear repeating. The window closes while the recorder
        // still exists.
        closeWindow();
        m_dialogs.reset();
        // The folder comes before the file, because a file cannot be reached through a folder
        // without its execute bit. The results go unchecked: in the file-for-folder case m_iniPath
        // cannot exist.
        QFile::setPermissions(
            m_config->filePath(QStringLiteral("Quillmere")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(m_iniPath, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Eleven keys with eight values give 88 rows, and six single rows follow.
    void hostileValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString intMax = QString::number(std::numeric_limits<int>::max());
        // Both ends of int, a small negative, exponent notation, a number too long even for 64
        // bits, and text that is no number.
        const QStringList hostile {intMax, QStringLiteral("-2147483648"), QStringLiteral("-7"), QStringLiteral("1e8"),
            QStringLiteral("100000000"), QStringLiteral("99999999999999999999"), QStringLiteral("abc"),
            QStringLiteral("")};
        const QStringList keys {QStringLiteral("FormWidth"), QStringLiteral("FormHeight"), QStringLiteral("MainLeft"),
            QStringLiteral("MainTop"), QStringLiteral("FormState"), QStringLiteral("LB"), QStringLiteral("LC"),
            QStringLiteral("LV"), QStringLiteral("FontSize"), QStringLiteral("DisplaySize"), QStringLiteral("Style")};
        for (const QString &key : keys) {
            for (const QString &value : hostile)
                QTest::addRow("%s=%s", qPrintable(key), qPrintable(value)) << key << value;
        }
        // In range for the store, but larger than any screen or off it.
        QTest::newRow("FormWidth=900000") << QStringLiteral("FormWidth") << QStringLiteral("900000");
        QTest::newRow("FormHeight=900000") << QStringLiteral("FormHeight") << QStringLiteral("900000");
        QTest::newRow("MainLeft=999999") << QStringLiteral("MainLeft") << QStringLiteral("999999");
        QTest::newRow("MainTop=999999") << QStringLiteral("MainTop") << QStringLiteral("999999");
        // The key written is FontName, which has no branch at the end of hostileValue(); the row
        // tests that a name of 100000 characters is survived.
        QTest::newRow("FontFace=huge") << QStringLiteral("FontName") << QString(100000, QLatin1Char('x'));
        QTest::newRow("Paragraphs=1") << QStringLiteral("Paragraphs") << QStringLiteral("1");
    }

    void hostileValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        {
            // The block ends the store's life before start() opens the same path, and sync()
            // confirms that the bad value reached the disk.
            SettingsStore store(m_iniPath);
            store.setText(QStringLiteral("Options"), key, value);
            QVERIFY(store.sync());
        }
        start();
        QVERIFY(m_window->isVisible());
        m_window->grab(); // paints the whole window, where a huge size crashed
        // The available area leaves out panels and docks, and the frame includes the title bar and
        // borders, so a title bar hidden off the screen fails.
        const QRect screen = m_window->screen()->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        QVERIFY2(screen.contains(frame.topLeft()), qPrintable(QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y())));
        QVERIFY2(frame.width() <= screen.width() && frame.height() <= screen.height(),
            qPrintable(QStringLiteral("%1x%2 on %3x%4")
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(screen.width())
                           .arg(screen.height())));
        // pointSize() is -1 for a font sized in pixels, which the lower bound catches too.
        const int fontSize = m_window->findChild<QPlainTextEdit *>(QStringLiteral("txtLatin"))->font().pointSize();
        QVERIFY2(fontSize >= 1 && fontSize <= 200, qPrintable(QString::number(fontSize)));
        // Bad LB, LC or LV values must still lead to a passage that has text.
        QVERIFY(!m_window->findChild<QPlainTextEdit *>(QStringLiteral("txtLatin"))->toPlainText().isEmpty());

        exit();
        const SettingsStore after(m_iniPath);
        const QString stored = after.text(QStringLiteral("Options"), key, QString());
        // The fallback -999 lies outside the ranges below, so a missing number fails instead of
        // passing unnoticed.
        const int number = after.number(QStringLiteral("Options"), key, -999);
        // The stored outer size counts the designed frame, not the real one.
        const int screenWidth = Twips::fromPixelsX(m_window, screen.right() + 1);
        const int screenHeight = Twips::fromPixelsY(m_window, screen.bottom() + 1);
        // What is written back must be usable, not the bad value: LB=-7 has to return as 1 to 73.
        // DisplaySize must end as -1 whatever was given, and Paragraphs=1 as False.
        if (key == QLatin1String("MainLeft"))
            QVERIFY2(number > 0 && number <= screenWidth, qPrintable(stored));
        else if (key == QLatin1String("MainTop"))
            QVERIFY2(number > 0 && number <= screenHeight, qPrintable(stored));
        else if (key == QLatin1String("FormWidth"))
            QVERIFY2(number > 0 && number <= screenWidth + MainLayout::kFrameWidth, qPrintable(stored));
        else if (key == QLatin1String("FormHeight"))
            QVERIFY2(number > 0 && number <= screenHeight + MainLayout::kFrameHeight, qPrintable(stored));
        else if (key == QLatin1String("FormState"))
            QVERIFY2(stored == QLatin1String("0") || stored == QLatin1String("2"), qPrintable(stored));
        else if (key == QLatin1String("LB"))
            QVERIFY2(number >= 1 && number <= 73, qPrintable(stored));
        else if (key == QLatin1String("LC") || key == QLatin1String("LV"))
            QVERIFY2(number >= 1 && number <= 5, qPrintable(stored));
        else if (key == QLatin1String("FontSize"))
            QVERIFY2(number >= 1 && number <= 200, qPrintable(stored));
        else if (key == QLatin1String("DisplaySize"))
            QCOMPARE(stored, QStringLiteral("-1"));
        else if (key == QLatin1String("Style"))
            QVERIFY2(number >= 1 && number <= 4, qPrintable(stored));
        else if (key == QLatin1String("Paragraphs"))
            QCOMPARE(stored, QStringLiteral("False"));
    }

    // The test compares kind word for word to choose the obstacle, so both places must change
    // together; reason is a fragment the warning must contain.
    void failedSaveIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file where the folder should be")
            << QStringLiteral("file for folder") << QStringLiteral("is a file, not a folder");
        QTest::newRow("full disk") << QStringLiteral("full disk") << QStringLiteral("disk full");
        QTest::newRow("read-only file") << QStringLiteral("read-only file") << QStringLiteral("read-only");
        QTest::newRow("unwritable folder")
            << QStringLiteral("unwritable folder") << QStringLiteral("no new file can be made");
        QTest::newRow("unreadable file") << QStringLiteral("unreadable file") << QStringLiteral("could not be read");
    }

    void failedSaveIsReported()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // These three cases rest on file permissions, which do not bind root, so the save would
        // succeed there.
        const bool needsUser = kind.startsWith(QLatin1String("read-only")) || kind.startsWith(QLatin1String("unw"))
            || kind.startsWith(QLatin1String("unreadable"));
        if (needsUser && ::geteuid() == 0)
            QSKIP("root writes and reads every file");
        const QByteArray old = "[Options]\nFontSize=12\nLB=1\n";
        if (kind == QLatin1String("file for folder")) {
            // A plain file stands where a folder is needed, so the path below it cannot be
            // created.
            m_iniPath = m_config->filePath(QStringLiteral("blocker/Quillmere/Quillmere.ini"));
            QFile blocker(m_config->filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            writeIni(old);
        }
        const QString folder = QFileInfo(m_iniPath).absolutePath();
        if (kind == QLatin1String("read-only file"))
            QVERIFY(QFile::setPermissions(m_iniPath, QFile::ReadOwner));
        if (kind == QLatin1String("unwritable folder"))
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        if (kind == QLatin1String("unreadable file"))
            QVERIFY(QFile::setPermissions(m_iniPath, QFileDevice::Permissions()));

        start();
        m_window->ShowVerse(1, 2, 3);
        // Nothing may be reported yet, so that the one dialog counted after exit() belongs to the
        // save.
        QVERIFY(m_dialogs->shown.isEmpty());
        // The start adds "LastUpdate" where it can.
        const QByteArray before = kind == QLatin1String("unreadable file") ? old : readIni();
        if (kind == QLatin1String("full disk")) {
            struct rlimit saved;
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            struct rlimit small = saved;
            // Just the soft limit drops, so it can be raised again without privileges. The 27
            // bytes of old would fit into 64; the case needs a longer save.
            small.rlim_cur = 64;
            // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an
            // ordinary error that can be reported.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            exit();
            // Limit and handler hold for the whole process, so they go back before the checks
            // below can return early.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        } else {
            exit();
        }

        QCOMPARE(m_dialogs->shown.size(), 1);
        const QString text = m_dialogs->shown[0].text;
        QVERIFY2(text.contains(m_iniPath), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QCOMPARE(m_dialogs->shown[0].icon, Dialogs::Icon::Warning);

        // The old file is left as it was, and nothing is left beside it.
        cleanup();
        if (kind != QLatin1String("file for folder")) {
            QCOMPARE(readIni(), before);
            // Hidden files are listed as well, so a leftover temporary file whose name starts with
            // a dot is found.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Quillmere.ini")});
        }
    }
};

// The .moc include below is needed because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestHostileSettings)
#include "tst_hostilesettings.moc"
