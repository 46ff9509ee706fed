#pragma once

// What the benchmarks share: the shipped texts, a millisecond clock, timed
// runs of programs, and the pairing of a measure with its floor.

#include "store/DataDirectory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

inline double msSince(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// How long the work takes, in milliseconds.
template<typename Work> double msOf(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return msSince(timer);
}

// QUILLMERE_SHIPPED_TEXTS, else the texts beside the checkout; empty when absent.
inline QString shippedTextsDir()
{
    QString dir = qEnvironmentVariable("QUILLMERE_SHIPPED_TEXTS");
    if (dir.isEmpty())
        dir = QStringLiteral(QUILLMERE_SHIPPED_TEXTS);
    return QFileInfo::exists(dir + QStringLiteral("/Gn.lat")) ? QDir(dir).absolutePath() : QString();
}

// A fresh data directory holding a copy of the shipped texts and nothing else.
class ShippedDataDir
{
public:
    ShippedDataDir()
    {
        const QString texts = shippedTextsDir();
        if (texts.isEmpty())
            m_error = QStringLiteral("shipped texts not found: set QUILLMERE_SHIPPED_TEXTS");
        else if (!m_dir.isValid())
            m_error = QStringLiteral("cannot create a data directory");
        else
            seedVerseTexts(m_dir.path(), texts, &m_error);
    }

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    QString path() const { return ok() ? m_dir.path() : QString(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QString m_error;
};

// The system's environment for the program run on the data directory it is
// given, with its settings in configDir and none taken from elsewhere.
inline QProcessEnvironment commandEnvironment(const QString &configDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    env.remove(QStringLiteral("QUILLMERE_DATA_DIR"));
    return env;
}

// Runs a program to its end, reading its output as it comes; milliseconds
// from the start to the end, or -1 when it failed. The standard input is a
// file when one is named.
inline double runMs(const QString &program, const QStringList &arguments, const QString &workingDir,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
    const QString &inputFile = QString())
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        return -1;
    const double ms = msSince(timer);
    return process.exitStatus() == QProcess::NormalExit ? ms : -1;
}

// Milliseconds of processor time (user and system) of the children that have
// ended and been waited for, with their own waited-for children: taken
// before and after a run, the difference is the run's processor time.
inline double childrenCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A measure and its floor taken in the same iterations (the machine is
// shared, so only ratios of neighbouring runs mean much): the medians of
// both, the median ratio of the pairs and its spread (lowest and highest).
class Pairs
{
public:
    void add(double measure, double floor)
    {
        m_measures.push_back(measure);
        m_floors.push_back(floor);
        m_ratios.push_back(measure / floor);
    }

    // Who goes first in iteration i: alternating, so neither gains from the order.
    static bool measureFirst(benchmark::IterationCount i) { return i % 2 == 0; }

    // Takes the measure and its floor of this iteration, in its order.
    template<typename Measure, typename Floor>
    static void inTurn(const benchmark::State &state, Measure &&measure, Floor &&floor)
    {
        if (measureFirst(state.iterations())) {
            measure();
            floor();
        } else {
            floor();
            measure();
        }
    }

    void report(benchmark::State &state, const std::string &measure, const std::string &floor,
        const std::string &ratio = "ratio")
    {
        if (m_ratios.empty())
            return;
        state.counters[measure + "_ms"] = median(m_measures);
        state.counters[floor + "_ms"] = median(m_floors);
        state.counters[ratio] = median(m_ratios);
        state.counters[ratio + "_min"] = *std::min_element(m_ratios.begin(), m_ratios.end());
        state.counters[ratio + "_max"] = *std::max_element(m_ratios.begin(), m_ratios.end());
    }

private:
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    std::vector<double> m_measures;
    std::vector<double> m_floors;
    std::vector<double> m_ratios;
};

} // namespace bench
