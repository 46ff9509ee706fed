/*
 * Builds the dialog with three books, sets or types values into its child widgets, and compares
 * what its accessors report afterwards. A new dialog is made before each test row and destroyed
 * after it, so nothing carries over from one row to the next. Tests that need the modal loop hand
 * their actions to runModal(), which queues them before it blocks; the layout, label and
 * verse-limit tests show the window without blocking instead. Widgets are looked up by object
 * name, so those names are part of what the tests depend on.
 */
#include "DialogRecorder.h"
#include "bookmarks/FrmLookup.h"
#include "ui/DesignFont.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

// The create-reference dialog in both layouts, driven while it is modal.
class TestFrmLookup : public QObject
{
    Q_OBJECT

    std::unique_ptr<frmLookup> m_dialog;

    // Ends the whole test program through qFatal() when the name or type does not match, so
    // callers can use the result without a null check. It needs a live m_dialog, which init()
    // provides.
    template<typename T> T *child(const char *name) const
    {
        T *widget = m_dialog->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }

    // Scales pixels by the widget's logical DPI, at 1440 twips to the inch. At 96 DPI a pixel is
    // 15 twips, so a width of 245 pixels gives 3675. For a top-level window geometry() leaves out
    // the frame, so the result is the client size.
    static QRectF twips(const QWidget *w)
    {
        const double x = 1440.0 / w->logicalDpiX();
        const double y = 1440.0 / w->logicalDpiY();
        const QRect g = w->geometry();
        return {g.x() * x, g.y() * y, g.width() * x, g.height() * y};
    }

    // Shows the dialog as a caller does and runs `act` once it is up.
    void runModal(const std::function<void()> &act)
    {
        bool acted = false;
        // Queued before showModal(), because that call returns only once the dialog is closed; the
        // timer then fires inside the dialog's own event loop. Capturing by reference works
        // because runModal() is still on the stack at that point. A failed check here leaves just
        // the lambda, so `acted` stays false and the check after showModal() fails too.
        QTimer::singleShot(0, this, [&] {
            // A failed check must not leave the dialog open.
            const auto close = qScopeGuard([this] {
                // Normally act() has closed the dialog already, and its result must then be left
                // as it is.
                if (m_dialog->isVisible())
                    m_dialog->reject();
            });
            QTRY_VERIFY(QApplication::activeModalWidget() == m_dialog.get());
            QCOMPARE(m_dialog->focusWidget(), child<QLineEdit>("txtVerse"));
            act();
            acted = true;
        });
        // The caller's marker starts as "OK". Confirming is expected to leave that value, while
        // cancelling must replace it with "Cancel".
        m_dialog->setResultMarker("OK");
        m_dialog->showModal(nullptr);
        QVERIFY(acted);
        QVERIFY(!m_dialog->isVisible());
    }

private Q_SLOTS:
    // The windows' designed font, as the program loads it at start.
    void initTestCase()
    {
        QVERIFY2(DesignFont::ensureTahoma(), "no Tahoma: install fonts-wine (scripts/install-deps.sh)");
    }

    void init()
    {
        m_dialog = std::make_unique<frmLookup>();
        // The callback receives book numbers counted from 1, hence the subtraction, whereas
        // setBook() takes an index from 0. So setBook(1) selects Ex, the callback gets 2, and the
        // list yields 40 chapters.
        m_dialog->setBooks({"Gn", "Ex", "Lv"}, [](int book) { return QList<int> {50, 40, 27}.value(book - 1); });
    }

    void cleanup() { m_dialog.reset(); }

