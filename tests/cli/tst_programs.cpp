/*
 * Starts the built and the installed quillmere as real processes to see which program ends up
 * running and what it prints. initTestCase first writes a one-verse book and installs the build
 * tree into m_prefix with CMake; the tests after it rely on both. environment supplies the common
 * settings with an offscreen display, and the two tests about a missing display take that away
 * again.
 */
#include "Fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// `quillmere` runs the commands with QtCore alone and, without a command,
// becomes the reading window, in the build tree and installed alike.
class TestPrograms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windowWithoutACommand_data();
    void windowWithoutACommand();
    void noDisplayShowsTheText();
    void installedPdfWithoutADisplay();

private:
    QProcessEnvironment environment() const;

    // Shared by all the tests and filled once in initTestCase; a test that changed the data
    // directory would change what the later ones see.
    DataDirFixture m_data;
    QTemporaryDir m_home;
    QTemporaryDir m_prefix;
};

void TestPrograms::initTestCase()
{
    m_data.writeBook(
        QStringLiteral("Gn"), {QStringLiteral("1:1 In principio")}, {QStringLiteral("1:1 In the beginning")});
    QProcess install;
    install.start(QStringLiteral(CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(QUILLMERE_BUILD_DIR), QStringLiteral("--prefix"),
            m_prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
}

QProcessEnvironment TestPrograms::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUILLMERE_TRACE_STARTUP"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("QUILLMERE_DATA_DIR"));
    return env;
}

void TestPrograms::windowWithoutACommand_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("window"); // the program it becomes

    // In the build tree the window program lies beside quillmere; installed, it lies in
    // libexec/quillmere, so the two rows check two ways of finding it.
    QTest::newRow("build tree") << QStringLiteral(QUILLMERE_EXECUTABLE)
                                << QFileInfo(QStringLiteral(QUILLMERE_EXECUTABLE)).absolutePath()
            + QStringLiteral("/quillmere-window");
    QTest::newRow("installed") << m_prefix.filePath(QStringLiteral("bin/quillmere"))
                               << m_prefix.filePath(QStringLiteral("libexec/quillmere/quillmere-window"));
}

void TestPrograms::windowWithoutACommand()
{
    QFETCH(QString, program);
    QFETCH(QString, window);
    QVERIFY(QFileInfo(program).isExecutable());
    QVERIFY(QFileInfo(window).isExecutable());

    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, {QStringLiteral("--data-dir"), m_data.path()});
    QVERIFY(process.waitForStarted());
    QByteArray out;
    // The condition is evaluated again and again, and each read takes away what has arrived;
    // adding to out finds the words even when they come in two pieces.
    QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains("first passage shown"), 30000);
    // The same process, now the window program.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(process.processId())).canonicalFilePath(),
        QFileInfo(window).canonicalFilePath());
    // The window is still running here, and its /proc entry vanishes with it, so the comparison
    // above must come before the kill.
    process.kill();
    process.waitForFinished();
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(!err.contains("quillmere"), err.constData());
}

void TestPrograms::noDisplayShowsTheText()
{
    QProcessEnvironment env = environment();
    // environment sets the offscreen platform, which would do as a display, so it goes along with
    // the two display variables.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILLMERE_EXECUTABLE), {QStringLiteral("--data-dir"), m_data.path()});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    // The whole text is the one verse written in initTestCase: reference, Latin and English with
    // tabs between.
    QCOMPARE(process.readAllStandardOutput(), QByteArray("Gn 1:1\tIn principio\tIn the beginning\n"));
    QVERIFY(process.readAllStandardError().contains("no display available"));
}

// show --pdf runs the print helper installed beside the window.
void TestPrograms::installedPdfWithoutADisplay()
{
    QProcessEnvironment env = environment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    // Checked by itself first, so a helper missing from the install is not mistaken for a failed
    // print.
    QVERIFY(QFileInfo(m_prefix.filePath(QStringLiteral("libexec/quillmere/quillmere-print"))).isExecutable());
    const QString pdf = m_home.filePath(QStringLiteral("gn1.pdf"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(m_prefix.filePath(QStringLiteral("bin/quillmere")),
        {QStringLiteral("--data-dir"), m_data.path(), QStringLiteral("show"), QStringLiteral("--pdf"), pdf,
            QStringLiteral("Gn 1")});
    QVERIFY(process.waitForFinished(30000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes; the rest of the file is not looked at.
    QVERIFY(file.read(5) == "%PDF-");
}

QTEST_GUILESS_MAIN(TestPrograms)
#include "tst_programs.moc"
