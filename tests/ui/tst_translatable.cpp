#include "AllWindows.h"
#include "ui/HyperlinkLabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTranslator>

namespace {

const QString kOpen = QStringLiteral("\u27e6");
const QString kClose = QStringLiteral("\u27e7");

// Gives every text that goes through the translation machinery back between
// marks, so a caption without them was never offered to a translator.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }

    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return kOpen + QString::fromUtf8(sourceText) + kClose;
    }
};

} // namespace

// Every caption, tool tip and accessible name of every window is offered
// for translation: with a translator that marks what it translates, no
// unmarked word is left.
class TestTranslatable : public QObject
{
    Q_OBJECT

    struct Text
    {
        QString where;
        QString text;
    };

    static QString nameOf(const QObject *object)
    {
        return QStringLiteral("%1 (%2)").arg(object->objectName(), QLatin1String(object->metaObject()->className()));
    }

    static void add(QList<Text> &texts, const QObject *object, const QString &what, const QString &text)
    {
        if (text.isEmpty())
            return;
        // A plain text made safe for a tool tip is wrapped in markup of its own.
        const QString shown = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
        texts.append({nameOf(object) + QLatin1Char(' ') + what, shown});
    }

    static void addAction(QList<Text> &texts, const QAction *action)
    {
        if (action->isSeparator())
            return;
        add(texts, action, QStringLiteral("text"), action->text());
        // Unless set, the tool tip is the text again.
        add(texts, action, QStringLiteral("tool tip"), action->toolTip());
        add(texts, action, QStringLiteral("status tip"), action->statusTip());
    }

    // The texts of a window that the program wrote (what the reader typed or
    // what the verse files hold is not among them).
    static QList<Text> textsOf(QWidget *window)
    {
        QList<Text> texts;
        add(texts, window, QStringLiteral("caption"), window->windowTitle());
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *widget : widgets) {
            // A dialog it owns is walked on its own; its popup menus are its.
            if (widget->window() != window && !qobject_cast<QMenu *>(widget->window()))
                continue;
            // A link's caption and tool tip are the place it opens.
            const bool link = qobject_cast<HyperlinkLabel *>(widget);
            // The chapter's title is the Latin text's own heading.
            const bool title = widget->objectName() == QLatin1String("lblTitle");
            if (!link)
                add(texts, widget, QStringLiteral("tool tip"), widget->toolTip());
            add(texts, widget, QStringLiteral("accessible name"), widget->accessibleName());
            add(texts, widget, QStringLiteral("accessible description"), widget->accessibleDescription());
            add(texts, widget, QStringLiteral("what's this"), widget->whatsThis());
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                add(texts, widget, QStringLiteral("caption"), button->text());
            if (auto *label = qobject_cast<QLabel *>(widget); label && !link && !title)
                add(texts, widget, QStringLiteral("caption"), label->text());
            if (auto *box = qobject_cast<QGroupBox *>(widget))
                add(texts, widget, QStringLiteral("caption"), box->title());
            if (auto *edit = qobject_cast<QLineEdit *>(widget))
                add(texts, widget, QStringLiteral("placeholder"), edit->placeholderText());
            if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
                for (int i = 0; i < tabs->count(); ++i)
                    add(texts, widget, QStringLiteral("tab %1").arg(i), tabs->tabText(i));
            }
            if (auto *menu = qobject_cast<QMenu *>(widget))
                add(texts, widget, QStringLiteral("title"), menu->title());
            if (auto *header = qobject_cast<QHeaderView *>(widget); header && !header->isHidden() && header->model()) {
                for (int i = 0; i < header->count(); ++i)
                    add(texts, widget, QStringLiteral("heading %1").arg(i),
                        header->model()->headerData(i, header->orientation()).toString());
            }
            const QList<QAction *> actions = widget->actions();
            for (const QAction *action : actions)
                addAction(texts, action);
        }
        return texts;
    }

    // What is left of a text once the marked parts are taken out, innermost
    // first (a translated key name inside a translated tool tip): no letters.
    static bool fullyMarked(const QString &text)
    {
        static const QRegularExpression innermost(
            kOpen + QStringLiteral("[^") + kOpen + kClose + QStringLiteral("]*") + kClose);
        QString rest = text;
        for (qsizetype before = -1; before != rest.size();) {
            before = rest.size();
            rest.remove(innermost);
        }
        return !rest.contains(QRegularExpression(QStringLiteral("\\p{L}")));
    }

private Q_SLOTS:
    void everyTextIsOffered_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &name : AllWindows::names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyTextIsOffered()
    {
        QFETCH(QString, window);
        MarkingTranslator translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const auto removed = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        AllWindows all;
        QWidget *w = all.window(window);
        QVERIFY(w);
        const QList<Text> texts = textsOf(w);
        QVERIFY(texts.size() > 2);
        QStringList unmarked;
        for (const Text &t : texts) {
            if (!fullyMarked(t.text))
                unmarked << t.where + QStringLiteral(": ") + t.text;
        }
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QStringLiteral("\n"))));
    }

    // The check itself: an untranslated caption is found, a translated one is not.
    void checkSeesUntranslatedTexts()
    {
        QCOMPARE(fullyMarked(kOpen + QStringLiteral("Next (") + kOpen + QStringLiteral("Alt") + kClose
                     + QStringLiteral("+Right)") + kClose),
            true);
        QCOMPARE(fullyMarked(kOpen + QStringLiteral("Next") + kClose + QStringLiteral(" (Alt+Right)")), false);
        QCOMPARE(fullyMarked(kOpen + QStringLiteral("Search (%1)").arg(12) + kClose), true);
        QCOMPARE(fullyMarked(kOpen + QStringLiteral("Search error") + kClose + QStringLiteral("\r\n12")), true);
        QCOMPARE(fullyMarked(QStringLiteral("Search")), false);
        QCOMPARE(
            fullyMarked(kOpen + QStringLiteral("There was a problem.") + kClose + QStringLiteral(" Not found")), false);
    }
};

QTEST_MAIN(TestTranslatable)
#include "tst_translatable.moc"
