#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "reader/FrmGoTo.h"
#include "reader/FrmMain.h"
#include "settings/Options.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

// The verse at the top of the panes stays there while the window is resized,
// maximized, restored or zoomed and while the font or layout changes; on a
// long psalm whose verses wrap differently in the two panes.
class TestPlace : public ReadingWindowTest
{
    Q_OBJECT

private:
    static constexpr int kPsalms = 21;
    static constexpr int kPsalm = 118;
    static constexpr int kVerses = 176;

    std::unique_ptr<DialogRecorder> m_dialogs;

    void writePsalms()
    {
        QStringList latin;
        QStringList english;
        for (int c = 1; c < kPsalm; ++c) {
            latin << QStringLiteral("%1:1 Beatus vir.").arg(c);
            english << QStringLiteral("%1:1 Blessed is the man.").arg(c);
        }
        for (int v = 1; v <= kVerses; ++v) {
            const int latinWords = (v * 7) % 25 + 4;
            const int englishWords = (v * 11) % 23 + 3;
            QString verse = QStringLiteral("118:%1 Latin 118:%1 <Aleph>").arg(v);
            for (int w = 0; w < latinWords; ++w)
                verse += w == latinWords / 2 ? QStringLiteral(" verbum/") : QStringLiteral(" verbum");
            if (v % 8 == 0)
                verse += QLatin1Char('\\');
            latin << verse;
            english << QStringLiteral("118:%1 English 118:%1").arg(v) + QStringLiteral(" word").repeated(englishWords);
        }
        m_data->writeBook(QStringLiteral("Ps"), latin, english);
    }

    QPlainTextEdit *latin() { return child<QPlainTextEdit>("txtLatin"); }
    QPlainTextEdit *english() { return child<QPlainTextEdit>("txtEnglish"); }

    // The verse the pane shows at its top, read off its drawn lines: the
    // first verse whose number stands on the top line, else the one running
    // through it; on a blank line the next one.
    static int shownVerse(QPlainTextEdit *pane)
    {
        const QTextCursor top = pane->cursorForPosition(QPoint(4, 4));
        const QTextLine line = top.block().layout()->lineForTextPosition(top.positionInBlock());
        const int start = top.block().position() + line.textStart();
        const int end = start + line.textLength();
        const QString text = pane->toPlainText();
        const bool blank = text.mid(start, end - start).trimmed().isEmpty();
        static const QRegularExpression number(QStringLiteral("(\\d+) (?:Latin|English) 118:\\1\\b"));
        int above = 0;
        for (QRegularExpressionMatchIterator it = number.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedStart() >= start)
                return blank || m.capturedStart() < end ? m.captured(1).toInt() : above;
            above = m.captured(1).toInt();
        }
        return above;
    }

    // Scrolls the Latin pane by whole lines; the English follows.
    void scrollLines(int lines)
    {
        QScrollBar *bar = latin()->verticalScrollBar();
        for (int i = 0; i < lines; ++i)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }

    void widen(double by)
    {
        const QSizeF outer = m_window->outerSizeTwips();
        m_window->setOuterSizeTwips(outer.width() + by, outer.height() + by / 3);
        QApplication::processEvents();
    }

    void applyOptions(const std::function<void(Options &)> &change)
    {
        change(m_window->options());
        m_window->UpdateOpts();
    }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<DataDirFixture>();
        writePsalms();
        m_config = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<DialogRecorder>();
        setOption(QStringLiteral("LB"), QString::number(kPsalms));
        setOption(QStringLiteral("LC"), QString::number(kPsalm));
        setOption(QStringLiteral("LV"), QStringLiteral("40"));
    }

    void cleanup()
    {
        closeWindow();
        QVERIFY(m_dialogs->shown.isEmpty());
        m_dialogs.reset();
    }

    void topVerseStaysOnTop_data()
    {
        QTest::addColumn<bool>("paragraphs");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("scrolled");
        for (const bool paragraphs : {false, true}) {
            for (const char *change : {"wider", "narrower", "dragged wider", "dragged narrower", "maximize", "restore",
                     "zoom in", "zoom out", "layout switch", "font size", "font name"})
                // The top line part-way into a verse or a paragraph.
                for (const int scrolled : {9, 31})
                    QTest::addRow("%s, %s, %d lines down", paragraphs ? "paragraphs" : "lines", change, scrolled)
                        << paragraphs << change << scrolled;
        }
    }

    void topVerseStaysOnTop()
    {
        QFETCH(bool, paragraphs);
        QFETCH(QString, change);
        QFETCH(int, scrolled);
        setOption(QStringLiteral("Paragraphs"), paragraphs ? QStringLiteral("True") : QStringLiteral("False"));
        start();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        if (change.endsWith(QLatin1String("narrower")) || change == QLatin1String("restore"))
            widen(4000);
        if (change == QLatin1String("restore")) {
            m_window->showMaximized();
            QTRY_VERIFY(m_window->isMaximized());
        }
        // Away from the selected verse, and part-way into the chapter.
        m_window->ShowVerse(kPsalms, kPsalm, 40);
        scrollLines(scrolled);
        const int verse = shownVerse(latin());
        QVERIFY2(verse > 40, qPrintable(QString::number(verse)));
        QCOMPARE(shownVerse(english()), verse);
        const int width = latin()->width();
        const int lines = latin()->document()->lineCount();

        if (change == QLatin1String("wider"))
            widen(4000);
        else if (change == QLatin1String("narrower"))
            widen(-4000);
        else if (change.startsWith(QLatin1String("dragged")))
            for (int step = 0; step < 40; ++step)
                widen(change.endsWith(QLatin1String("wider")) ? 100 : -100);
        else if (change == QLatin1String("maximize"))
            m_window->showMaximized();
        else if (change == QLatin1String("restore"))
            m_window->showNormal();
        else if (change == QLatin1String("zoom in"))
            child<QAction>("actZoomIn")->trigger();
        else if (change == QLatin1String("zoom out"))
            child<QAction>("actZoomOut")->trigger();
        else if (change == QLatin1String("layout switch"))
            applyOptions([](Options &o) { o.Paragraphs = !o.Paragraphs; });
        else if (change == QLatin1String("font size"))
            applyOptions([](Options &o) { o.FontSize += 4; });
        else if (change == QLatin1String("font name"))
            applyOptions([](Options &o) { o.FontName = QStringLiteral("Courier"); });

        // The change did rewrap the text.
        QTRY_VERIFY(latin()->width() != width || latin()->document()->lineCount() != lines);
        QApplication::processEvents();
        QCOMPARE(shownVerse(latin()), verse);
        QCOMPARE(shownVerse(english()), verse);
    }

    // Typing the passage already shown, after scrolling away, brings it back.
    void typedPassageShownScrollsBack()
    {
        start();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        scrollLines(40);
        QVERIFY(shownVerse(latin()) > 40);
        child<QAction>("mnuGoTo")->trigger();
        auto *dialog = m_window->findChild<frmGoTo *>();
        QVERIFY(dialog);
        dialog->txtPassage()->setText(QStringLiteral("Ps 118:40"));
        dialog->accept();
        QCOMPARE(shownVerse(latin()), 40);
        QCOMPARE(shownVerse(english()), 40);
    }
};

QTEST_MAIN(TestPlace)
#include "tst_place.moc"