    void namesAndCaption()
    {
        QCOMPARE(m_dialog->objectName(), QStringLiteral("frmLookup"));
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Create reference"));
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(child<QLabel>("lblBlah")->text(), QStringLiteral("Comment"));
        QCOMPARE(child<QLabel>("lblBlah")->textFormat(), Qt::PlainText);
        QCOMPARE(child<QPushButton>("cmdOK")->text(), QStringLiteral("OK"));
        // Being the default button is what lets Enter in the verse box confirm the dialog, as
        // confirming() does.
        QVERIFY(child<QPushButton>("cmdOK")->isDefault());
        QCOMPARE(child<QPushButton>("cmdCancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(m_dialog->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(m_dialog->font().pointSizeF(), 8.25);
    }

    void layouts_data()
    {
        QTest::addColumn<bool>("withComment");
        QTest::addColumn<double>("clientHeight"); // the outer height less the frame of 420
        QTest::addColumn<double>("buttonsTop");
        QTest::newRow("reference only") << false << 1255.0 << 720.0;
        // With the comment row the client area grows by 810 twips and the buttons move down by
        // 840.
        QTest::newRow("comment") << true << 2065.0 << 1560.0;
    }

    void layouts()
    {
        QFETCH(bool, withComment);
        QFETCH(double, clientHeight);
        QFETCH(double, buttonsTop);
        m_dialog->setDialogLayout(withComment ? frmLookup::Layout::WithComment : frmLookup::Layout::ReferenceOnly);
        m_dialog->show();
        QCOMPARE(child<QLabel>("lblBlah")->isVisible(), withComment);
        QCOMPARE(child<QLineEdit>("txtCommSL")->isVisible(), withComment);
        // Widgets sit on whole pixels, so a designed size can be missed by a fraction of one. At
        // 96 DPI, 1255 twips is 83.67 pixels; a height of 84 pixels reads back as 1260, which is
        // within the 15 allowed.
        const double perPixel = 1440.0 / m_dialog->logicalDpiY();
        QVERIFY(std::abs(twips(m_dialog.get()).height() - clientHeight) <= perPixel);
        QVERIFY(std::abs(twips(m_dialog.get()).width() - 3675) <= perPixel);
        for (const char *button : {"cmdOK", "cmdCancel"})
            QVERIFY(std::abs(twips(child<QPushButton>(button)).top() - buttonsTop) <= perPixel);
        QVERIFY(std::abs(twips(child<QPushButton>("cmdCancel")).left() - 2760) <= perPixel);
        // Checked in both layouts, since a hidden widget still has a geometry.
        QVERIFY(std::abs(twips(child<QLineEdit>("txtCommSL")).width() - 3495) <= perPixel);
        m_dialog->hide();
    }

    void boxesAreLabelled()
    {
        m_dialog->show();
        for (const auto &[label, box, text] : {std::tuple {"lblBook", "cmbBook", "Book"},
                 std::tuple {"lblChapter", "cmbChapter", "Chapter"}, std::tuple {"lblVerse", "txtVerse", "Verse"}}) {
            auto *l = child<QLabel>(label);
            QWidget *b = child<QWidget>(box);
            QCOMPARE(l->text(), QLatin1String(text));
            QCOMPARE(l->textFormat(), Qt::PlainText);
            QCOMPARE(l->buddy(), b);
            QVERIFY(l->isVisible());
            // Above its box, within the dialog, and not over another control.
            QVERIFY(l->geometry().bottom() < b->geometry().top());
            QVERIFY(l->geometry().top() >= 0);
            // geometry() is relative to the parent widget, so comparing the two edges makes sense
            // only while label and box share a parent.
            QCOMPARE(l->geometry().left(), b->geometry().left());
            // The label must be tall enough for its text, give or take one pixel, or the letters
            // would be cut off.
            QVERIFY(l->sizeHint().height() <= l->height() + 1);
        }
        m_dialog->hide();
    }

    void verseBeyondTheChapterIsRefused_data()
    {
        QTest::addColumn<QString>("verse");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the last verse") << "26" << true;
        QTest::newRow("one past the last") << "27" << false;
        QTest::newRow("a range within") << "20-26" << true;
        // The end of a range counts as well: 20 exists in a chapter of 26 verses, but 30 does not.
        QTest::newRow("a range ending beyond") << "20-30" << false;
        // Accepted because an empty box is confirmed as verse 1.
        QTest::newRow("no number") << "" << true;
    }

    void verseBeyondTheChapterIsRefused()
    {
        QFETCH(QString, verse);
        QFETCH(bool, accepted);
        DialogRecorder dialogs;
        // Answers 26 just for book 2, chapter 3, both counted from 1. The setters below take the
        // indexes 1 and 2 for the same place, so a slip in the conversion would show up in the
        // refused rows.
        m_dialog->setVerseCount([](int book, int chapter) { return book == 2 && chapter == 3 ? 26 : 0; });
        m_dialog->setBook(1);
        m_dialog->setChapter(2);
        m_dialog->setVerse(verse);
        m_dialog->setResultMarker(QStringLiteral("OK"));
        m_dialog->show();
        child<QPushButton>("cmdOK")->click();
        // A refusal keeps the dialog open, without an accepted result and with the typed text
        // unchanged.
        QCOMPARE(m_dialog->isVisible(), !accepted);
        QCOMPARE(m_dialog->result() == QDialog::Accepted, accepted);
        if (accepted) {
            QVERIFY(dialogs.shown.isEmpty());
        } else {
            QCOMPARE(dialogs.shown.size(), 1);
            QCOMPARE(dialogs.shown.first().text, QStringLiteral("Ex 3 only has 26 verses."));
            QCOMPARE(m_dialog->verse(), verse);
            m_dialog->hide();
        }
    }

    void settingTheBookRefillsTheChapters()
    {
        auto *chapters = child<QComboBox>("cmbChapter");
        m_dialog->setBook(1);
        QCOMPARE(chapters->count(), 40);
        QCOMPARE(chapters->itemText(39), QStringLiteral("40"));
        QCOMPARE(chapters->currentIndex(), 0);
        // Moves off the first chapter, so that the reset by the next setBook() can be seen.
        m_dialog->setChapter(7);
        m_dialog->setBook(1); // the same book again still starts at chapter 1
        QCOMPARE(chapters->currentIndex(), 0);
        QCOMPARE(m_dialog->bookAbbrev(), QStringLiteral("Ex"));
    }

    void choosingABookRefillsTheChapters()
    {
        m_dialog->setBook(0);
        // Index 30 would also exist among the 40 chapters of Ex, so finding index 0 later proves a
        // reset and not merely a clamp to the shorter list.
        m_dialog->setChapter(30);
        runModal([this] {
            auto *books = child<QComboBox>("cmbBook");
            books->setFocus();
            QTest::keyClick(books, Qt::Key_Down); // the reader picks Ex
            QCOMPARE(child<QComboBox>("cmbChapter")->count(), 40);
            QCOMPARE(child<QComboBox>("cmbChapter")->currentIndex(), 0);
            QTest::keyClick(books, Qt::Key_Down);
            QCOMPARE(child<QComboBox>("cmbChapter")->count(), 27);
            m_dialog->reject();
        });
    }

    void confirming_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("verse");
        QTest::newRow("range") << "4-6"
                               << "4-6";
        QTest::newRow("empty") << ""
                               << "1";
        // Text without a leading number, or with the number 0, is replaced as a whole by "1".
        QTest::newRow("letters") << "abc"
                                 << "1";
        QTest::newRow("zero") << "0"
                              << "1";
    }

    void confirming()
    {
        QFETCH(QString, typed);
        QFETCH(QString, verse);
        m_dialog->setBook(1);
        m_dialog->setChapter(2);
        // Text left from before must not reach the result; the box is cleared before typing.
        m_dialog->setVerse("stale");
        runModal([&] {
            auto *box = child<QLineEdit>("txtVerse");
            box->clear();
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return); // Enter presses OK
        });
        QCOMPARE(m_dialog->resultMarker(), QStringLiteral("OK"));
        QCOMPARE(m_dialog->verse(), verse);
        QCOMPARE(m_dialog->referenceText(), QStringLiteral("Ex 3:") + verse);
    }

