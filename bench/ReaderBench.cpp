// The reading window: one display of the largest chapter against setting the
// same two texts alone, one scroll step with the other pane following against
// a bare scroll, and the start-up against a bare two-pane window.
#include "BenchSupport.h"
#include "reader/FrmMain.h"
#include "reader/XRefMarksLayer.h"
#include "settings/SettingsStore.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/LatinFormatter.h"
#include "xref/XRefValue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPsalms = 21;
constexpr int kLongestPsalm = 118;

// The shipped texts and an empty settings store, shared by the runs.
struct ShippedData
{
    bench::ShippedDataDir data;
    QTemporaryDir config;

    static ShippedData &instance()
    {
        static ShippedData shipped;
        return shipped;
    }
};

// Ps 118 as a reader who works on it has it: 50 cross references (every
// tenth a reciprocal entry) and a note of a few lines; with `fromVerses`,
// each ordinary entry made from a verse (every third), so 45 verses show
// their marks.
void annotateLongestPsalm(const bench::ShippedDataDir &data, bool fromVerses = false)
{
    QString refs;
    QString verses;
    for (int i = 1; i <= 50; ++i) {
        const QString reference
            = i % 10 == 0 ? QStringLiteral("Ps %1:1*").arg(i) : QStringLiteral("Is %1:%2").arg(i).arg(i + 3);
        const QString comment = QStringLiteral("comment %1 on the law").arg(i);
        refs += reference + kSeparator + comment + kSeparator;
        if (i % 10 != 0) {
            verses += QStringLiteral("Ps") + kSeparator + QString::number(kLongestPsalm) + kSeparator
                + QString::number(i * 3) + kSeparator + reference + kSeparator + comment + QStringLiteral("\r\n");
        }
    }
    const QString versesFile = data.filePath(QStringLiteral("xrefverses"));
    if (fromVerses)
        writeFileAtomically(versesFile, encodeWindows1252(verses));
    else
        QFile::remove(versesFile);
    const QString note = QStringLiteral("Beati immaculati in via.") + kSeparator + QStringLiteral("The acrostic psalm.")
        + kSeparator + QStringLiteral("<b>22 stanzas</b> of eight verses.");
    const QByteArray chapter = " " + QByteArray::number(kLongestPsalm) + " \r\n";
    writeFileAtomically(data.filePath(QStringLiteral("Ps.ref")), chapter + encodeWindows1252(refs) + "\r\n");
    writeFileAtomically(data.filePath(QStringLiteral("Ps.not")), chapter + encodeWindows1252(note) + "\r\n");
}

