/*
 * Keeps a command line dictionary running as a child process and exchanges one word for one answer
 * over its pipes. answer() checks the word, starts the process if needed, writes the line and
 * reads to the next prompt; after a failed read it stops the process, so the next word begins with
 * a new one and an empty buffer. answerWords() spreads a list over several threads, each with its
 * own engine.
 */
#include "words/WordEngine.h"

#include <QDeadlineTimer>
#include <QDir>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// parseWordAnswer() skips a line with this same text, so the two must be changed together.
const QByteArray kMore = QByteArrayLiteral("MORE - hit RETURN/ENTER to continue");

// The prompt is "=>" at the start of a line with nothing after it; "=>"
// inside a meaning ("[prima luce => at daybreak]") has text around it.
bool endsWithPrompt(const QByteArray &buffer)
{
    // The buffer is emptied after each answer, so a prompt can also be its very first two bytes,
    // with no line feed before it.
    return buffer.endsWith("=>") && (buffer.size() == 2 || buffer.at(buffer.size() - 3) == '\n');
}

} // namespace

WordEngine::WordEngine() = default;

WordEngine::~WordEngine()
{
    stop();
}

QString WordEngine::missingMessage()
{
    return QStringLiteral("The Latin dictionary cannot be started: install the package whitakers-words.");
}

void WordEngine::stop()
{
    if (!m_process)
        return;
    m_process->kill();
    m_process->waitForFinished(1000);
    m_process.reset();
    // Half an answer left here would be put in front of the next one.
    m_buffer.clear();
}

bool WordEngine::ensureStarted(QString *error)
{
    if (m_process && m_process->state() == QProcess::Running)
        return true;
    stop();
    m_process = std::make_unique<QProcess>();
    // It reads no files of the working directory, but keep it out of the data directory.
    m_process->setWorkingDirectory(QDir::tempPath());
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // Error output is discarded, so it can neither mix with the answers nor pile up unread.
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(m_program, QStringList());
    if (!m_process->waitForStarted(kTimeoutMs)) {
        *error = missingMessage();
        m_process.reset();
        return false;
    }
    QString banner;
    // The greeting ends with a prompt of its own. If it were not read here, the first word would
    // get the greeting as its answer and each later word the answer to the one before.
    if (!readToPrompt(&banner, error)) {
        stop();
        return false;
    }
    return true;
}

bool WordEngine::readToPrompt(QString *text, QString *error)
{
    // One deadline covers the whole answer, however many reads and pauses it takes.
    const QDeadlineTimer deadline(kTimeoutMs);
    // Where the search for pauses goes on, just past the last one answered; without it the same
    // pause would be answered again on each round.
    qsizetype scanned = 0;
    for (;;) {
        m_buffer += m_process->readAllStandardOutput();
        // A long answer pauses for RETURN; answer each pause once.
        for (qsizetype more = m_buffer.indexOf(kMore, scanned); more >= 0; more = m_buffer.indexOf(kMore, scanned)) {
            const qsizetype end = m_buffer.indexOf('\n', more);
            // The pause line has not arrived whole. The position stays as it is, so the line is
            // found again after the next read.
            if (end < 0)
                break;
            m_process->write("\n");
            scanned = end + 1;
        }
        if (endsWithPrompt(m_buffer)) {
            m_buffer.chop(2);
            *text = QString::fromLatin1(m_buffer);
            m_buffer.clear();
            return true;
        }
        if (m_process->state() != QProcess::Running || deadline.hasExpired()) {
            *error = QStringLiteral("The Latin dictionary stopped answering; it is started again at the next word.");
            return false;
        }
        m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool WordEngine::answer(const QString &word, QString *text, QString *error)
{
    // Only letters reach the engine: an empty line ends it, and "@", "#", "?"
    // and "~" begin its commands (reading a file among them).
    const bool letters = !word.isEmpty() && std::all_of(word.cbegin(), word.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
    if (!letters) {
        *error = QStringLiteral("Only a word of the letters a to z can be looked up.");
        return false;
    }
    if (!ensureStarted(error))
        return false;
    m_process->write(word.toLatin1() + '\n');
    if (!readToPrompt(text, error)) {
        // Lines that come late for this word must not be taken for the answer to the next one.
        stop();
        return false;
    }
    return true;
}

bool answerWords(const QStringList &words, int processes, QStringList *answers, QString *error, const QString &program,
    WordBatchWatch *watch)
{
    if (watch)
        watch->words = int(words.size());
    // No more engines than words, but at least one, so an empty list gives one idle thread and
    // succeeds.
    processes = qBound(1, processes, qMax(1, int(words.size())));
    answers->clear();
    // Sized before the threads start: each thread writes only the elements of its own slice, and
    // nothing is appended while they run.
    answers->resize(words.size());
    std::vector<QString> errors(processes);
    std::vector<std::thread> threads;
    // Rounded up so that no word is left over: 10 words on 4 engines make slices of 3, 3, 3 and 1.
    // With 5 words on 4 the slice is 2, and the last thread starts beyond the end and does
    // nothing.
    const qsizetype slice = (words.size() + processes - 1) / processes;
    for (int p = 0; p < processes; ++p) {
        threads.emplace_back([&, p] {
            WordEngine engine;
            engine.setProgram(program);
            const qsizetype end = qMin(words.size(), (p + 1) * slice);
            for (qsizetype i = p * slice; i < end; ++i) {
                // Looked at between words only, so a stop waits for the answer under way.
                if (watch && watch->stopped) {
                    errors[p] = QStringLiteral("The analysis of the Latin forms was stopped.");
                    return;
                }
                if (!engine.answer(words[i], &(*answers)[i], &errors[p]))
                    return;
                if (watch)
                    ++watch->answered;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // The reason reported is that of the first failed slice in list order, not the first in time;
    // the other slices run on to their own end.
    for (const QString &e : errors) {
        if (!e.isEmpty()) {
            *error = e;
            return false;
        }
    }
    return true;
}
