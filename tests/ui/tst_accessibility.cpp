#include "AllWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

// What a screen reader and a tool tip say about every control of every
// window.
class TestAccessibility : public QObject
{
    Q_OBJECT

    // Controls the reader reaches with the keyboard. The parts of one
    // control are that control: a view's editors and scroll bars, a
    // combo box's or spin box's own box, the tab bar a tab widget passes
    // its focus to. A tab widget's pages hold controls of their own.
    static QList<QWidget *> controlsOf(QWidget *window)
    {
        QList<QWidget *> controls;
        const QList<QWidget *> widgets = window->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            if (!(widget->focusPolicy() & Qt::TabFocus) || widget->window() != window) // dialogs owned by it too
                continue;
            if (widget->parentWidget() && widget->parentWidget()->focusProxy() == widget)
                continue;
            bool part = false;
            for (QWidget *up = widget->parentWidget(); up && up != window && !part; up = up->parentWidget()) {
                part = qobject_cast<QAbstractItemView *>(up) || qobject_cast<QComboBox *>(up)
                    || qobject_cast<QAbstractSpinBox *>(up);
            }
            if (!part)
                controls << widget;
        }
        return controls;
    }

    // The name a screen reader announces: set for the control, or a
    // button's or label's own caption.
    static QString nameOf(const QWidget *control)
    {
        if (!control->accessibleName().isEmpty())
            return control->accessibleName();
        if (const auto *button = qobject_cast<const QAbstractButton *>(control))
            return QString(button->text()).remove(QLatin1Char('&'));
        if (const auto *label = qobject_cast<const QLabel *>(control))
            return label->text();
        return {};
    }

    // Selectors, lists, panes and text boxes say what they are for in a tool tip.
    static bool wantsToolTip(const QWidget *control)
    {
        return qobject_cast<const QComboBox *>(control) || qobject_cast<const QAbstractItemView *>(control)
            || qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QTextEdit *>(control)
            || qobject_cast<const QLineEdit *>(control) || qobject_cast<const QAbstractSpinBox *>(control);
    }

    // The cross-reference list's tool tip is the comment of the row under the
    // pointer, and nothing elsewhere: it says what it is for in its
    // accessible description.
    static bool toolTipIsItsData(const QString &window, const QWidget *control)
    {
        return window == QLatin1String("frmXRef") && control->objectName() == QLatin1String("lstRef");
    }

    static QString describe(const QWidget *control)
    {
        return QStringLiteral("%1 (%2)").arg(control->objectName(), QLatin1String(control->metaObject()->className()));
    }

private Q_SLOTS:
    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &name : AllWindows::names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyControlIsNamed()
    {
        QFETCH(QString, window);
        AllWindows all;
        QWidget *w = all.window(window);
        QVERIFY(w);
        const QList<QWidget *> controls = controlsOf(w);
        QVERIFY(!controls.isEmpty());
        QStringList unnamed;
        QStringList withoutToolTip;
        QMap<QString, QString> byName;
        QStringList sameName;
        for (const QWidget *control : controls) {
            const QString name = nameOf(control);
            if (name.trimmed().isEmpty()) {
                unnamed << describe(control);
                continue;
            }
            if (toolTipIsItsData(window, control)) {
                if (control->accessibleDescription().trimmed().isEmpty())
                    withoutToolTip << describe(control) + QStringLiteral(" (nor a description)");
            } else if (wantsToolTip(control) && control->toolTip().trimmed().isEmpty()) {
                withoutToolTip << describe(control);
            }
            // Two controls of one window announced alike cannot be told apart.
            if (byName.contains(name))
                sameName << QStringLiteral("%1 and %2: %3").arg(byName.value(name), describe(control), name);
            byName.insert(name, describe(control));
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("no name: ") + unnamed.join(QStringLiteral(", "))));
        QVERIFY2(withoutToolTip.isEmpty(),
            qPrintable(QStringLiteral("no tool tip: ") + withoutToolTip.join(QStringLiteral(", "))));
        QVERIFY2(sameName.isEmpty(), qPrintable(QStringLiteral("same name: ") + sameName.join(QStringLiteral("; "))));
    }

    // The sweep above must see the controls the reader uses most.
    void sweepFindsTheMainControls_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::newRow("book") << "frmMain"
                              << "cmbBook";
        QTest::newRow("chapter") << "frmMain"
                                 << "cmbChapter";
        QTest::newRow("verse") << "frmMain"
                               << "cmbVerse";
        QTest::newRow("Latin pane") << "frmMain"
                                    << "txtLatin";
        QTest::newRow("English pane") << "frmMain"
                                      << "txtEnglish";
        QTest::newRow("history") << "frmMain"
                                 << "lstHistory";
        QTest::newRow("results") << "frmMain"
                                 << "lstResults";
        QTest::newRow("search box") << "frmMain"
                                    << "txtSearch";
        QTest::newRow("bookmark tree") << "frmBookmarks"
                                       << "tvBM";
        QTest::newRow("passage box") << "frmBookmarks"
                                     << "txtRef";
        QTest::newRow("comment box") << "frmBookmarks"
                                     << "txtComment";
        QTest::newRow("dialog's verse") << "frmLookup"
                                        << "txtVerse";
        QTest::newRow("typed passage") << "frmGoTo"
                                       << "txtPassage";
        QTest::newRow("help tabs") << "frmHelp1"
                                   << "tabTabs";
        QTest::newRow("cross references") << "frmXRef"
                                          << "lstRef";
        QTest::newRow("note") << "frmNote"
                              << "txtNote";
        QTest::newRow("note icon") << "frmMain"
                                   << "smtNotes";
        QTest::newRow("option pages") << "frmOptions"
                                      << "tabOpts";
        QTest::newRow("option box") << "frmOptions"
                                    << "chkIJ";
    }

    void sweepFindsTheMainControls()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        AllWindows all;
        QWidget *w = all.window(window);
        QVERIFY(w);
        QWidget *wanted = w->findChild<QWidget *>(control);
        QVERIFY(wanted);
        QVERIFY(controlsOf(w).contains(wanted));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
