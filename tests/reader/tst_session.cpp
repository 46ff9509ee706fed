/*
 * Checks how a Session is read from and written to a SettingsStore, and how the store shares its
 * INI file with other writers. Reading is not free of effects: readSession() records a missing
 * LastUpdate and resets DisplaySize in the store it is given. Values set in a store reach the file
 * with sync(), so the tests that look at the file sync first and then open a second reader. Most
 * tests use one path in a folder shared by the whole class, and storeWith() clears it; those that
 * need several processes or links make their own folder.
 */
#include "reader/Session.h"
#include "settings/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <memory>
#include <vector>

#include <sys/stat.h>

// The settings kept between runs, read and written without a window.
class TestSession : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files left by one test are there for the next unless
    // removed.
    QTemporaryDir m_dir;
    QString iniPath() const { return m_dir.filePath(QStringLiteral("Quillmere.ini")); }

    // A store holding just the given Options keys.
    std::unique_ptr<SettingsStore> storeWith(const QList<QPair<QString, QString>> &options)
    {
        // Failing because there is no file yet is fine; either way the store starts empty.
        QFile::remove(iniPath());
        auto store = std::make_unique<SettingsStore>(iniPath());
        for (const auto &kv : options)
            store->setText(QStringLiteral("Options"), kv.first, kv.second);
        // The keys are set in the store but not yet synced, which is enough for readSession() on
        // the same store.
        return store;
    }

