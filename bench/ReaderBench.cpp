// The reading window: one display of the largest chapter against setting the
// same two texts alone, and the start-up against a bare two-pane window.
#include "BenchSupport.h"
#include "reader/FrmMain.h"
#include "reader/SettingsStore.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/LatinFormatter.h"
#include "xref/XRefValue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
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
// tenth a reciprocal entry) and a note of a few lines.
void annotateLongestPsalm(const bench::ShippedDataDir &data)
{
    QString refs;
    for (int i = 1; i <= 50; ++i) {
        const QString reference
            = i % 10 == 0 ? QStringLiteral("Ps %1:1*").arg(i) : QStringLiteral("Is %1:%2").arg(i).arg(i + 3);
        refs += reference + kSeparator + QStringLiteral("comment %1 on the law").arg(i) + kSeparator;
    }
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
    annotateLongestPsalm(shipped.data);
    SettingsStore store(shipped.config.filePath(QStringLiteral("display.ini")));
    frmMain window(shipped.data.path(), store);
    window.load();
    window.ShowVerse(kPsalms, kLongestPsalm, 1);
    if (XRefModel::ShowRefs(window.catalogue().book(kPsalms).chapters().Item(kLongestPsalm).XRef()).size() != 50) {
        state.SkipWithError("Ps 118 does not hold its 50 cross references");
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

    double displayMs = 0;
    double floorMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.ShowVerse(kPsalms, kLongestPsalm, 1);
        displayMs += bench::msSince(timer);

        timer.restart();
        latin.setPlainText(FormatLatin(chapter.Latin(), window.options().latinStyle()));
        english.setPlainText(chapter.English());
        floorMs += bench::msSince(timer);
        QApplication::processEvents();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["display_ms"] = displayMs / n;
    state.counters["setPlainText_ms"] = floorMs / n;
    state.counters["ratio"] = displayMs / floorMs;
    window.close();
}
BENCHMARK(BM_DisplayLongestPsalm)->Unit(benchmark::kMillisecond);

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

void BM_StartUp(benchmark::State &state)
{
    const bench::ShippedDataDir &data = ShippedData::instance().data;
    if (!data.ok()) {
        state.SkipWithError(qPrintable(data.error()));
        return;
    }
    const QString text = data.filePath(QStringLiteral("text/"));
    double programMs = 0;
    double bareMs = 0;
    for (auto _ : state) {
        const double program = timeToLine(
            QStringLiteral(QUILLMERE_EXECUTABLE), {QStringLiteral("--data-dir"), data.path()}, "first passage shown");
        const double bare = timeToLine(QStringLiteral(QUILLMERE_BARE_WINDOW),
            {text + QStringLiteral("Gn.lat"), text + QStringLiteral("Gn.eng")}, "first passage shown");
        if (program < 0 || bare < 0) {
            state.SkipWithError("a program did not show its window");
            return;
        }
        programMs += program;
        bareMs += bare;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["quillmere_ms"] = programMs / n;
    state.counters["bare_window_ms"] = bareMs / n;
    state.counters["ratio"] = programMs / bareMs;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