    void cancelling_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }

    void cancelling()
    {
        QFETCH(bool, escape);
        m_dialog->setBook(0);
        runModal([&] {
            // Confirming would turn "0" into "1", so finding "0" afterwards shows that cancelling
            // skips that correction.
            QTest::keyClicks(child<QLineEdit>("txtVerse"), "0");
            if (escape)
                QTest::keyClick(child<QLineEdit>("txtVerse"), Qt::Key_Escape);
            else
                QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
        });
        QCOMPARE(m_dialog->resultMarker(), QStringLiteral("Cancel"));
        QCOMPARE(m_dialog->verse(), QStringLiteral("0")); // a cancelled dialog changes nothing
    }

    void commentLayoutReturnsTheComment()
    {
        m_dialog->setDialogLayout(frmLookup::Layout::WithComment);
        m_dialog->setBook(2);
        // Index 25 is chapter 26, as the expected reference "Lv 26:1-3" shows.
        m_dialog->setChapter(25);
        m_dialog->setVerse("");
        m_dialog->setComment("old");
        runModal([this] {
            QVERIFY(child<QLineEdit>("txtCommSL")->isVisible());
            QCOMPARE(child<QLineEdit>("txtCommSL")->text(), QStringLiteral("old"));
            QTest::keyClicks(child<QLineEdit>("txtVerse"), "1-3");
            // Markup has to come back character for character, neither interpreted nor stripped.
            child<QLineEdit>("txtCommSL")->setText("<b>holy</b>");
            QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
        });
        QCOMPARE(m_dialog->resultMarker(), QStringLiteral("OK"));
        QCOMPARE(m_dialog->referenceText(), QStringLiteral("Lv 26:1-3"));
        QCOMPARE(m_dialog->comment(), QStringLiteral("<b>holy</b>"));
    }
};

QTEST_MAIN(TestFrmLookup)
#include "tst_frmlookup.moc"
