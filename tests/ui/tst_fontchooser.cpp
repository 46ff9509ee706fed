/*
 * Opens the font dialog through FontChooser::choose and plays the reader's part in it. choose()
 * blocks while its dialog is open, so chooseAnswering() queues a callback first, which then runs
 * inside the dialog's event loop. The callbacks copy what they see into locals of the test, and
 * the comparisons follow after the dialog has gone. The fonts come from those installed, so the
 * tests name no family themselves.
 */
#include "ui/FontChooser.h"
#include "ui/FontChooserDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The real font dialog behind the seam, answered through the modal widget.
class TestFontChooser : public QObject
{
    Q_OBJECT

    static constexpr FontChooser::SizeRange kSizes {6, 24};

    // Runs the chooser and, once its dialog is modal, lets `answer` look at
    // it and leave it. The dialog is left in any case, so a failed check
    // cannot hang the run.
    std::optional<FontChooser::Font> chooseAnswering(
        const FontChooser::Font &preset, const std::function<void(FontChooserDialog *)> &answer)
    {
        // Tells a dialog the reader cancelled from one that was never reached, since both would
        // otherwise end without a font.
        bool answered = false;
        // Has to be queued before choose() is called, because nothing after that call runs until
        // the dialog is closed.
        QTimer::singleShot(0, this, [&] {
            // The cast gives null when there is no modal widget or it is of another class;
            // `answered` then stays false.
            auto *dialog = qobject_cast<FontChooserDialog *>(QApplication::activeModalWidget());
            if (dialog) {
                answer(dialog);
                answered = true;
                // The answer may already have accepted or rejected the dialog, and that result
                // must not be overwritten.
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        const std::optional<FontChooser::Font> chosen
            = FontChooser::choose(nullptr, QStringLiteral("Change Font..."), preset, kSizes);
        if (!answered)
            qWarning("the font dialog was not modal");
        // Without an answer the result is dropped, so a test that expects a font fails rather than
        // passing on a preset.
        return answered ? chosen : std::nullopt;
    }

    // Installed scalable families with Latin letters, so the test does not
    // depend on one font.
    static QStringList scalableFamilies()
    {
        QStringList families;
        const QStringList all = QFontDatabase::families(QFontDatabase::Latin);
        for (const QString &family : all) {
            // Private families are those the system keeps for its own interface, and they are not
            // meant to be offered for choice.
            if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
                families << family;
        }
        return families;
    }

    static QComboBox *sizeBox(FontChooserDialog *dialog)
    {
        return dialog->findChild<QComboBox *>(QStringLiteral("cmbSize"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // acceptedFontComesBack() changes from the first family to the last, which proves
        // something only if they differ. A skip here skips the whole class.
        if (scalableFamilies().size() < 2)
            QSKIP("needs two scalable font families");
    }

    void dialogIsPresetAndOffersScalableFontsOnly()
    {
        const QString preset = scalableFamilies().first();
        QString family;
        QString size;
        QFontComboBox::FontFilters filters;
        QString title;
        QStringList offered;
        // The callback only collects. A failed QCOMPARE returns from the function it stands in, so
        // inside the lambda it would not end the test.
        const std::optional<FontChooser::Font> chosen = chooseAnswering({preset, 12}, [&](FontChooserDialog *dialog) {
            title = dialog->windowTitle();
            auto *fonts = dialog->findChild<QFontComboBox *>(QStringLiteral("cmbFont"));
            filters = fonts->fontFilters();
            family = fonts->currentFont().family();
            size = sizeBox(dialog)->currentText();
            for (int i = 0; i < sizeBox(dialog)->count(); ++i)
                offered << sizeBox(dialog)->itemText(i);
            dialog->reject();
        });
        QVERIFY(!chosen);
        QCOMPARE(title, QStringLiteral("Change Font..."));
        QCOMPARE(filters, QFontComboBox::ScalableFonts);
        QCOMPARE(family, preset);
        QCOMPARE(size, QStringLiteral("12"));
        // The list runs in ones up to 12 and in twos from there, and it starts and ends at the
        // limits in kSizes, 6 and 24.
        QCOMPARE(offered, (QStringList {"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24"}));
    }

    void acceptedFontComesBack()
    {
        const QStringList families = scalableFamilies();
        // Family and size both start at values other than those picked below, so a chooser that
        // handed back its preset would fail.
        const std::optional<FontChooser::Font> chosen
            = chooseAnswering({families.first(), 8}, [&](FontChooserDialog *dialog) {
                  dialog->findChild<QFontComboBox *>(QStringLiteral("cmbFont"))->setCurrentFont(QFont(families.last()));
                  sizeBox(dialog)->setCurrentIndex(sizeBox(dialog)->findText(QStringLiteral("14")));
                  QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
              });
        QVERIFY(chosen);
        QCOMPARE(chosen->family, families.last());
        QCOMPARE(chosen->pointSize, 14.0);
    }

    // A typed size is taken only within the limits, so what the reader
    // confirms is what is kept.
    void typedSizes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("taken"); // 0: cannot be confirmed
        // 10.5 is not in the list, so a typed size need not be one of the offered ones. 6 and 24
        // show that the limits themselves count as inside, and 24.5 that the upper one is not
        // rounded to.
        QTest::newRow("10.5") << "10.5" << 10.5;
        QTest::newRow("the smallest") << "6" << 6.0;
        QTest::newRow("the largest") << "24" << 24.0;
        QTest::newRow("36") << "36" << 0.0;
        QTest::newRow("72") << "72" << 0.0;
        QTest::newRow("24.5") << "24.5" << 0.0;
        QTest::newRow("5") << "5" << 0.0;
        QTest::newRow("not a number") << "big" << 0.0;
    }

    void typedSizes()
    {
        QFETCH(QString, typed);
        QFETCH(double, taken);
        // Starts as true so that a row with 0 fails if the callback never runs.
        bool okEnabled = true;
        const std::optional<FontChooser::Font> chosen
            = chooseAnswering({scalableFamilies().first(), 12}, [&](FontChooserDialog *dialog) {
                  QLineEdit *edit = sizeBox(dialog)->lineEdit();
                  // The box holds the preset 12. Selecting it first makes the typed text replace
                  // it instead of joining it.
                  edit->selectAll();
                  QTest::keyClicks(edit, typed);
                  // Read before Return is pressed, while the dialog is still open.
                  okEnabled = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled();
                  // For a size that cannot be taken, Return must not accept the dialog. It then
                  // stays open until chooseAnswering() rejects it, which gives no font.
                  QTest::keyClick(edit, Qt::Key_Return);
              });
        QCOMPARE(okEnabled, taken > 0);
        if (taken > 0) {
            QVERIFY(chosen);
            QCOMPARE(chosen->pointSize, taken);
        } else {
            QVERIFY(!chosen);
        }
    }
};

QTEST_MAIN(TestFontChooser)
#include "tst_fontchooser.moc"
