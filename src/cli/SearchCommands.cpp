#include "cli/Commands.h"

#include "cli/Interruption.h"
#include "cli/TerminalText.h"
#include "search/EngineProcess.h"
#include "search/IndexPreparation.h"
#include "search/IndexState.h"
#include "search/QueryRules.h"
#include "search/SearchRun.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/DataDirectory.h"
#include "store/PassageRef.h"
#include "words/FormsQuery.h"
#include "words/FormsTable.h"
#include "words/WordAnswer.h"
#include "words/WordEngine.h"

#include <QFileInfo>

#include <QDir>
#include <QHash>

namespace {

// The stored verse texts of the searched language, each chapter split into
// its verses once however many of its verses were found.
class SearchedVerseTexts
{
public:
    SearchedVerseTexts(const QString &dataDir, SearchLanguage language)
        : m_catalogue(dataDir)
        , m_language(language)
    {
    }

    // The verse's text without its number; empty for a verse not in the texts.
    QString text(const QString &item)
    {
        const PassageRef ref = parsePassage(item);
        if (ref.book < 1)
            return {};
        const qint64 key = (qint64(ref.book) << 32) | quint32(ref.chapter);
        auto chapter = m_chapters.find(key);
        if (chapter == m_chapters.end())
            chapter = m_chapters.insert(key, versesOf(ref.book, ref.chapter));
        return chapter->value(ref.verse);
    }

private:
    QHash<int, QString> versesOf(int bookIndex, int chapterNumber)
    {
        QHash<int, QString> verses;
        clsBook &book = m_catalogue.book(bookIndex);
        book.ReadChapters();
        if (!book.chapters().contains(chapterNumber))
            return verses;
        const clsChapter &chapter = book.chapters().Item(chapterNumber);
        const QString &text = m_language == SearchLanguage::Latin ? chapter.Latin() : chapter.English();
        for (const QStringView line : QStringView(text).split(QStringLiteral("\r\n"))) {
            const int verse = leadingNumber(line);
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            // The first line of a verse number, as a search of the pane finds it.
            if (!verses.contains(verse))
                verses.insert(verse, space < 0 ? QString() : line.mid(space + 1).toString());
        }
        return verses;
    }

    Catalogue m_catalogue;
    SearchLanguage m_language;
    QHash<qint64, QHash<int, QString>> m_chapters;
};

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

// Builds the indexes of the jobs; one line per language on success. An
// interruption stops the indexers and removes their files before the end.
int prepareIndexes(CliContext &context, QList<IndexPreparation::Job> jobs, const QString &command)
{
    IndexPreparation preparation(context.dataDir);
    Interruption interruption;
    int signal = 0;
    QObject::connect(&interruption, &Interruption::interrupted, &preparation, [&](int s) {
        signal = s;
        preparation.stop();
    });
    QString error;
    if (!preparation.run(jobs, &error)) {
        for (const QString &line : error.split(QLatin1Char('\n')))
            context.err << "quillmere " << command << ": " << line << '\n';
        return signal != 0 ? Interruption::exitCodeFor(signal) : kExitFailure;
    }
    for (const IndexPreparation::Job &job : jobs) {
        context.out << languageName(job.language) << ": " << job.documentCount << " documents";
        if (!job.documentsDir.isEmpty())
            context.out << " in " << QDir::toNativeSeparators(QDir(job.documentsDir).absolutePath());
        context.out << ", index "
                    << QDir::toNativeSeparators(QDir(context.dataDir).filePath(indexFileName(job.language))) << '\n';
    }
    return kExitOk;
}

// The query of an "All forms" search; false when the index holds no lemmas.
bool allFormsQuery(const QString &dataDir, const QString &query, QString *expanded, QString *problem)
{
    const QString tablePath = FormsTable::pathIn(dataDir);
    const QFileInfo table(tablePath);
    const QFileInfo index(QDir(dataDir).filePath(indexFileName(SearchLanguage::Latin)));
    FormsTable forms;
    if (!table.exists() || !index.exists() || index.lastModified() < table.lastModified()
        || !forms.load(tablePath, problem)) {
        *problem = QStringLiteral("\"All forms\" needs a rebuild of the search indexes (quillmere build-index)");
        return false;
    }
    WordEngine engine;
    const LemmaLookup lookup = [&engine](const QString &form) {
        QString text;
        QString error;
        return engine.answer(form, &text, &error) ? parseWordAnswer(text).lemmas() : QStringList();
    };
    *expanded = expandFormsQuery(query, forms, lookup).query;
    return true;
}

} // namespace