private Q_SLOTS:
    void emptyStoreGivesDefaultsAndRecordsLastUpdate()
    {
        auto store = storeWith({});
        const Session s = readSession(*store);
        QCOMPARE(s.location.book, 1);
        QCOMPARE(s.location.chapter, 1);
        QCOMPARE(s.location.verse, 1);
        QVERIFY(s.history.isEmpty());
        QCOMPARE(s.places.formWidth, 9570);
        QCOMPARE(s.places.formHeight, 7290);
        QCOMPARE(s.places.mainLeft, 2445);
        QCOMPARE(s.places.mainTop, 570);
        QCOMPARE(s.places.bmTop, 2490);
        QVERIFY(s.options.ShowBM && s.options.ShowXRef && s.options.SaveHistory && s.options.SaveLoc);
        QCOMPARE(s.options.FontName, QStringLiteral("Tahoma"));
        QCOMPARE(s.options.FontSize, 8);
        // Recorded by the read itself, as the store was empty before it.
        QCOMPARE(store->text(QStringLiteral("Version"), QStringLiteral("LastUpdate"), QString()),
            QStringLiteral("April 5, 2003"));
        // An existing date is never replaced.
        store->setText(QStringLiteral("Version"), QStringLiteral("LastUpdate"), QStringLiteral("May 1, 2024"));
        // Called for its effect on the store alone; the session it returns is not needed.
        readSession(*store);
        QCOMPARE(store->text(QStringLiteral("Version"), QStringLiteral("LastUpdate"), QString()),
            QStringLiteral("May 1, 2024"));
    }

    void displaySizeMigration_data()
    {
        QTest::addColumn<QString>("displaySize");
        QTest::addColumn<int>("fontSize");
        // Sizes 1 to 8 stand for font sizes and override FontSize, as 1 gives 6 and 8 gives 18.
        // Just outside, 0 and 9 are ignored, and -1 means there is nothing to convert.
        QTest::newRow("1") << "1" << 6;
        QTest::newRow("5") << "5" << 12;
        QTest::newRow("8") << "8" << 18;
        QTest::newRow("none") << "-1" << 11;
        QTest::newRow("9 is dropped") << "9" << 11;
        QTest::newRow("0 is dropped") << "0" << 11;
    }

    void displaySizeMigration()
    {
        QFETCH(QString, displaySize);
        QFETCH(int, fontSize);
        // 11 is neither the default of 8 nor a result of the converted rows, so it can come from
        // the stored FontSize alone.
        auto store = storeWith({{QStringLiteral("DisplaySize"), displaySize}, {QStringLiteral("FontSize"), "11"}});
        const Session s = readSession(*store);
        QCOMPARE(s.options.FontSize, fontSize);
        // Reset in all rows, also for the dropped values, so the conversion cannot override
        // FontSize again on a later read.
        QCOMPARE(
            store->text(QStringLiteral("Options"), QStringLiteral("DisplaySize"), QString()), QStringLiteral("-1"));
    }

    void handEditedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // The name under which handEditedValues() looks up the result; it differs from the stored
        // key, as LB is read into "book".
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("expected");
        // Books run from 1 to 73: 0, 74 and text fall back to 1, while 73 itself is kept.
        QTest::newRow("LB 0") << "LB"
                              << "0"
                              << "book" << 1;
        QTest::newRow("LB 74") << "LB"
                               << "74"
                               << "book" << 1;
        QTest::newRow("LB text") << "LB"
                                 << "Genesis"
                                 << "book" << 1;
        QTest::newRow("LB 73") << "LB"
                               << "73"
                               << "book" << 73;
        // Leading blanks are allowed and fractions are rounded, not cut: 2.6 gives 3 and not 2.
        QTest::newRow("LB rounded") << "LB"
                                    << " 2.6"
                                    << "book" << 3;
        // Of the states tried, 2 alone is kept; 1, 7 and -3 all become 0.
        QTest::newRow("FormState 1") << "FormState"
                                     << "1"
                                     << "formState" << 0;
        QTest::newRow("FormState 2") << "FormState"
                                     << "2"
                                     << "formState" << 2;
        QTest::newRow("FormState 7") << "FormState"
                                     << "7"
                                     << "formState" << 0;
        QTest::newRow("FormState -3") << "FormState"
                                      << "-3"
                                      << "formState" << 0;
        // Zero and negative positions give way to the default 2445, while a small positive one
        // such as 30 stands.
        QTest::newRow("MainLeft 0") << "MainLeft"
                                    << "0"
                                    << "mainLeft" << 2445;
        QTest::newRow("MainLeft -15") << "MainLeft"
                                      << "-15"
                                      << "mainLeft" << 2445;
        QTest::newRow("MainLeft 30") << "MainLeft"
                                     << "30"
                                     << "mainLeft" << 30;
        // Unlike MainLeft, a zero here is read as zero.
        QTest::newRow("BMLeft 0") << "BMLeft"
                                  << "0"
                                  << "bmLeft" << 0;
        // "Yes" does not count as true, but "true" does although the program writes "True", so
        // case is ignored.
        QTest::newRow("Paragraphs Yes") << "Paragraphs"
                                        << "Yes"
                                        << "Paragraphs" << 0;
        QTest::newRow("Paragraphs true") << "Paragraphs"
                                         << "true"
                                         << "Paragraphs" << 1;
        // "0" is not taken for False, so the option keeps its default, which is on.
        QTest::newRow("SaveLoc 0") << "SaveLoc"
                                   << "0"
                                   << "SaveLoc" << 1;
    }

    void handEditedValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, field);
        QFETCH(int, expected);
        auto store = storeWith({{key, stored}});
        const Session s = readSession(*store);
        // The switches are stored as 0 or 1, which lets one integer column serve numbers and
        // switches alike.
        const QMap<QString, int> read = {
            {QStringLiteral("book"), s.location.book},
            {QStringLiteral("formState"), s.places.formState},
            {QStringLiteral("mainLeft"), s.places.mainLeft},
            {QStringLiteral("bmLeft"), s.places.bmLeft},
            {QStringLiteral("Paragraphs"), s.options.Paragraphs},
            {QStringLiteral("SaveLoc"), s.options.SaveLoc},
        };
        // No row expects -99, so a misspelt field name fails instead of passing by chance.
        QCOMPARE(read.value(field, -99), expected);
    }

    void historyRestoredInOrderSkippingEmpty()
    {
        // Slot 2 is empty, slots 4 to 19 are absent and 20 is the last: the gaps close up and the
        // order of the slots is kept.
        auto store = storeWith({{QStringLiteral("Bookmark1"), "Jo 3:16"}, {QStringLiteral("Bookmark2"), ""},
            {QStringLiteral("Bookmark3"), "Gn 1:1"}, {QStringLiteral("Bookmark20"), "Apc 22:21"}});
        QCOMPARE(readSession(*store).history, (QStringList {"Jo 3:16", "Gn 1:1", "Apc 22:21"}));
    }

    void writtenAsText()
    {
        auto store = storeWith({});
        // Fields not set below keep their defaults, which is where the expected FontSize 8,
        // FormWidth 9570 and BMTop 2490 come from.
        Session s;
        s.options.Paragraphs = true;
        s.options.FontName = QStringLiteral("DejaVu Serif");
        s.location = {50, 3, 16};
        s.history = {QStringLiteral("Jo 3:16"), QStringLiteral("Gn 1:1")};
        s.places.formState = 2;
        s.places.mainLeft = 1500;
        writeSession(*store, s, QStringLiteral("/data/dir"));
        // The next lines open the file itself, so the values must have left the store by then.
        QVERIFY(store->sync());

        // Read with plain QSettings, so that a mistake made alike in the store's writing and
        // reading cannot cancel itself out.
        QSettings raw(iniPath(), QSettings::IniFormat);
        // All values are compared as text: switches must be spelt "True" with a capital, and
        // numbers have no decimals.
        const QList<QPair<QString, QString>> expected = {
            {"Options/Paragraphs", "True"},
            {"Options/Poetry", "True"},
            {"Options/IJ", "True"},
            {"Options/SaveLoc", "True"},
            {"Options/FontName", "DejaVu Serif"},
            {"Options/FontSize", "8"},
            {"Options/Style", "1"},
            {"Options/PsalmNumbers", "Vulgate"},
            {"Options/LB", "50"},
            {"Options/LC", "3"},
            {"Options/LV", "16"},
            {"Options/FormState", "2"},
            {"Options/MainLeft", "1500"},
            {"Options/FormWidth", "9570"},
            {"Options/BMTop", "2490"},
            {"Options/Bookmark1", "Jo 3:16"},
            {"Options/Bookmark2", "Gn 1:1"},
            {"Options/Bookmark3", ""},
            {"Options/Bookmark20", ""},
            {"Version/CurrentVersion", "3.2.0"},
            {"Version/Path", "/data/dir"},
        };
        for (const auto &kv : expected)
            QCOMPARE(raw.value(kv.first).toString(), kv.second);
    }

    void saveHistoryAndSaveLocOff()
    {
        auto store = storeWith({});
        Session s;
        s.options.SaveHistory = false;
        s.options.SaveLoc = false;
        // A place and a history that differ from what is expected, so that writing them in spite
        // of the switches would show.
        s.location = {21, 22, 3};
        s.history = {QStringLiteral("Ps 22:3")};
        writeSession(*store, s, QString());
        // The fallback "x" would come back for a missing key, so all 20 slots must have been
        // written, as empty text.
        for (int n = 1; n <= 20; ++n)
            QCOMPARE(store->text(QStringLiteral("Options"), QStringLiteral("Bookmark%1").arg(n), QStringLiteral("x")),
                QString());
        // With SaveLoc off the place is written as 1, 1, 1 rather than left out, so an older place
        // cannot stay behind in the file.
        QCOMPARE(store->text(QStringLiteral("Options"), QStringLiteral("LB"), QString()), QStringLiteral("1"));
        QCOMPARE(store->text(QStringLiteral("Options"), QStringLiteral("LC"), QString()), QStringLiteral("1"));
        QCOMPARE(store->text(QStringLiteral("Options"), QStringLiteral("LV"), QString()), QStringLiteral("1"));
        // The two switches themselves are still saved; otherwise the next run would find them on
        // again.
        QCOMPARE(store->text(QStringLiteral("Options"), QStringLiteral("SaveLoc"), QString()), QStringLiteral("False"));
        QCOMPARE(
            store->text(QStringLiteral("Options"), QStringLiteral("SaveHistory"), QString()), QStringLiteral("False"));
    }

    // The exit puts its own keys over what the file holds then, as QSettings
    // did: a key written meanwhile elsewhere is kept, and nothing is written
    // when nothing changed.
    void syncKeepsKeysWrittenMeanwhile()
    {
        // This store stands for a running program: what it knows of the file dates from before the
        // other one writes.
        auto run = storeWith({{QStringLiteral("FontSize"), "9"}});
        QVERIFY(run->sync());
        {
            SettingsStore other(iniPath());
            // The backslash is an escape character in INI files, so this value also checks that it
            // survives being saved, merged and read again.
            other.setText(QStringLiteral("Options"), QStringLiteral("BMLast"), QStringLiteral("Psalms\\Ps 22"));
            QVERIFY(other.sync());
        }
        // The first store has never seen BMLast. Writing out just what it holds would lose that
        // key, so sync() has to merge with the file as it is now.
        run->setText(QStringLiteral("Options"), QStringLiteral("FontSize"), QStringLiteral("11"));
        QVERIFY(run->sync());
        // A new store is needed, since the first one could answer from memory without showing what
        // the file holds.
        const SettingsStore after(iniPath());
        QCOMPARE(after.text(QStringLiteral("Options"), QStringLiteral("FontSize"), QString()), QStringLiteral("11"));
        QCOMPARE(after.text(QStringLiteral("Options"), QStringLiteral("BMLast"), QString()),
            QStringLiteral("Psalms\\Ps 22"));

        // A write replaces the file, so an unchanged inode means no write.
        const auto inode = [this] {
            struct stat st;
            return ::stat(QFile::encodeName(iniPath()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t before = inode();
        SettingsStore unchanged(iniPath());
        // Sets the value that is already in the file, so sync() has to compare values and not just
        // note that something was set.
        unchanged.setText(QStringLiteral("Options"), QStringLiteral("FontSize"), QStringLiteral("11"));
        QVERIFY(unchanged.sync());
        QCOMPARE(inode(), before);
        // The counterpart: a real change must give a new inode, or the comparison above would
        // prove nothing.
        unchanged.setText(QStringLiteral("Options"), QStringLiteral("FontSize"), QStringLiteral("12"));
        QVERIFY(unchanged.sync());
        QVERIFY(inode() != before);
    }

    // The first read of a file is parsed in place; a later read of the same
    // name must not get QSettings' cached contents, even when the new file
    // has the same size and time.
    void rereadFileOfSameSizeAndTime()
    {
        // A name no other test uses, so that the first read below really is the first of this file
        // in the process.
        const QString path = m_dir.filePath(QStringLiteral("SameSizeAndTime.ini"));
        // Either size gives 21 bytes, as both are one digit. A failed QVERIFY in here leaves just
        // the lambda, and the file is closed when it returns.
        const auto writeFontSize = [&](const char *size) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray("[Options]\nFontSize=") + size + '\n');
        };
        writeFontSize("8");
        const QDateTime written = QFileInfo(path).lastModified();
        const SettingsStore first(path);
        QCOMPARE(first.text(QStringLiteral("Options"), QStringLiteral("FontSize"), QString()), QStringLiteral("8"));

        writeFontSize("9");
        QFile file(path);
        // Opened without truncating, because the time can be set on an open file only and the
        // contents must stay.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // With the time put back and the size equal, nothing but the contents tells the two files
        // apart; a cache checked by size and time would still answer 8.
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        const SettingsStore second(path);
        QCOMPARE(second.text(QStringLiteral("Options"), QStringLiteral("FontSize"), QString()), QStringLiteral("9"));
    }

    // Programs ending at once (as at a logout) each save their own change
    // into one file; none may drop another's.
    void programsSavingAtOnceKeepEveryChange()
    {
        constexpr int kPrograms = 4;
        constexpr int kRounds = 3;
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Quillmere.ini"));
        for (int round = 1; round <= kRounds; ++round) {
            // Each round starts without a file, so the programs also compete to create it.
            QFile::remove(ini);
            // The gate has to be new in each round: the one from the round before still exists and
            // would let the programs through at once.
            const QString gate = dir.filePath(QStringLiteral("gate%1").arg(round));
            std::vector<std::unique_ptr<QProcess>> programs;
            QStringList ready;
            for (int n = 1; n <= kPrograms; ++n) {
                ready << dir.filePath(QStringLiteral("ready%1-%2").arg(round).arg(n));
                auto program = std::make_unique<QProcess>();
                // Passes on what a program writes to its error output, so that a failure in it can
                // be read in the test's own output.
                program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                // SETTINGS_WRITER is the program's path, defined by the build. It gets the file,
                // its own key, the value, the file that tells it is ready, and the gate to wait
                // for.
                program->start(QStringLiteral(SETTINGS_WRITER),
                    {ini, QStringLiteral("Key%1").arg(n), QString::number(round), ready.last(), gate});
                QVERIFY(program->waitForStarted());
                // Held by pointer because a QProcess cannot be copied or moved. If a check fails
                // early, destroying the list also ends the programs still running.
                programs.push_back(std::move(program));
            }
            // Every program has read the file before any saves.
            QTRY_VERIFY_WITH_TIMEOUT(
                std::all_of(ready.cbegin(), ready.cend(), [](const QString &f) { return QFileInfo::exists(f); }),
                20000);
            // Opening for writing creates the empty file, and its existence is the signal that
            // lets all the programs save together.
            QFile(gate).open(QIODevice::WriteOnly);
            for (const auto &program : programs) {
                QVERIFY(program->waitForFinished(30000));
                // Checked before the exit code, which means something only after a normal exit.
                QCOMPARE(program->exitStatus(), QProcess::NormalExit);
                QCOMPARE(program->exitCode(), 0);
            }
            const SettingsStore after(ini);
            for (int n = 1; n <= kPrograms; ++n) {
                // The value is the round's number, so a key left over from an earlier round would
                // not pass for a new one.
                QCOMPARE(after.text(QStringLiteral("Options"), QStringLiteral("Key%1").arg(n), QString()),
                    QString::number(round));
            }
        }
    }

    // A settings file that is a symbolic link (a dotfile manager's) stays one:
    // the file it points to is written, also when it is not there yet.
    void savesThroughASymbolicLink_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to a file") << true;
        QTest::newRow("link to no file yet") << false;
    }

    void savesThroughASymbolicLink()
    {
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        // The folder is made in both rows; what is missing in the second is just the file the link
        // names.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("dotfiles")));
        const QString target = dir.filePath(QStringLiteral("dotfiles/Quillmere.ini"));
        const QString link = dir.filePath(QStringLiteral("Quillmere.ini"));
        // Holds one key that the store never sets, to show that the existing target is merged with
        // and not simply overwritten.
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Options]\nBMLast=Psalms\n");
        }
        // The target comes first and the new link second; the target need not exist.
        QVERIFY(QFile::link(target, link));

        SettingsStore store(link);
        store.setText(QStringLiteral("Options"), QStringLiteral("FontSize"), QStringLiteral("12"));
        QString error;
        QVERIFY2(store.sync(&error), qPrintable(error));

        // Replacing a file by renaming a new one over it would turn the link into a plain file, so
        // the save has to work on the link's target.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        // Opened by its real name, so the values must be in the target itself.
        const SettingsStore behind(target);
        QCOMPARE(behind.text(QStringLiteral("Options"), QStringLiteral("FontSize"), QString()), QStringLiteral("12"));
        QCOMPARE(behind.text(QStringLiteral("Options"), QStringLiteral("BMLast"), QString()),
            targetExists ? QStringLiteral("Psalms") : QString());
        // Nothing is left beside the link but the link.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot),
            QStringList {QStringLiteral("Quillmere.ini")});
    }

    void storeFollowsXdgConfigHome()
    {
        // The variable stays set for the rest of the process; tests run in the order they are
        // declared, so as the last one this affects no other.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
        // Just the name is worked out: the "config" folder is not created here.
        QCOMPARE(SettingsStore::defaultPath(), m_dir.filePath(QStringLiteral("config/Quillmere/Quillmere.ini")));
    }
};

// Runs with a QCoreApplication, so these tests need no display, and nothing in them may create a
// widget.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
