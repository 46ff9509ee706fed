// The tool windows stay above the reading window on a real desktop, also
// after the reader maximizes or enlarges it.
#include "Desktop.h"
#include "ReadingWindowTest.h"
#include "reader/ProgramWindows.h"
#include "xref/FrmXRef.h"

#include <QProcess>
#include <QTest>

namespace {

// The desktop's windows from the bottom up, as the window manager stacks them.
QList<WId> stackingOrder()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished(5000))
        return {};
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x..., 0x..."
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> ids;
    const qsizetype hash = out.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return ids;
    for (const QString &id : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << id.trimmed().toULongLong(nullptr, 16);
    return ids;
}

// True when `upper` is stacked above `lower`.
bool above(const QWidget *upper, const QWidget *lower)
{
    const QList<WId> order = stackingOrder();
    const qsizetype u = order.indexOf(upper->winId());
    const qsizetype l = order.indexOf(lower->winId());
    return u >= 0 && l >= 0 && u > l;
}

} // namespace

class tst_ToolWindowStacking : public ReadingWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QUILLMERE_REQUIRE_DESKTOP();
        makeData();
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {10, 10});
    }

    void init() { makeSettings(); }
    void cleanup() { closeWindow(); }

    void toolWindowsStayAbove_data()
    {
        QTest::addColumn<bool>("maximize");
        QTest::newRow("maximized") << true;
        QTest::newRow("enlarged and clicked") << false;
    }

    void toolWindowsStayAbove()
    {
        QFETCH(bool, maximize);
        startProgram();
        frmMain &main = *m_window;
        QWidget &bookmarks = m_windows->bookmarks();
        QWidget &xref = *main.findChild<frmXRef *>(QStringLiteral("frmXRef"));
        QVERIFY(Desktop::settled(&main));
        QVERIFY(Desktop::settled(&bookmarks));
        QVERIFY(Desktop::settled(&xref));

        if (maximize) {
            main.showMaximized();
            QTRY_VERIFY(main.isMaximized());
        } else {
            main.resize(main.width() + 300, main.height() + 200);
            QTRY_VERIFY(main.width() > 700);
        }
        // The reader clicks into the reading window, which raises it.
        QVERIFY(Desktop::xdotool(Desktop::moveTo(main.mapToGlobal(QPoint(main.width() / 2, main.height() / 2)))
            << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.3")));
        QTRY_VERIFY(above(&bookmarks, &main));
        QTRY_VERIFY(above(&xref, &main));
        main.close();
    }
};

QTEST_MAIN(tst_ToolWindowStacking)
#include "tst_toolwindowstacking.moc"
