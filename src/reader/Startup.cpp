#include "reader/Startup.h"

#include "cli/Interruption.h"
#include "cli/LaunchClock.h"
#include "reader/FirstPassagePaint.h"
#include "reader/ProgramWindows.h"
#include "reader/SingleWindow.h"
#include "reader/TextsPrompt.h"
#include "search/IndexState.h"
#include "search/SearchFrame.h"
#include "settings/SettingsStore.h"
#include "store/DataDirectory.h"
#include "ui/DesignFont.h"
#include "ui/Dialogs.h"
#include "ui/ProgramIdentity.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTimer>

#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kIconAtTheLatestMs = 2000;

// Closes what is modal first: the reading window's exit must not run under an
// open dialog, whose caller still uses the books once it returns.
void closeWhenUnblocked(QWidget *window)
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        QTimer::singleShot(50, window, [window] { closeWhenUnblocked(window); });
        return;
    }
    window->close();
}

// Monotonic nanoseconds: the launcher's start when it started the window.
qint64 &processStart()
{
    static qint64 start = 0;
    return start;
}

void traceStartup()
{
    if (qEnvironmentVariable("QUILLMERE_TRACE_STARTUP") != QLatin1String("1"))
        return;
    const qint64 ms = (LaunchClock::nowNs() - processStart()) / 1000000;
    std::printf("quillmere: first passage shown after %lld ms\n", static_cast<long long>(ms));
    std::fflush(stdout);
}

// The views that show the passage: the two panes, or the verses side by side.
QList<QAbstractScrollArea *> passageViews(QWidget *window)
{
    QList<QAbstractScrollArea *> views;
    for (const QString &name :
        {QStringLiteral("txtLatin"), QStringLiteral("txtEnglish"), QStringLiteral("txtAligned")}) {
        if (auto *view = window->findChild<QAbstractScrollArea *>(name))
            views << view;
    }
    return views;
}

} // namespace

void markProcessStart()
{
    processStart() = LaunchClock::takeStart();
}

int runReadingWindow(const GlobalArguments &global, const QString &dataDir)
{
    ProgramIdentity::applyName();
    SingleWindow single(dataDir);
    switch (single.claim(global.openPassage)) {
    case SingleWindow::Claim::PassedOn:
        return kExitOk;
    case SingleWindow::Claim::Unanswered:
        QTextStream(stderr) << "quillmere: " << single.error() << ".\n";
        return kExitFailure;
    case SingleWindow::Claim::First:
    case SingleWindow::Claim::Unlocked:
        break;
    }
    QString error;
    VerseTexts texts = VerseTexts::AlreadyThere;
    if (!ensureVerseTexts(dataDir, global.textsDir, &error, &texts)) {
        // With no texts to be had, the reader may point at them now; a copy
        // that failed says why.
        if (texts == VerseTexts::CopyFailed) {
            Dialogs::message(nullptr, Dialogs::kTitle, error, Dialogs::Icon::Warning);
            return kExitFailure;
        }
        if (!offerVerseTexts(dataDir))
            return kExitFailure;
        texts = VerseTexts::CopiedNow;
    } else if (!error.isEmpty()) {
        // Some books could not be completed; the others are read all the same.
        Dialogs::message(nullptr, Dialogs::kTitle, error, Dialogs::Icon::Warning);
    }
    DesignFont::ensureTahoma();
    SettingsStore store;
    ProgramWindows windows(dataDir, store);
    // Once the passage is on screen: the trace, then the icon, whose
    // pictures are decoded when it is set and so would hold the first paint.
    bool iconSet = false;
    const auto setIcon = [&iconSet] {
        if (!iconSet)
            ProgramIdentity::applyIcon();
        iconSet = true;
    };
    FirstPassagePaint firstPaint(passageViews(&windows.main()), [setIcon] {
        traceStartup();
        setIcon();
    });
    // A logout or a kill ends the run as closing the window does, so the
    // history, the options and the last place are kept as well.
    Interruption interruption;
    QObject::connect(&interruption, &Interruption::interrupted, &windows.main(),
        [&windows] { closeWhenUnblocked(&windows.main()); });
    windows.load();
    if (!global.openPassage.isEmpty())
        windows.main().openRequested(global.openPassage);
    single.setReceiver([&windows](const QString &passage) { windows.main().openRequested(passage); });
    // Texts copied in just now have no indexes yet: they are built while the
    // reader reads, and the search waits for them.
    if ((texts == VerseTexts::CopiedNow || texts == VerseTexts::CompletedNow) && !indexesToBuild(dataDir).isEmpty())
        windows.main().searchFrame()->rebuildIndexes();
    firstPaint.startDone();
    // A window the system does not draw yet (on another workspace) gets its
    // icon all the same.
    QTimer::singleShot(kIconAtTheLatestMs, &windows.main(), setIcon);
    // Once the window is up, so that the start is not held by the box.
    QTimer::singleShot(0, &windows.main(), [&windows, dataDir] { reportBooksWithoutText(&windows.main(), dataDir); });
    const int code = QApplication::exec();
    return windows.main().lostChanges() && code == kExitOk ? kExitDataLost : code;
}
