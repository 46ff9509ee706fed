#include "cli/Commands.h"

#include "words/WordAnswer.h"
#include "words/WordEngine.h"
#include "words/WordStudy.h"

int runLookupCommand(CliContext &context, const QStringList &arguments)
{
    QStringList words = arguments;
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
