/*
 * Checks that rebuilding the search indexes also analyses Latin words that are new in the texts,
 * and what happens when the dictionary fails. Each test starts with texts that were indexed with
 * their lemmas and then changed, so that the Latin index is out of date. A shell script placed
 * first on the PATH stands in for the dictionary, either holding it back or making it fail, and
 * must be in place before the rebuild starts. The tests then wait for the end of the rebuild and
 * search for the new word.
 */
#include "DialogRecorder.h"
#include "SearchFixture.h"
#include "lists/ReferenceList.h"

#include "search/IndexPreparation.h"
#include "search/SearchFrame.h"
#include "words/FormsTable.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

// The search frame's Rebuild analyses the forms a text update brought, with
// the real whitakers-words and swish-e.
class TestRebuildLemmas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void newFormsAnalysedInTheBackground();
    void dictionaryFailureIsReported();

private:
    void prepare();
    void openFrame();
    // A whitakers-words first on the PATH running `script`.
    void putWordEngineFirst(const QByteArray &script);
    QStringList searchLatin(const QString &query, bool allForms);

    std::unique_ptr<DataDirFixture> m_dir;
    std::unique_ptr<QWidget> m_window;
    // The list and the frame are children of m_window and are deleted with it, so these pointers
    // are valid only between openFrame() and cleanup().
    ReferenceList *m_list = nullptr;
    SearchFrame *m_frame = nullptr;
    std::unique_ptr<DialogRecorder> m_dialogs;
    // The PATH as it was before the test, from which the changed one is built and to which
    // cleanup() returns.
    QByteArray m_path;
    QString m_words; // the real whitakers-words
};

// The real dictionary is looked up while the PATH is still untouched. Its full path is kept
// because the script that takes its name has to start it later.
void TestRebuildLemmas::init()
{
    m_words = QStandardPaths::findExecutable(QStringLiteral("whitakers-words"));
    if (m_words.isEmpty())
        QSKIP("whitakers-words is not installed");
    SearchTexts::requireEngine();
    m_path = qgetenv("PATH");
    m_dialogs = std::make_unique<DialogRecorder>();
    prepare();
}

void TestRebuildLemmas::cleanup()
{
    m_window.reset();
    m_dialogs.reset();
    m_dir.reset();
    // If init() skips before it has saved the PATH, m_path is empty, and setting it would leave
    // the process without any PATH.
    if (!m_path.isEmpty())
        qputenv("PATH", m_path);
}

// Texts indexed with their lemmas, then Gn 1:2 changed to hold a word new
// to the texts (dilexit), so that the Latin index is older than the texts.
void TestRebuildLemmas::prepare()
{
    m_dir = std::make_unique<DataDirFixture>();
    m_dir->writeBook(QStringLiteral("Gn"),
        {QStringLiteral("1:1 In principio creavit Deus caelum et terram."), QStringLiteral("1:2 Fiat lux.")},
        {QStringLiteral("1:1 In the beginning God created heaven, and earth."), QStringLiteral("1:2 Be light made.")});
    IndexPreparation preparation(m_dir->path());
    preparation.setLemmaStep(true);
    QList<IndexPreparation::Job> jobs {{SearchLanguage::Latin, QString(), 0}, {SearchLanguage::English, QString(), 0}};
    QString error;
    QVERIFY2(preparation.run(jobs, &error), qPrintable(error));
    // Trouble with the dictionary is reported here and not through run(), so a good start needs
    // both checks.
    QCOMPARE(preparation.lemmaProblem(), QString());

    // Overwrites the Latin text only, after indexing. Verse 1 stays as it was, and verse 2 brings
    // "dilexit", which neither the index nor the table of forms knows yet.
    m_dir->writeFile(QStringLiteral("text/Gn.lat"),
        "1:1 In principio creavit Deus caelum et terram.\r\n1:2 Sic Deus dilexit mundum.\r\n");
    QFile index(m_dir->filePath(QStringLiteral("l.idx")));
    QVERIFY(index.open(QIODevice::ReadWrite));
    const QDateTime changed = QFileInfo(m_dir->filePath(QStringLiteral("text/Gn.lat"))).lastModified();
    // The index is dated 60 seconds before the text: with a text from 12:00:00 it becomes
    // 11:59:00. Both files are written within moments of each other, so their own times might not
    // differ clearly. Setting the time needs the file to be open, hence the open() above.
    QVERIFY(index.setFileTime(changed.addSecs(-60), QFileDevice::FileModificationTime));
}

void TestRebuildLemmas::openFrame()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 400);
    m_list = new ReferenceList(ReferenceList::Names {QStringLiteral("lstResults"), QStringLiteral("tmrDragRes"),
                                   QStringLiteral("mnuPopupRes"), QStringLiteral("mnuGoRes")},
        m_window.get());
    m_list->setGeometry(0, 200, 200, 200);
    m_list->hide();
    m_frame = new SearchFrame(m_dir->path(), m_list, m_window.get());
    m_frame->move(0, 30);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Compares the indexes with the texts, after which the Rebuild button is expected to be
    // visible.
    m_frame->checkIndexes();
}

void TestRebuildLemmas::putWordEngineFirst(const QByteArray &script)
{
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("bin"))));
    const QString engine = m_dir->filePath(QStringLiteral("bin/whitakers-words"));
    // The script gets the name of the real program and, below, the right to be executed, without
    // which the search along the PATH would pass it over.
    m_dir->writeFile(QStringLiteral("bin/whitakers-words"), "#!/bin/sh\n" + script + '\n');
    QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Built from the saved PATH and not from the current one, so that a further call would not add
    // the directory twice. The rest of the PATH stays, as the script needs sleep and the rebuild
    // needs swish-e.
    qputenv("PATH", QFile::encodeName(m_dir->filePath(QStringLiteral("bin"))) + ':' + m_path);
}

