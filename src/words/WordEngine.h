#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// The Latin engine (whitakers-words) as one long-lived process: started on
// the first word, fed one word a line on its standard input (no shell), its
// answer read up to the next prompt. A process that died or hung is
// replaced at the next word.
class WordEngine
{
public:
    static constexpr int kTimeoutMs = 10000;

    WordEngine();
    ~WordEngine();
    WordEngine(const WordEngine &) = delete;
    WordEngine &operator=(const WordEngine &) = delete;

    // "whitakers-words" unless set, found on the PATH.
    void setProgram(const QString &program) { m_program = program; }

    // The engine's lines for the word (letters a to z only), without its
    // prompts; false with a one-line reason (the engine missing: install it).
    bool answer(const QString &word, QString *text, QString *error);

    // Said when the engine cannot be started.
    static QString missingMessage();

private:
    bool ensureStarted(QString *error);
    bool readToPrompt(QString *text, QString *error);
    void stop();

    QString m_program = QStringLiteral("whitakers-words");
    std::unique_ptr<QProcess> m_process;
    QByteArray m_buffer;
};

// What a batch of words shares with the thread that waits for it.
struct WordBatchWatch
{
    std::atomic<int> words {-1}; // set when the batch begins
    std::atomic<int> answered {0};
    std::atomic<bool> stopped {false}; // set by the waiting thread to stop the engines
};

// Runs the words through `processes` engines side by side, one slice of the
// list each; the answers in the order of the words. False with the reason
// when an engine fails or the watch stops the batch.
bool answerWords(const QStringList &words, int processes, QStringList *answers, QString *error,
    const QString &program = QStringLiteral("whitakers-words"), WordBatchWatch *watch = nullptr);
