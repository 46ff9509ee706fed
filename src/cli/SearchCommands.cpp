#include "cli/Commands.h"

#include "search/IndexPreparation.h"
#include "search/QueryRules.h"
#include "search/SearchRun.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/PassageRef.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The stored text of one verse of the searched language, without its number.
QString storedVerseText(Catalogue &catalogue, const QString &item, SearchLanguage language)
{
    const PassageRef ref = parsePassage(item);
    clsBook &book = catalogue.book(ref.book);
    book.ReadChapters();
    if (!book.chapters().contains(ref.chapter))
        return {};
    const clsChapter &chapter = book.chapters().Item(ref.chapter);
    const QString &text = language == SearchLanguage::Latin ? chapter.Latin() : chapter.English();
    for (const QStringView line : QStringView(text).split(kCrLf)) {
        if (leadingNumber(line) == ref.verse) {
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            return space < 0 ? QString() : line.mid(space + 1).toString();
        }
    }
    return {};
}

bool parseLanguage(const QString &word, SearchLanguage *language)
{
    if (word == QLatin1String("latin"))
        *language = SearchLanguage::Latin;
    else if (word == QLatin1String("english"))
        *language = SearchLanguage::English;
    else
        return false;
    return true;
}

// Writes the documents of the languages and indexes them; one line per
// language on success.
bool prepareIndexes(CliContext &context, QList<IndexPreparation::Job> jobs, const QString &command)
{
    Catalogue catalogue(context.dataDir);
    IndexPreparation preparation(catalogue, context.dataDir);
    QString error;
    if (!preparation.run(jobs, &error)) {
        context.err << "quillmere " << command << ": " << error << '\n';
        return false;
    }
    for (const IndexPreparation::Job &job : jobs) {
        context.out << languageName(job.language) << ": " << job.documentCount << " documents";
        if (!job.documentsDir.isEmpty())
            context.out << " in " << QDir::toNativeSeparators(QDir(job.documentsDir).absolutePath());
        context.out << ", index "
                    << QDir::toNativeSeparators(QDir(context.dataDir).filePath(indexFileName(job.language))) << '\n';
    }
    return true;
}

// True when the index is missing or older than a verse file of its language.
bool indexIsStale(const QString &dataDir, SearchLanguage language)
{
    const QFileInfo index(QDir(dataDir).filePath(indexFileName(language)));
    if (!index.exists())
        return true;
    const QString pattern = language == SearchLanguage::Latin ? QStringLiteral("*.lat") : QStringLiteral("*.eng");
    const QFileInfoList texts = QDir(dataDir + QStringLiteral("/text")).entryInfoList({pattern}, QDir::Files);
    for (const QFileInfo &text : texts) {
        if (text.lastModified() > index.lastModified())
            return true;
    }
    return false;
}

} // namespace

int runSearchCommand(CliContext &context, const QStringList &arguments)
{
    SearchLanguage language = SearchLanguage::Latin;
    bool withText = false;
    QStringList queries;
    bool optionsEnded = false;
    for (const QString &arg : arguments) {
        if (!optionsEnded && arg == QLatin1String("--english"))
            language = SearchLanguage::English;
        else if (!optionsEnded && arg == QLatin1String("--latin"))
            language = SearchLanguage::Latin;
        else if (!optionsEnded && arg == QLatin1String("--text"))
            withText = true;
        else if (!optionsEnded && arg == QLatin1String("--"))
            optionsEnded = true;
        else
            queries << arg;
    }
    if (queries.size() != 1) {
        context.err << "quillmere search: give the QUERY as one argument, e.g. quillmere search \"'ecce homo'\"\n";
        return kExitUsage;
    }
    const QString query = queries.first();
    const QString problem = queryProblem(query);
    if (!problem.isEmpty()) {
        context.err << "quillmere search: " << problem << '\n';
        return kExitUsage;
    }

    SearchRun run(context.dataDir);
    const SearchOutcome outcome = run.run(query, language);
    switch (outcome.status) {
    case SearchOutcome::Status::NoResults:
        return kExitNothingFound;
    case SearchOutcome::Status::EngineError:
        context.err << "quillmere search: There was a problem with your search:" << outcome.message << '\n';
        return kExitUsage;
    case SearchOutcome::Status::Failed:
        context.err << "quillmere search: " << outcome.message << '\n';
        return kExitUsage;
    case SearchOutcome::Status::Hits:
        break;
    }

    Catalogue catalogue(context.dataDir);
    for (const QString &item : outcome.items) {
        context.out << item;
        if (withText)
            context.out << '\t' << storedVerseText(catalogue, item, language);
        context.out << '\n';
    }
    return outcome.items.isEmpty() ? kExitNothingFound : kExitOk;
}

int runPrepareIndexCommand(CliContext &context, const QStringList &arguments)
{
    IndexPreparation::Job job;
    QStringList rest;
    bool outGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--out") && i + 1 < arguments.size()) {
            job.documentsDir = arguments[++i];
            outGiven = true;
        } else if (arguments[i].startsWith(QLatin1String("--out="))) {
            job.documentsDir = arguments[i].mid(6);
            outGiven = true;
        } else {
            rest << arguments[i];
        }
    }
    if (rest.size() != 1 || !parseLanguage(rest.first(), &job.language) || (outGiven && job.documentsDir.isEmpty())) {
        context.err << "quillmere prepare-index: give latin or english, and --out DIR at most\n";
        return kExitUsage;
    }
    return prepareIndexes(context, {job}, QStringLiteral("prepare-index")) ? kExitOk : kExitUsage;
}

int runBuildIndexCommand(CliContext &context, const QStringList &arguments)
{
    const bool ifStale = arguments == QStringList {QStringLiteral("--if-stale")};
    if (!arguments.isEmpty() && !ifStale) {
        context.err << "quillmere build-index: takes no arguments but --if-stale\n";
        return kExitUsage;
    }
    QList<IndexPreparation::Job> jobs;
    for (const SearchLanguage language : {SearchLanguage::Latin, SearchLanguage::English}) {
        if (!ifStale || indexIsStale(context.dataDir, language))
            jobs.append({language, QString(), 0});
    }
    return prepareIndexes(context, jobs, QStringLiteral("build-index")) ? kExitOk : kExitUsage;
}
