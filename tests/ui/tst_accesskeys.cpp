// No two controls or menus of a window answer the same Alt+letter: the
// second would only ever be focused, never pressed.
#include "AllWindows.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace {

// The letter after a single "&", lower case; none for "&&" or no "&".
QChar accessKey(const QString &caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

struct Keyed
{
    QString what;
    const QWidget *widget; // where it lives in the window
};

// Two controls on different pages of one tab or stacked widget are never
// shown together, so they may share a letter.
bool shownTogether(const QWidget *a, const QWidget *b)
{
    for (const QWidget *w = a; w; w = w->parentWidget()) {
        const auto *stack = qobject_cast<const QStackedWidget *>(w->parentWidget());
        if (!stack)
            continue;
        for (const QWidget *v = b; v; v = v->parentWidget()) {
            if (v->parentWidget() == stack)
                return v == w;
        }
    }
    return true;
}

QList<std::pair<QChar, Keyed>> accessKeys(QWidget *window)
{
    QList<std::pair<QChar, Keyed>> keys;
    const auto add = [&keys](const QString &caption, const QString &what, const QWidget *widget) {
        if (const QChar key = accessKey(caption); !key.isNull())
            keys.append({key, {what + QStringLiteral(" \"") + caption + QLatin1Char('"'), widget}});
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window)
            continue;
        if (const auto *button = qobject_cast<QAbstractButton *>(w))
            add(button->text(), button->objectName(), button);
        else if (const auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            add(label->text(), label->objectName(), label);
        else if (const auto *group = qobject_cast<QGroupBox *>(w))
            add(group->title(), group->objectName(), group);
        else if (const auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i), tabs->objectName(), tabs);
        } else if (const auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (const QAction *menu : bar->actions())
                add(menu->text(), menu->objectName(), bar);
        }
    }
    return keys;
}

} // namespace

class TestAccessKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noWindowSharesAKey_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &name : AllWindows::names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void noWindowSharesAKey()
    {
        QFETCH(QString, window);
        AllWindows windows;
        QWidget *w = windows.window(window);
        QVERIFY(w);
        const QList<std::pair<QChar, Keyed>> keys = accessKeys(w);
        QStringList clashes;
        for (int i = 0; i < keys.size(); ++i) {
            for (int j = i + 1; j < keys.size(); ++j) {
                if (keys[i].first == keys[j].first && shownTogether(keys[i].second.widget, keys[j].second.widget))
                    clashes << keys[i].second.what + QStringLiteral(" and ") + keys[j].second.what;
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
    }

    // The reading window's Alt+F is the File menu's; Forward answers its own.
    void forwardHasItsOwnKey()
    {
        AllWindows windows;
        const auto *forward
            = windows.window(QStringLiteral("frmMain"))->findChild<QAbstractButton *>(QStringLiteral("cmdForward"));
        QVERIFY(forward);
        QCOMPARE(accessKey(forward->text()), QLatin1Char('w'));
    }
};

QTEST_MAIN(TestAccessKeys)
#include "tst_accesskeys.moc"
