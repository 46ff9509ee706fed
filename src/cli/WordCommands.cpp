/*
 * Looks up one Latin word in the dictionary program and prints its analysis, and keeps the table
 * of verse forms complete for the index builder. The lookup checks the word, asks the engine,
 * parses the answer and prints by its kind. The table update splits the verses into forms, loads
 * the stored table, adds what is missing and saves it.
 */
#include "cli/Commands.h"

#include "store/Catalogue.h"
#include "words/FormsTable.h"
#include "words/LatinVerseForms.h"
#include "words/WordAnswer.h"
#include "words/WordEngine.h"
#include "words/WordStudy.h"

#include <QDir>
#include <QThread>

int runLookupCommand(CliContext &context, const QStringList &arguments)
{
    QStringList words = arguments;
    // Drops every "--", wherever it stands, before the words are counted.
    words.removeAll(QStringLiteral("--"));
    if (words.size() != 1) {
        context.err << "quillmere lookup: give one WORD\n";
        return kExitFailure;
    }
    const QString problem = wordProblem(words.first());
    if (!problem.isEmpty()) {
        context.err << "quillmere lookup: " << problem << '\n';
        return kExitFailure;
    }
    WordEngine engine;
    QString text;
    QString error;
    if (!engine.answer(engineWord(words.first()), &text, &error)) {
        context.err << "quillmere lookup: " << error << '\n';
        return kExitFailure;
    }
    const WordAnswer answer = parseWordAnswer(text);
    switch (answer.kind) {
    case WordAnswer::Kind::Unreadable:
        context.err << "quillmere lookup: the Latin dictionary gave an answer that cannot be read (" << answer.error
                    << "); is whitakers-words installed whole?\n";
        return kExitFailure;
    case WordAnswer::Kind::Unknown:
    case WordAnswer::Kind::Empty:
        context.err << "quillmere lookup: " << words.first() << " is not in the Latin dictionary\n";
        return kExitNothingFound;
    case WordAnswer::Kind::Known:
        break;
    }
    for (const QString &note : answer.notes)
        context.out << note << '\n';
    for (const WordEntry &entry : answer.entries) {
        for (const WordForm &form : entry.forms) {
            // Stem and ending are joined by a dot: "am" and "o" print as "am.o".
            const QString word = form.ending.isEmpty() ? form.stem : form.stem + QLatin1Char('.') + form.ending;
            context.out << word << "  " << form.described() << '\n';
        }
        if (!entry.headword.isEmpty())
            context.out << entry.headword << '\n';
        for (const QString &meaning : entry.meanings)
            context.out << "  " << meaning << '\n';
    }
    return kExitOk;
}

// For callers with no further use for the split verses; the other overload leaves them in the
// caller's object.
QString updateFormsTable(const QString &dataDir)
{
    LatinVerseForms forms;
    return updateFormsTable(dataDir, forms);
}

// Returns an empty string on success and otherwise the problem as text.
QString updateFormsTable(const QString &dataDir, LatinVerseForms &forms)
{
    Catalogue catalogue(dataDir);
    forms.splitAll(catalogue);
    FormsTable table;
    const QString path = FormsTable::pathIn(dataDir);
    QString error;
    if (!table.load(path, &error))
        return error;
    int analysed = 0;
    int unreadable = 0;
    QString warning;
    // idealThreadCount() may return 1 or less, and at least one process is needed.
    const int processes = qMax(1, QThread::idealThreadCount());
    if (!addMissingForms(table, forms.distinctForms(), processes, &analysed, &unreadable, &warning, &error))
        return error + QStringLiteral(" The search of all forms needs it.");
    // The file is rewritten only if something new was analysed.
    if (analysed > 0 && !table.save(path, &error))
        return error;
    // The table has been saved by now if it changed, so this is a warning about single forms.
    if (unreadable > 0) {
        return QStringLiteral("%1 forms had answers of the Latin dictionary that cannot be read, first %2")
            .arg(unreadable)
            .arg(warning);
    }
    return {};
}
