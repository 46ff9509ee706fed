/*
 * Drives the reading window from outside, through its menus, keys and PassageActions, and checks
 * what reaches the clipboard, the print preview and exported files. init() prepares the books and
 * the last-read place before a test calls start(), so the window opens on John 3. Tests then
 * select words in a pane and trigger a copy or export, which widens the selection to whole verses.
 * File names for the save dialogs are queued beforehand in m_dialogs, which also records the
 * messages shown. cleanup() closes the window before it drops what the window was using.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "bookmarks/BookmarkNode.h"
#include "reader/PassageActions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <unistd.h>

class TestPassageWindow : public ReadingWindowTest
{
    Q_OBJECT

private:
    // Any name but "latin" gives the English pane.
    QPlainTextEdit *pane(const QString &name)
    {
        return child<QPlainTextEdit>(name == QLatin1String("latin") ? "txtLatin" : "txtEnglish");
    }

    // Selects from the start of `from` to the end of `to` in the pane's text.
    static void select(QPlainTextEdit *pane, const QString &from, const QString &to)
    {
        const QString text = pane->toPlainText();
        const qsizetype start = text.indexOf(from);
        // The search for `to` begins where `from` was found, so one word can serve as both ends:
        // "night" and "night" select just that word.
        const qsizetype end = text.indexOf(to, start) + to.size();
        QVERIFY2(start >= 0 && end >= start + from.size(), qPrintable(text));
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(int(start));
        // Keeping the anchor at the start turns the second move into a selection.
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
    }

    // The letter after the "&" of a caption, in lower case; none for "&&".
    static QChar accessKey(const QString &text)
    {
        // Stops one short of the end, because a final "&" has no letter after it.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == QLatin1Char('&')) {
                if (text[i + 1] != QLatin1Char('&'))
                    return text[i + 1].toLower();
                // Steps over the second "&" of a pair, which would otherwise be taken for the mark
                // of the character after it. "E&dit" gives "d", "A && B" gives nothing.
                ++i;
            }
        }
        return {};
    }

    // The keys of the items as a sorted list, to see doubles.
    static QStringList accessKeys(const QStringList &captions)
    {
        QStringList keys;
        for (const QString &caption : captions) {
            // Captions without a key are left out, or their empty entries would count as doubles
            // of one another.
            if (!accessKey(caption).isNull())
                keys << QString(accessKey(caption));
        }
        keys.sort();
        return keys;
    }

    static QStringList captionsOf(const QMenu *menu)
    {
        QStringList captions;
        for (const QAction *action : menu->actions())
            captions << action->text();
        return captions;
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        // An unreadable file gives a text that differs from the expected content, so the
        // comparison fails and shows the cause.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    static QString pdfText(const QString &path)
    {
        QProcess process;
        // "-layout" keeps columns that stand side by side on one line of text, which the PDF test
        // relies on, and "-" sends the text to standard output.
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // A timeout after 30 seconds or a failing exit code is returned as text, so it appears in
        // the message of the check that fails.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return QStringLiteral("pdftotext failed: ") + QString::fromUtf8(process.readAllStandardError());
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private Q_SLOTS:
    void init()
    {
        // The fixture comes first, as the book and the last-read place are written into it. Verse
        // 3:2 carries the "/" and backslash marks, which must not show up in copies.
        makeFixture();
        m_data->writeBook(QStringLiteral("Jo"),
            {QStringLiteral("1:1 In principio erat Verbum."), QStringLiteral("2:1 Et die tertio."),
                QStringLiteral("3:1 Erat autem homo ex pharis\u00e6is."),
                QStringLiteral("3:2 Hic venit ad Jesum nocte,/ et dixit ei.\\"),
                QStringLiteral("3:3 Respondit Jesus, et dixit ei.")},
            {QStringLiteral("1:1 In the beginning was the Word."), QStringLiteral("2:1 And the third day."),
                QStringLiteral("3:1 And there was a man of the Pharisees."),
                QStringLiteral("3:2 This man came to Jesus by night."),
                QStringLiteral("3:3 Jesus answered, and said to him.")});
        // Book 50, chapter 3, verse 1: the tests find their words in the panes straight after
        // start(), without moving to the chapter first.
        setLastRead(50, 3, 1);
    }

    void cleanup()
    {
        // The window has to be closed while the dialogs, data and settings it works with still
        // exist.
        closeWindow();
        m_dialogs.reset();
        m_data.reset();
        m_config.reset();
    }

    void copyWithReference_data()
    {
        QTest::addColumn<QString>("paragraphs");
        QTest::addColumn<QString>("paneName");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("both");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("htmlPart");
        // Only "venit ad Jesum" is selected, yet verse 2 is copied whole. One verse in one
        // language stays on the line of its reference.
        QTest::newRow("inside one verse") << "False"
                                          << "latin"
                                          << "venit"
                                          << "Jesum" << false << "Jo 3:2 Hic venit ad Jesum nocte, et dixit ei."
                                          << "<sup><b>2</b></sup>&nbsp;Hic venit";
        // The selection runs from the end of verse 1 into the start of verse 2, so both are copied
        // in full under "Jo 3:1-2".
        QTest::newRow("across verses in English")
            << "False"
            << "english"
            << "Pharisees"
            << "This man" << false
            << "Jo 3:1-2\n1 And there was a man of the Pharisees.\n2 This man came to Jesus by night."
            << "<p><b>Jo 3:1-2</b></p>";
        // With paragraphs on, a selection must still be traced to its verses: "nocte" lies in
        // verse 2 and "Respondit" in verse 3.
        QTest::newRow("across verses of paragraphs")
            << "True"
            << "latin"
            << "nocte"
            << "Respondit" << false
            << "Jo 3:2-3\n2 Hic venit ad Jesum nocte, et dixit ei.\n3 Respondit Jesus, et dixit ei."
            << "<sup><b>3</b></sup>&nbsp;Respondit";
        QTest::newRow("within a verse of paragraphs")
            << "True"
            << "latin"
            << "homo"
            << "pharis" << false << "Jo 3:1 Erat autem homo ex pharis\u00e6is."
            << "<p><b>Jo 3:1</b></p>";
        // The selection is in the English pane alone, but the Latin comes with it. With two texts
        // even a single verse gets the reference on its own line and its number before both
        // versions.
        QTest::newRow("both texts") << "False"
                                    << "english"
                                    << "man came"
                                    << "night" << true
                                    << "Jo 3:2\n2 Hic venit ad Jesum nocte, et dixit ei.\n"
                                       "2 This man came to Jesus by night."
                                    << "<td width=\"50%\" valign=\"top\"><sup><b>2</b></sup>&nbsp;Hic venit ad Jesum "
                                       "nocte, et dixit ei.</td><td width=\"50%\" valign=\"top\"><sup><b>2</b></sup>"
                                       "&nbsp;This man came to Jesus by night.</td>";
    }

    void copyWithReference()
    {
        QFETCH(QString, paragraphs);
        QFETCH(QString, paneName);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, both);
        QFETCH(QString, text);
        QFETCH(QString, htmlPart);
        // Stored before start(), so that the window comes up with the setting.
        setOption(QStringLiteral("Paragraphs"), paragraphs);
        frmMain &window = start();
        QPlainTextEdit *target = pane(paneName);
        select(target, from, to);
        // Emptied first, so that text left by an earlier row can't satisfy the checks.
        QApplication::clipboard()->clear();
        QVERIFY(window.passageActions()->copyVerses(target, both));
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), text);
        // The copy offers HTML beside the plain text. Only a telling part is compared here, since
        // the surrounding markup would make the rows long.
        QVERIFY2(copied->html().contains(htmlPart), qPrintable(copied->html()));
    }

    void copyNamesTheBookAsChosen()
    {
        // The option changes the name of the book, not the language of the verse: the copy reads
        // "Joannes" before the English text.
        setOption(QStringLiteral("CiteAs"), QStringLiteral("Latin"));
        frmMain &window = start();
        select(pane(QStringLiteral("english")), QStringLiteral("night"), QStringLiteral("night"));
        QVERIFY(window.passageActions()->copyVerses(pane(QStringLiteral("english")), false));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Joannes 3:2 This man came to Jesus by night."));
    }

    void menus()
    {
        frmMain &window = start();
        const QList<QAction *> bar = window.menuBar()->actions();
        QStringList titles;
        for (QAction *action : bar)
            titles << action->text();
        QCOMPARE(titles,
            (QStringList {QStringLiteral("&File"), QStringLiteral("&Options"), QStringLiteral("E&dit"),
                QStringLiteral("&Help")}));
        auto *copyRef = window.findChild<QAction *>(QStringLiteral("mnuCopyRef"));
        QVERIFY(copyRef);
        QCOMPARE(copyRef->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        QCOMPARE(window.findChild<QAction *>(QStringLiteral("mnuPrint"))->shortcut(),
            QKeySequence::fromString(QStringLiteral("Ctrl+P")));
        QStringList file;
        // Object names are compared instead of captions, and separators are included, so the list
        // pins the order of the whole menu.
        for (QAction *action : window.findChild<QMenu *>(QStringLiteral("mnuFile"))->actions())
            file << action->objectName();
        QCOMPARE(file,
            (QStringList {QStringLiteral("fileUpd"), QStringLiteral("mnuPrint"), QStringLiteral("mnuExportPdf"),
                QStringLiteral("mnuExport"), QStringLiteral("mnuSepExport"), QStringLiteral("fileSep"),
                QStringLiteral("mnuFileExit")}));

        // The new menu's key is no other control's of the window, and no two
        // items of a menu share one.
        QStringList captions = titles;
        // Buttons are counted along with the menu titles, because their Alt keys work in the same
        // window and would compete.
        for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
            captions << button->text();
        const QStringList keys = accessKeys(captions);
        // The one "d" is that of "E&dit".
        QCOMPARE(keys.count(QStringLiteral("d")), 1);
        for (const char *menu : {"mnuFile", "mnuEdit"}) {
            const QStringList items = accessKeys(captionsOf(window.findChild<QMenu *>(QLatin1String(menu))));
            // A set drops doubles, so equal sizes mean that no key occurs twice.
            QCOMPARE(QSet<QString>(items.begin(), items.end()).size(), items.size());
        }

        // The pane's popup holds its own items and both copies, which act on it.
        std::unique_ptr<QMenu> popup(window.passageActions()->paneMenu(pane(QStringLiteral("english")), &window));
        QStringList names;
        for (QAction *action : popup->actions())
            names << action->text();
        const QStringList popupKeys = accessKeys(names);
        QCOMPARE(QSet<QString>(popupKeys.begin(), popupKeys.end()).size(), popupKeys.size());
        QVERIFY2(names.contains(QStringLiteral("Copy verses with &reference"))
                && names.contains(QStringLiteral("Copy &Latin and English")),
            qPrintable(names.join(QLatin1Char('|'))));
        // The words are selected after the popup was built, so its copy action has to look at the
        // selection when it is triggered. It copies verse 3 whole, though only two words are
        // selected.
        select(pane(QStringLiteral("english")), QStringLiteral("Jesus answered"), QStringLiteral("Jesus answered"));
        popup->findChild<QAction *>(QStringLiteral("mnuPaneCopyRef"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Jo 3:3 Jesus answered, and said to him."));
    }

    void pdfHoldsBothTextsOfTheChapter()
    {
        // The PDF is checked through an outside program; without it there is nothing to compare,
        // so the test is skipped and not failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        frmMain &window = start();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("John 3.pdf"));
        // Must be queued before the trigger, which asks for the name while it runs.
        m_dialogs->queueFileName(path);
        window.findChild<QAction *>(QStringLiteral("mnuExportPdf"))->trigger();
        // Exactly one dialog means that no warning followed the question for the file name.
        QVERIFY2(m_dialogs->shown.size() == 1, "only the save dialog");
        // Runs of spaces and line breaks become single spaces, so the column gaps don't matter.
        // Each part must still stand unbroken on one line of its column to be found.
        const QString text = pdfText(path).simplified();
        for (const QString &part :
            {QStringLiteral("Joannes 3 \u2014 John 3"), QStringLiteral("Erat autem homo ex pharis\u00e6is."),
                QStringLiteral("And there was a man of the Pharisees."), QStringLiteral("Hic venit ad Jesum nocte"),
                QStringLiteral("This man came to Jesus by night."), QStringLiteral("Respondit Jesus, et dixit ei."),
                QStringLiteral("Jesus answered, and said to him.")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + text));
        // Verse by verse: each Latin verse stands on the line of its English one.
        const QStringList lines = pdfText(path).split(QLatin1Char('\n'));
        // One line holding the start of both versions of verse 3 is enough to show that the
        // columns are level.
        bool sideBySide = false;
        for (const QString &line : lines)
            sideBySide = sideBySide
                || (line.contains(QStringLiteral("Respondit")) && line.contains(QStringLiteral("Jesus answered")));
        QVERIFY2(sideBySide, qPrintable(lines.join(QLatin1Char('\n'))));
        // The page's number stands alone at its foot.
        QStringList filled;
        // Blank lines are dropped, and trimming also takes away the form feed that pdftotext puts
        // at the end of a page. The last entry is then the page number.
        for (const QString &line : lines) {
            if (!line.trimmed().isEmpty())
                filled << line.trimmed();
        }
        QCOMPARE(filled.last(), QStringLiteral("1"));
        // The listing includes hidden files, so a temporary file left beside the PDF would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("John 3.pdf")});
    }

    void printShowsAPreview()
    {
        frmMain &window = start();
        QString seen;
        int pages = 0;
        // trigger() below doesn't return while the modal preview is open, so the check is set up
        // beforehand and runs from the dialog's own event loop. The variables are captured by
        // reference and compared after the preview has closed.
        QTimer::singleShot(0, this, [&] {
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
                seen = preview->metaObject()->className();
                // The pages are counted while the preview still stands; rejecting it is what lets
                // trigger() return.
                if (auto *widget = preview->findChild<QPrintPreviewWidget *>())
                    pages = widget->pageCount();
                preview->reject();
            }
        });
        window.findChild<QAction *>(QStringLiteral("mnuPrint"))->trigger();
        // If no preview was the active modal window when the timer fired, seen is still empty and
        // this fails.
        QCOMPARE(seen, QStringLiteral("QPrintPreviewDialog"));
        QCOMPARE(pages, 1);
    }

    void copyByTheKeys()
    {
        frmMain &window = start();
        // A shortcut is acted on only in an active window, so the key press has to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPlainTextEdit *english = pane(QStringLiteral("english"));
        english->setFocus();
        select(english, QStringLiteral("came"), QStringLiteral("came"));
        QApplication::clipboard()->clear();
        // Ctrl+Shift+C is the shortcut that menus() expects on mnuCopyRef. Sent to the focused
        // pane, it must reach the window's action.
        QTest::keyClick(english, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Jo 3:2 This man came to Jesus by night."));
    }

    void exportOfTheSelectedVerses()
    {
        frmMain &window = start();
        // The selection reaches from verse 2 into verse 3, so verse 1 is missing from the file.
        select(pane(QStringLiteral("latin")), QStringLiteral("venit"), QStringLiteral("Respondit"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("night.md"));
        m_dialogs->queueFileName(path);
        window.findChild<QAction *>(QStringLiteral("mnuExport"))->trigger();
        // The title still names the whole chapter, and the section below it names the selected
        // range. The three bytes after "Joannes 3" are the long dash in UTF-8, since the file is
        // compared as raw bytes.
        QCOMPARE(readAll(path),
            QByteArray("# Joannes 3 \xe2\x80\x94 John 3\n\n## Jo 3:2-3\n\n| Latin | English |\n| --- | --- |\n"
                       "| **2** Hic venit ad Jesum nocte, et dixit ei. | **2** This man came to Jesus by night. |\n"
                       "| **3** Respondit Jesus, et dixit ei. | **3** Jesus answered, and said to him. |\n"));
    }

    void bookmarkExportAsOpenDocument()
    {
        frmMain &window = start();
        // The character 0xFE parts the passages from the note "Read.".
        BookmarkNode lent(QStringLiteral("Lent"), QStringLiteral("Jo 3:1-2") + QChar(0xFE) + QStringLiteral("Read."));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lent.odt"));
        QVERIFY(window.passageActions()->exportBookmarkTo(lent, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An OpenDocument file is a zip archive that names its type first.
        const QByteArray head = file.read(100);
        QVERIFY(head.startsWith("PK"));
        // A zip entry starts with a 30-byte header, followed by the name "mimetype" (8 bytes) and,
        // uncompressed, the type itself (39 bytes). They end at byte 77, within the 100 read, and
        // stand side by side only if the entry has no extra field.
        QVERIFY(head.contains("mimetypeapplication/vnd.oasis.opendocument.text"));
        // The path was passed in, so a successful export has nothing to ask or report.
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void exportIntoAFolderThatCannotBeWritten()
    {
        frmMain &window = start();
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("missing"));
        for (const QString &name : {QStringLiteral("chapter.html"), QStringLiteral("chapter.odt")}) {
            // Cleared on each pass, so that the count of 1 below belongs to this file name alone.
            m_dialogs->shown.clear();
            QVERIFY(!window.passageActions()->exportTo(folder + QLatin1Char('/') + name));
            QCOMPARE(m_dialogs->shown.size(), 1);
            const QString message = m_dialogs->shown.first().text;
            // The warning has to name the full path and go on to a reason after the colon.
            QVERIFY2(message.contains(folder + QLatin1Char('/') + name + QStringLiteral(": ")), qPrintable(message));
            QCOMPARE(m_dialogs->shown.first().icon, Dialogs::Icon::Warning);
        }
        QVERIFY(!window.passageActions()->exportPdfTo(folder + QStringLiteral("/chapter.pdf")));
        // A failed export must not create the missing folder on its way.
        QVERIFY(!QFileInfo::exists(folder));
        // A name whose form is unknown writes nothing.
        QVERIFY(!window.passageActions()->exportTo(dir.filePath(QStringLiteral("chapter.doc"))));
        // Nothing at all may be left in the outer folder, neither a "chapter.doc" nor a temporary
        // file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

// Widgets, clipboard and print preview need a full QApplication, which this macro creates.
QTEST_MAIN(TestPassageWindow)
#include "tst_passagewindow.moc"
