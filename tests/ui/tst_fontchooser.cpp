#include "ui/FontChooser.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTest>
#include <QTimer>

// The real font dialog behind the seam, answered through the modal widget.
class TestFontChooser : public QObject
{
    Q_OBJECT

private:
    // Runs the chooser and, once its dialog is modal, lets `answer` look at
    // it and leave it. The dialog is left in any case, so a failed check
    // cannot hang the run.
    std::optional<FontChooser::Font> chooseAnswering(
        const FontChooser::Font &preset, const std::function<void(QFontDialog *)> &answer)
    {
        bool answered = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
            if (dialog) {
                answer(dialog);
                answered = true;
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        const std::optional<FontChooser::Font> chosen
            = FontChooser::choose(nullptr, QStringLiteral("Change Font..."), preset);
        if (!answered)
            qWarning("the font dialog was not modal");
        return answered ? chosen : std::nullopt;
    }

    // Installed scalable families, so the test does not depend on one font.
    static QStringList scalableFamilies()
    {
        QStringList families;
        const QStringList all = QFontDatabase::families();
        for (const QString &family : all) {
            if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
                families << family;
        }
        return families;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (scalableFamilies().size() < 2)
            QSKIP("needs two scalable font families");
    }

    void dialogIsPresetAndOffersScalableFontsOnly()
    {
        const QString preset = scalableFamilies().first();
        QString family;
        double size = 0;
        bool scalableOnly = false;
        QString title;
        const std::optional<FontChooser::Font> chosen = chooseAnswering({preset, 12}, [&](QFontDialog *dialog) {
            title = dialog->windowTitle();
            scalableOnly = dialog->testOption(QFontDialog::ScalableFonts);
            family = dialog->currentFont().family();
            size = dialog->currentFont().pointSizeF();
            dialog->reject();
        });
        QVERIFY(!chosen);
        QCOMPARE(title, QStringLiteral("Change Font..."));
        QVERIFY(scalableOnly);
        QCOMPARE(family, preset);
        QCOMPARE(size, 12.0);
    }

    void acceptedFontComesBack()
    {
        const QStringList families = scalableFamilies();
        QFont wanted(families.last());
        wanted.setPointSize(14);
        const std::optional<FontChooser::Font> chosen
            = chooseAnswering({families.first(), 8}, [&](QFontDialog *dialog) {
                  dialog->setCurrentFont(wanted);
                  dialog->accept();
              });
        QVERIFY(chosen);
        QCOMPARE(chosen->family, families.last());
        QCOMPARE(chosen->pointSize, 14.0);
    }
};

QTEST_MAIN(TestFontChooser)
#include "tst_fontchooser.moc"
