/*
 * Checks ReferenceListModel without any view: entries go in through setEntries and come back as
 * rows, display texts, tool tips and the plain text of a drag. Each test builds its own model, so
 * none depends on another. Signal spies and a recording tool tip callback show when the model
 * announces a change and when it asks for a verse.
 */
#include "lists/ReferenceListModel.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The entries behind a reference list: their rows, tool tips and what a drag
// of one carries.
class TestReferenceListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsOfHits_data()
    {
        QTest::addColumn<QStringList>("hits");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList {"Gn 1:1"};
        QTest::newRow("the engine's order") << QStringList {"Ps 2:1", "Gn 1:1", "Ps 1:10", "Ps 1:2"};
        QTest::newRow("a text twice") << QStringList {"Gn 1:1", "Jo 3:16", "Gn 1:1"};
    }

    void rowsOfHits()
    {
        QFETCH(QStringList, hits);
        ReferenceListModel model;
        model.setEntries(hits);
        QCOMPARE(model.rowCount(), hits.size());
        // An entry has no rows beneath it. In the row without hits, index(0, 0) is invalid and
        // stands for the whole list, which is empty, so 0 is right there too.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.entries(), hits);
        for (int row = 0; row < hits.size(); ++row) {
            QCOMPARE(model.index(row, 0).data().toString(), hits.at(row));
            QCOMPARE(model.entry(row), hits.at(row));
            // A text listed twice gives its first row: Gn 1:1 stands at 0 and 2, and rowOf gives 0
            // for both.
            QCOMPARE(model.rowOf(hits.at(row)), hits.indexOf(hits.at(row)));
            const Qt::ItemFlags flags = model.flags(model.index(row, 0));
            QVERIFY(flags.testFlag(Qt::ItemIsSelectable));
            QVERIFY(flags.testFlag(Qt::ItemIsEnabled));
            QVERIFY(!flags.testFlag(Qt::ItemIsEditable));
        }
        // One past the end: no data, an empty text and, for a text not listed, -1.
        QVERIFY(!model.index(int(hits.size()), 0).data().isValid());
        QCOMPARE(model.entry(int(hits.size())), QString());
        QCOMPARE(model.rowOf(QStringLiteral("Ex 3:14")), -1);
    }

    void toolTipsAreAskedForWhenWanted_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("tip");
        QTest::newRow("a verse") << "Gn 1:1"
                                 << "In principio creavit Deus caelum et terram.";
        QTest::newRow("markup-looking text as it is") << "Jo 3:16"
                                                      << "<b>Sic</b> enim & cetera";
        QTest::newRow("none: the list's own") << "Xy 1:1"
                                              << "";
    }

    void toolTipsAreAskedForWhenWanted()
    {
        QFETCH(QString, entry);
        QFETCH(QString, tip);
        // Stands in for the verse lookup. value() gives an empty text for Xy 1:1, which is the
        // case without a tip.
        const QHash<QString, QString> verses {
            {"Gn 1:1", "In principio creavit Deus caelum et terram."}, {"Jo 3:16", "<b>Sic</b> enim & cetera"}};
        ReferenceListModel model;
        QStringList asked;
        model.setEntryToolTip([&](const QString &e) {
            asked << e;
            return verses.value(e);
        });
        // The neighbours are there to catch a model that asks for more than the one row wanted:
        // they would turn up in `asked`.
        model.setEntries({"Ps 1:1", entry, "Ps 1:3"});
        // Listing and showing the rows read no verse.
        QCOMPARE(model.index(1, 0).data().toString(), entry);
        QVERIFY(asked.isEmpty());
        const QVariant shown = model.index(1, 0).data(Qt::ToolTipRole);
        QCOMPARE(asked, QStringList {entry});
        // An empty tip must come back as an invalid value and not as an empty text, so that a view
        // can tell there is none for this row.
        QCOMPARE(shown.isValid(), !tip.isEmpty());
        QCOMPARE(shown.toString(), tip);
    }

    void dragCarriesTheEntry_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 0 << "Gn 3:15";
        QTest::newRow("middle") << 1 << "1Rg 17:49";
        QTest::newRow("last") << 2 << "Apc 22:21";
        QTest::newRow("no row") << -1 << "";
    }

    void dragCarriesTheEntry()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        ReferenceListModel model;
        model.setEntries({"Gn 3:15", "1Rg 17:49", "Apc 22:21"});
        QCOMPARE(model.mimeTypes(), QStringList {"text/plain"});
        // Row -1 stands for a drag of nothing, passed as an empty list of indexes. Data must still
        // come back, with the text format present and the text empty.
        const QModelIndexList indexes = row >= 0 ? QModelIndexList {model.index(row, 0)} : QModelIndexList {};
        // mimeData hands its object over to the caller, so it is held here to be deleted.
        const std::unique_ptr<QMimeData> data(model.mimeData(indexes));
        QCOMPARE(data->text(), text);
        QCOMPARE(data->formats(), QStringList {"text/plain"});
    }

    // A view follows a new list from the reset alone.
    void refillingResetsTheRows()
    {
        ReferenceListModel model;
        model.setEntries({"Gn 1:1", "Gn 1:2"});
        // The spies are set after the first filling, so that reset is not counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Chapters of 176 verses, starting at Ps 1:2: v = 175 gives Ps 1:176, v = 176 gives Ps
        // 2:1, and the last, v = 26572, gives Ps 151:173.
        QStringList many;
        for (int v = 1; v <= 26572; ++v)
            many << QStringLiteral("Ps %1:%2").arg(v / 176 + 1).arg(v % 176 + 1);
        model.setEntries(many);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(model.rowCount(), 26572);
        QCOMPARE(model.index(26571, 0).data().toString(), many.last());
        model.setEntries({});
        // Emptying the list is announced by a reset as well, the second one counted.
        QCOMPARE(reset.count(), 2);
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReferenceListModel)
#include "tst_referencelistmodel.moc"
