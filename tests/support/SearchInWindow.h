#pragma once

#include "ReadingWindowTest.h"

#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "reader/PaneMarks.h"
#include "search/SearchFrame.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

// A reading window over a data folder, and its search frame and result list
// found by name. The data is made once for the test case (makeData() in
// initTestCase()), the settings for each test (makeSettings() in init()).
class SearchWindowChildren : public ReadingWindowTest
{
protected:
    ReferenceList *results() { return child<ReferenceList>("lstResults"); }
    SearchFrame *frame() { return child<SearchFrame>("fraSearch"); }
};

// Searching in that window: running a search, following a result, the words
// found marked in a pane, the tool tip over the result list.
class SearchInWindow : public SearchWindowChildren
{
protected:
    // The window shown, with an Options key stored first when one is given.
    void start(const QString &option = QString(), const QString &value = QString())
    {
        if (!option.isEmpty())
            setOption(option, value);
        startShown();
    }

    void search(const QString &query, bool english = false)
    {
        (english ? frame()->optEnglish() : frame()->optLatin())->setChecked(true);
        frame()->txtSearch()->setText(query);
        QSignalSpy finished(frame(), &SearchFrame::searchFinished);
        QVERIFY(frame()->cmdSearch()->isEnabled());
        QTest::mouseClick(frame()->cmdSearch(), Qt::LeftButton);
        QTRY_COMPARE(finished.count(), 1);
    }

    QRect entryRect(const QString &entry)
    {
        const int row = results()->rowOf(entry);
        return row < 0 ? QRect() : results()->entryRect(row);
    }

    void follow(const QString &entry)
    {
        const QRect rect = entryRect(entry);
        QVERIFY2(rect.isValid(), qPrintable(entry));
        results()->scrollTo(results()->entriesModel()->index(results()->rowOf(entry)));
        QTest::mouseDClick(results()->viewport(), Qt::LeftButton, {}, entryRect(entry).center());
    }

    static QStringList found(QPlainTextEdit *pane)
    {
        QStringList words;
        for (const QTextEdit::ExtraSelection &s : pane->extraSelections()) {
            if (s.format.property(PaneMarks::kKindProperty).toInt() == PaneMarks::FoundWord)
                words << s.cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        }
        return words;
    }

    QString toolTipAt(const QPoint &at)
    {
        // A tool tip fades out after a while; none may be left from before.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("the last tool tip stayed");
        QHelpEvent help(QEvent::ToolTip, at, results()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(results()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    QString toolTipOf(const QString &entry) { return toolTipAt(entryRect(entry).center()); }
};
