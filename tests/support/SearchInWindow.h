#pragma once

#include "DialogRecorder.h"
#include "Fixture.h"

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
// found by name.
class SearchWindowChildren : public QObject
{
protected:
    DataDirFixture m_dir;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<frmMain> m_window;
    std::unique_ptr<DialogRecorder> m_dialogs;

    template<typename T> T *child(const char *name)
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }

    ReferenceList *results() { return child<ReferenceList>("lstResults"); }
    SearchFrame *frame() { return child<SearchFrame>("fraSearch"); }
};

// Searching in that window: running a search, following a result, the words
// found marked in a pane, the tool tip over the result list.
class SearchInWindow : public SearchWindowChildren
{
protected:
    void start(const QString &option = QString(), const QString &value = QString())
    {
        m_config = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<SettingsStore>(m_config->filePath(QStringLiteral("Quillmere.ini")));
        if (!option.isEmpty())
            m_store->setText(QStringLiteral("Options"), option, value);
        m_window = std::make_unique<frmMain>(m_dir.path(), *m_store);
        m_window->load();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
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