int runSearchCommand(CliContext &context, const QStringList &arguments)
{
    SearchLanguage language = SearchLanguage::Latin;
    bool withText = false;
    bool allForms = false;
    QStringList queries;
    bool optionsEnded = false;
    for (const QString &arg : arguments) {
        if (!optionsEnded && arg == QLatin1String("--english"))
            language = SearchLanguage::English;
        else if (!optionsEnded && arg == QLatin1String("--latin"))
            language = SearchLanguage::Latin;
        else if (!optionsEnded && arg == QLatin1String("--text"))
            withText = true;
        else if (!optionsEnded && arg == QLatin1String("--forms"))
            allForms = true;
        else if (!optionsEnded && arg == QLatin1String("--"))
            optionsEnded = true;
        else
            queries << arg;
    }
    if (queries.size() != 1) {
        context.err << "quillmere search: give the QUERY as one argument, e.g. quillmere search \"'ecce homo'\"\n";
        return kExitFailure;
    }
    const QString query = queries.first();
    const QString problem = queryProblem(query);
    if (!problem.isEmpty()) {
        context.err << "quillmere search: " << problem << '\n';
        return kExitFailure;
    }

    QString searched = query;
    if (allForms && language == SearchLanguage::Latin) {
        QString problem;
        if (!allFormsQuery(context.dataDir, query, &searched, &problem)) {
            context.err << "quillmere search: " << problem << '\n';
            return kExitFailure;
        }
    }
    SearchRun run(context.dataDir);
    const SearchOutcome outcome = run.run(searched, language);
    switch (outcome.status) {
    case SearchOutcome::Status::NoResults:
        return kExitNothingFound;
    case SearchOutcome::Status::EngineError:
        context.err << "quillmere search: There was a problem with your search:" << outcome.message << '\n';
        return kExitFailure;
    case SearchOutcome::Status::Failed:
        context.err << "quillmere search: " << outcome.message << '\n';
        return kExitFailure;
    case SearchOutcome::Status::Hits:
        break;
    }

    if (outcome.items.isEmpty())
        return kExitNothingFound;
    if (!withText) {
        context.out << outcome.items.join(QLatin1Char('\n')) << '\n';
        return kExitOk;
    }
    SearchedVerseTexts texts(context.dataDir, language);
    const bool terminal = standardOutputIsTerminal();
    for (const QString &item : outcome.items) {
        const QString text = texts.text(item);
        context.out << item << '\t' << (terminal ? escapeControlCharacters(text) : text) << '\n';
    }
    return kExitOk;
}

int runPrepareIndexCommand(CliContext &context, const QStringList &arguments)
{
    IndexPreparation::Job job;
    QStringList rest;
    bool outGiven = false;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        if (optionsEnded) {
            rest << arguments[i];
        } else if (arguments[i] == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arguments[i] == QLatin1String("--out") && i + 1 < arguments.size()) {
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
        return kExitFailure;
    }
    return prepareIndexes(context, {job}, QStringLiteral("prepare-index"));
}

int runBuildIndexCommand(CliContext &context, const QStringList &arguments)
{
    // Nothing may follow "--": the command takes no other arguments.
    const qsizetype end = arguments.indexOf(QStringLiteral("--"));
    const QStringList options = end < 0 ? arguments : arguments.mid(0, end);
    const bool ifStale = options == QStringList {QStringLiteral("--if-stale")};
    if ((!options.isEmpty() && !ifStale) || (end >= 0 && end + 1 < arguments.size())) {
        context.err << "quillmere build-index: takes no arguments but --if-stale\n";
        return kExitFailure;
    }
    QList<IndexPreparation::Job> jobs;
    const QList<SearchLanguage> languages = ifStale
        ? indexesToBuild(context.dataDir)
        : QList<SearchLanguage> {SearchLanguage::Latin, SearchLanguage::English};
    for (const SearchLanguage language : languages)
        jobs.append({language, QString(), 0});
    // The Latin index holds the lemmas of the forms table: complete it first.
    // Without the Latin dictionary the indexes are still built, without
    // lemmas; that is said once they are.
    QString formsProblem;
    if (languages.contains(SearchLanguage::Latin) && EngineProcess::isInstalled(QStringLiteral("swish-e")))
        formsProblem = updateFormsTable(context.dataDir);
    const int built = prepareIndexes(context, jobs, QStringLiteral("build-index"));
    if (built != kExitOk || jobs.isEmpty())
        return built;
    if (!formsProblem.isEmpty())
        context.err << "quillmere build-index: " << formsProblem << '\n';
    // An index of half the books must not pass for a whole one (a copy of
    // the texts cut short).
    const QList<BookWithoutText> missing = booksWithoutText(context.dataDir);
    if (missing.isEmpty())
        return kExitOk;
    context.err << "quillmere build-index: " << missing.size() << " of the " << kBookCount
                << " books have no text and are not in the indexes: " << booksWithoutTextList(missing) << '\n';
    return kExitIncomplete;
}