void BM_DisplayLongestPsalm(benchmark::State &state)
{
    ShippedData &shipped = ShippedData::instance();
    if (!shipped.data.ok()) {
        state.SkipWithError(qPrintable(shipped.data.error()));
        return;
    }
    annotateLongestPsalm(shipped.data, state.range(0) != 0);
    SettingsStore store(shipped.config.filePath(QStringLiteral("display.ini")));
    frmMain window(shipped.data.path(), store);
    window.load();
    window.ShowVerse(kPsalms, kLongestPsalm, 1);
    if (XRefModel::ShowRefs(window.catalogue().book(kPsalms).chapters().Item(kLongestPsalm).XRef()).size() != 50) {
        state.SkipWithError("Ps 118 does not hold its 50 cross references");
        return;
    }
    const auto *marks = window.findChild<QPlainTextEdit *>(QStringLiteral("txtLatin"))->findChild<XRefMarksLayer *>();
    if (state.range(0) != 0 && (!marks || marks->marks().size() != 45)) {
        state.SkipWithError("Ps 118 does not show its 45 cross-reference marks");
        return;
    }

    // The floor: two panes like the window's, given the same texts.
    const clsChapter &chapter = window.catalogue().book(kPsalms).chapters().Item(kLongestPsalm);
    const QPlainTextEdit *shownLatin = window.findChild<QPlainTextEdit *>(QStringLiteral("txtLatin"));
    QWidget bare;
    QPlainTextEdit latin(&bare);
    QPlainTextEdit english(&bare);
    latin.setGeometry(0, 0, shownLatin->width(), shownLatin->height());
    english.setGeometry(shownLatin->width(), 0, shownLatin->width(), shownLatin->height());
    latin.setFont(shownLatin->font());
    english.setFont(shownLatin->font());
    bare.show();
    QApplication::processEvents();

    bench::Pairs pairs;
    for (auto _ : state) {
        double display = 0;
        double floor = 0;
        bench::Pairs::inTurn(
            state, [&] { display = bench::msOf([&] { window.ShowVerse(kPsalms, kLongestPsalm, 1); }); },
            [&] {
                floor = bench::msOf([&] {
                    latin.setPlainText(FormatLatin(chapter.Latin(), window.options().latinStyle()));
                    english.setPlainText(chapter.English());
                });
            });
        QApplication::processEvents();
        pairs.add(display, floor);
    }
    pairs.report(state, "display", "setPlainText");
    window.close();
}
BENCHMARK(BM_DisplayLongestPsalm)->ArgName("marks")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One scroll step of three lines (a wheel notch) in Ps 118, the Latin and the
// English pane leading in turn, the other brought to the same verse; against
// setting the scroll bar of a lone pane with the same text, size and font.
// step_ms and bare_setValue_ms leave the drawing out; the *_drawn_ms figures
// include it (two panes against one). Argument: 1 for the paragraph layout.
// The target is step_ms at most 2.
void BM_ScrollStepLongestPsalm(benchmark::State &state)
{
    ShippedData &shipped = ShippedData::instance();
    if (!shipped.data.ok()) {
        state.SkipWithError(qPrintable(shipped.data.error()));
        return;
    }
    SettingsStore store(shipped.config.filePath(QStringLiteral("scroll.ini")));
    frmMain window(shipped.data.path(), store);
    window.load();
    window.options().Paragraphs = state.range(0) != 0;
    window.UpdateOpts();
    window.ShowVerse(kPsalms, kLongestPsalm, 1);
    QPlainTextEdit *panes[] = {window.findChild<QPlainTextEdit *>(QStringLiteral("txtLatin")),
        window.findChild<QPlainTextEdit *>(QStringLiteral("txtEnglish"))};

    QPlainTextEdit bare;
    bare.resize(panes[0]->size());
    bare.setFont(panes[0]->font());
    bare.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bare.setPlainText(panes[0]->toPlainText());
    bare.show();
    QApplication::processEvents();

    // The first step after a display also reads the verses of both panes.
    QElapsedTimer first;
    first.start();
    panes[0]->verticalScrollBar()->setValue(3);
    const double firstStepMs = bench::msSince(first);
    QApplication::processEvents();

    double stepMs = 0;
    double bareMs = 0;
    double paintedMs = 0; // the same, drawn
    double barePaintedMs = 0;
    qint64 followed = 0;
    qint64 step = 0;
    for (auto _ : state) {
        QScrollBar *leader = panes[step % 2]->verticalScrollBar();
        QScrollBar *follower = panes[1 - step % 2]->verticalScrollBar();
        const int to = (leader->value() + 3) % (leader->maximum() + 1);
        const int followerWas = follower->value();
        QElapsedTimer timer;
        timer.start();
        leader->setValue(to);
        stepMs += bench::msSince(timer);
        followed += follower->value() != followerWas;
        QApplication::processEvents();
        paintedMs += bench::msSince(timer);

        QScrollBar *lone = bare.verticalScrollBar();
        const int bareTo = (lone->value() + 3) % (lone->maximum() + 1);
        timer.restart();
        lone->setValue(bareTo);
        bareMs += bench::msSince(timer);
        QApplication::processEvents();
        barePaintedMs += bench::msSince(timer);
        ++step;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["step_ms"] = stepMs / n;
    state.counters["first_step_ms"] = firstStepMs;
    state.counters["bare_setValue_ms"] = bareMs / n;
    state.counters["step_drawn_ms"] = paintedMs / n;
    state.counters["bare_drawn_ms"] = barePaintedMs / n;
    state.counters["followed"] = static_cast<double>(followed) / n; // share of steps the other pane moved
    window.close();
}
BENCHMARK(BM_ScrollStepLongestPsalm)->ArgName("paragraphs")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Milliseconds from starting the program until it prints its line.
double timeToLine(const QString &program, const QStringList &arguments, const QByteArray &line)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUILLMERE_TRACE_STARTUP"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ShippedData::instance().config.filePath(QStringLiteral("startup")));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray out;
    while (!out.contains(line) && process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
        process.waitForReadyRead(20000);
        out += process.readAllStandardOutput();
    }
    const double ms = out.contains(line) ? bench::msSince(timer) : -1;
    process.kill();
    process.waitForFinished();
    return ms;
}

// The program's first start shows Gn 1; the bare window shows the same
// chapter of the same files. Paired in each iteration, alternating who goes first.
void BM_StartUp(benchmark::State &state)
{
    const bench::ShippedDataDir &data = ShippedData::instance().data;
    if (!data.ok()) {
        state.SkipWithError(qPrintable(data.error()));
        return;
    }
    const QString text = data.filePath(QStringLiteral("text/"));
    bench::Pairs pairs;
    for (auto _ : state) {
        double program = 0;
        double bare = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                program = timeToLine(QStringLiteral(QUILLMERE_EXECUTABLE), {QStringLiteral("--data-dir"), data.path()},
                    "first passage shown");
            },
            [&] {
                bare = timeToLine(QStringLiteral(QUILLMERE_BARE_WINDOW),
                    {text + QStringLiteral("Gn.lat"), text + QStringLiteral("Gn.eng"), QStringLiteral("1")},
                    "first passage shown");
            });
        if (program < 0 || bare < 0) {
            state.SkipWithError("a program did not show its window");
            return;
        }
        pairs.add(program, bare);
    }
    pairs.report(state, "quillmere", "bare_window");
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