QStringList TestRebuildLemmas::searchLatin(const QString &query, bool allForms)
{
    m_frame->optLatin()->setChecked(true);
    m_frame->chkForms()->setChecked(allForms);
    m_frame->txtSearch()->setText(query);
    QSignalSpy finished(m_frame, &SearchFrame::searchFinished);
    QTest::mouseClick(m_frame->cmdSearch(), Qt::LeftButton);
    // QVERIFY cannot stand in a function that returns a value. A search that does not end within
    // 30 seconds therefore gives a line that matches no expected entry, and the caller's
    // comparison fails with a readable message.
    if (!QTest::qWaitFor([&] { return finished.count() == 1; }, 30000))
        return {QStringLiteral("the search did not end")};
    return m_list->entries();
}

void TestRebuildLemmas::newFormsAnalysedInTheBackground()
{
    // The dictionary waits for the gate, so the step is seen running.
    const QString gate = m_dir->filePath(QStringLiteral("words-gate"));
    // The script looks for the gate file every 0.02 seconds, then hands over to the real
    // dictionary with all its arguments. It must call it by full path: the bare name would find
    // this same script again.
    putWordEngineFirst("while [ ! -e '" + QFile::encodeName(gate) + "' ]; do sleep 0.02; done\nexec '"
        + QFile::encodeName(m_words) + "' \"$@\"");
    openFrame();
    auto *rebuild = m_frame->findChild<QPushButton *>(QStringLiteral("cmdRebuild"));
    auto *bar = m_frame->findChild<QProgressBar *>(QStringLiteral("prgRebuild"));
    QVERIFY(rebuild->isVisible());
    QSignalSpy rebuilt(m_frame, &SearchFrame::indexesRebuilt);
    QList<int> shown;
    // Collects each value the bar takes, to check at the end that progress never went backwards.
    // Repeated values would pass.
    connect(bar, &QProgressBar::valueChanged, this, [&shown](int value) { shown << value; });
    QTest::mouseClick(rebuild, Qt::LeftButton);

    // The window answers while the dictionary is held back.
    QVERIFY(m_frame->isRebuilding());
    QVERIFY(bar->isVisible());
    QTest::qWait(300);
    // The gate does not exist yet, so the rebuild cannot have got past the dictionary. Typing into
    // the search field now shows that the event loop is not blocked.
    QVERIFY(m_frame->isRebuilding());
    QTest::keyClicks(m_frame->txtSearch(), QStringLiteral("mundum"));
    QCOMPARE(m_frame->txtSearch()->text(), QStringLiteral("mundum"));
    QCOMPARE(rebuilt.count(), 0);

    // Opens the gate. The script asks only whether the file exists, so it may be empty.
    m_dir->writeFile(QStringLiteral("words-gate"), QByteArray());
    QTRY_COMPARE_WITH_TIMEOUT(rebuilt.count(), 1, 60000);
    QCOMPARE(rebuilt.at(0).at(0).toBool(), true);
    QVERIFY(!bar->isVisible());
    QCOMPARE(bar->value(), 100);
    QVERIFY(std::is_sorted(shown.cbegin(), shown.cend()));
    QVERIFY(m_dialogs->shown.isEmpty());

    FormsTable table;
    QString error;
    QVERIFY(table.load(FormsTable::pathIn(m_dir->path()), &error));
    // The table is read from disk, apart from the frame. The texts do not hold "diligo" itself, so
    // the search for all its forms below can reach Gn 1:2 only through this entry.
    QCOMPARE(table.lemmas(QStringLiteral("dilexit")), QStringList {QStringLiteral("diligo")});
    QCOMPARE(searchLatin(QStringLiteral("diligo"), true), QStringList {QStringLiteral("Gn 1:2")});
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestRebuildLemmas::dictionaryFailureIsReported()
{
    // A dictionary that ends at once, as a damaged install does.
    putWordEngineFirst("exit 1");
    openFrame();
    QSignalSpy rebuilt(m_frame, &SearchFrame::indexesRebuilt);
    QVERIFY(m_frame->rebuildIndexes());
    QTRY_COMPARE_WITH_TIMEOUT(rebuilt.count(), 1, 60000);
    // The indexes are built all the same: the new verse is found as typed.
    QCOMPARE(rebuilt.at(0).at(0).toBool(), true);
    QCOMPARE(m_dialogs->shown.size(), 1);
    const DialogRecorder::Shown &shown = m_dialogs->shown.first();
    QCOMPARE(shown.icon, Dialogs::Icon::Warning);
    QVERIFY2(shown.text.startsWith(QLatin1String(
                 "The search indexes were rebuilt, but \"All forms\" does not find the forms new in the texts.\r\n")),
        qPrintable(shown.text));
    QVERIFY2(shown.text.contains(QLatin1String("Latin dictionary")), qPrintable(shown.text));
    // The button is gone although the forms were not analysed, so the indexes count as up to date.
    QVERIFY(!m_frame->findChild<QPushButton *>(QStringLiteral("cmdRebuild"))->isVisible());
    // Searched without "All forms", as the word was never tied to its lemma.
    QCOMPARE(searchLatin(QStringLiteral("dilexit"), false), QStringList {QStringLiteral("Gn 1:2")});
}

QTEST_MAIN(TestRebuildLemmas)
#include "tst_rebuildlemmas.moc"
