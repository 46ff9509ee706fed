/*
 * Runs the command-line searches and the building of the search indexes. A search reads its
 * options into flags, then either looks through the reader's own words (--notes) or checks scope
 * and query, widens the query to other forms if asked, and hands it to SearchRun. The hits leave
 * as counts per book, bare references, or references with text or as JSON. Both index commands
 * turn their arguments into a list of jobs and meet in prepareIndexes. Results go to context.out
 * and problems to context.err, and the exit code tells "nothing found" apart from a failure.
 */
#include "cli/Commands.h"

#include "cli/Interruption.h"
#include "cli/TerminalText.h"
#include "search/BookCounts.h"
#include "search/EngineProcess.h"
#include "search/IndexPreparation.h"
#include "search/IndexState.h"
#include "search/NotesSearch.h"
#include "search/PhraseQuotes.h"
#include "search/QueryRules.h"
#include "search/ResultEntries.h"
#include "search/SearchRun.h"
#include "search/SearchScope.h"
#include "search/WordQuery.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/DataDirectory.h"
#include "store/PassageRef.h"
#include "words/FormsQuery.h"
#include "words/FormsTable.h"
#include "words/LatinVerseForms.h"
#include "words/WordEngine.h"

#include <QDir>

#include <memory>

namespace {

// An unknown word leaves *json as it was. A known one sets it either way, so the last of several
// --format options wins.
bool parseFormat(const QString &word, bool *json)
{
    if (word != QLatin1String("tsv") && word != QLatin1String("json"))
        return false;
    *json = word == QLatin1String("json");
    return true;
}

// A JSON string, escaped as RFC 8259 asks.
QString jsonString(const QString &text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            quoted += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            quoted += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The "ref" keeps the item as it was given, while book, chapter and verse come from parsing it. An
// empty text is still written when withText is set; without the flag the key is left out
// altogether.
QString hitObject(const QString &item, bool withText, const QString &text)
{
    const PassageRef ref = parsePassage(item);
    QString object = QStringLiteral("{\"ref\":%1,\"book\":%2,\"chapter\":%3,\"verse\":%4")
                         .arg(jsonString(item), jsonString(bookAbbrev(ref.book)))
                         .arg(ref.chapter)
                         .arg(ref.verse);
    if (withText)
        object += QStringLiteral(",\"text\":") + jsonString(text);
    return object + QLatin1Char('}');
}

void printBookCounts(QTextStream &out, const BookCounts &counts, bool json)
{
    QStringList lines;
    // Books count from 1, so perBook is read from slot 1 up to kBookCount. Books without hits get
    // no line, but the total is printed even when it is 0: with no hits at all the JSON is
    // {"books":[],"total":0}.
    for (int book = 1; book <= kBookCount; ++book) {
        const int n = counts.perBook[size_t(book)];
        if (n == 0)
            continue;
        lines << (json ? QStringLiteral("{\"book\":%1,\"hits\":%2}").arg(jsonString(bookAbbrev(book))).arg(n)
                       : bookAbbrev(book) + QLatin1Char('\t') + QString::number(n));
    }
    if (json) {
        out << "{\"books\":[" << lines.join(QLatin1Char(',')) << "],\"total\":" << counts.total << "}\n";
        return;
    }
    for (const QString &line : lines)
        out << line << '\n';
    out << "total\t" << counts.total << '\n';
}

// A value on one line of a table: line breaks and tabs as spaces.
QString oneLine(const QString &text)
{
    QString line = text;
    // The pair goes first so that it ends as one space: "a\r\nb" gives "a b", where the loop below
    // alone would leave two spaces.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return line;
}

int searchOwnWordsCommand(CliContext &context, const QString &query, bool json)
{
    QString error;
    const WordQuery words = WordQuery::parse(query, &error);
    if (!words.isValid()) {
        context.err << "quillmere search: " << error << '\n';
        return kExitFailure;
    }
    // The hits are pointers, so the entries they come from must stay alive and unchanged until the
    // last line is written.
    const QList<OwnWordsEntry> entries = readOwnWords(context.dataDir);
    const QList<const OwnWordsEntry *> found = searchOwnWords(entries, words);
    // Nothing is written here, not even an empty JSON array; the exit code alone reports it.
    if (found.isEmpty())
        return kExitNothingFound;
    const bool terminal = standardOutputIsTerminal();
    if (json)
        context.out << "[\n";
    for (qsizetype i = 0; i < found.size(); ++i) {
        const OwnWordsEntry &entry = *found[i];
        const QString kind = ownWordsKindName(entry.kind);
        if (json) {
            // The JSON object drops an empty detail, while the table below keeps its empty column,
            // so that the text is the fourth field on each line.
            context.out << "{\"ref\":" << jsonString(entry.ref) << ",\"kind\":" << jsonString(kind);
            if (!entry.detail.isEmpty())
                context.out << ",\"detail\":" << jsonString(entry.detail);
            context.out << ",\"text\":" << jsonString(entry.text) << (i + 1 < found.size() ? "},\n" : "}\n");
            continue;
        }
        QString line = entry.ref + QLatin1Char('\t') + kind + QLatin1Char('\t') + oneLine(entry.detail)
            + QLatin1Char('\t') + oneLine(entry.text);
        // Escaping the joined line is possible because escapeControlCharacters leaves tabs alone:
        // the separators survive, and oneLine has already turned tabs inside detail and text into
        // spaces.
        context.out << (terminal ? escapeControlCharacters(line) : line) << '\n';
    }
    if (json)
        context.out << "]\n";
    return kExitOk;
}

// Matches the exact lower-case word and leaves *language untouched on failure.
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
int prepareIndexes(CliContext &context, QList<IndexPreparation::Job> jobs, const QString &command,
    std::shared_ptr<LatinVerseForms> latinForms = {})
{
    IndexPreparation preparation(context.dataDir);
    preparation.setLatinForms(std::move(latinForms));
    Interruption interruption;
    // Stays 0 unless an interruption arrives during the run; the failure branch below reads it to
    // tell a stopped run from a failed one.
    int signal = 0;
    QObject::connect(&interruption, &Interruption::interrupted, &preparation, [&](int s) {
        signal = s;
        preparation.stop();
    });
    QString error;
    if (!preparation.run(jobs, &error)) {
        // The error may span several lines; each gets the command's prefix.
        for (const QString &line : error.split(QLatin1Char('\n')))
            context.err << "quillmere " << command << ": " << line << '\n';
        // An interrupted run ends with the exit code that belongs to its signal, any other failure
        // with the common one.
        return signal != 0 ? Interruption::exitCodeFor(signal) : kExitFailure;
    }
    for (const IndexPreparation::Job &job : jobs) {
        context.out << languageName(job.language) << ": " << job.documentCount << " documents";
        // The directory is empty unless the caller named one, as prepare-index does with --out;
        // build-index leaves it empty.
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
    FormsTable forms;
    // Two things are needed: lemmas in the Latin index and a forms table that loads. Whatever
    // load() wrote to *problem is replaced, because a rebuild is the advice in both cases.
    // *expanded is not touched on failure.
    if (!FormsTable::indexHasLemmas(dataDir, QDir(dataDir).filePath(indexFileName(SearchLanguage::Latin)))
        || !forms.load(FormsTable::pathIn(dataDir), problem)) {
        *problem = QStringLiteral("\"All forms\" needs a rebuild of the search indexes (quillmere build-index)");
        return false;
    }
    WordEngine engine;
    *expanded = expandFormsQuery(query, forms, engineLemmas(engine)).query;
    return true;
}

} // namespace

// The checks of options, scope and query come before the search and return at the first problem,
// so a refused command has written nothing to context.out.
int runSearchCommand(CliContext &context, const QStringList &arguments)
{
    SearchLanguage language = SearchLanguage::Latin;
    bool withText = false;
    bool byBook = false;
    bool notes = false;
    bool json = false;
    bool allForms = false;
    QString scopeText;
    bool scopeGiven = false;
    QStringList queries;
    bool optionsEnded = false;
    // Returns the failure code as well as printing, so that a check can report and leave in one
    // statement.
    const auto usage = [&context](const QString &problem) {
        context.err << "quillmere search: " << problem << '\n';
        return kExitFailure;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (optionsEnded) {
            queries << arg;
        } else if (arg == QLatin1String("--english")) {
            language = SearchLanguage::English;
        } else if (arg == QLatin1String("--latin")) {
            language = SearchLanguage::Latin;
        } else if (arg == QLatin1String("--text")) {
            withText = true;
        } else if (arg == QLatin1String("--forms")) {
            allForms = true;
        } else if (arg == QLatin1String("--count-by-book")) {
            byBook = true;
        } else if (arg == QLatin1String("--notes")) {
            notes = true;
        } else if (arg == QLatin1String("--in") || arg == QLatin1String("--format")) {
            // The separate form takes the next argument whatever it looks like: in "--in --text"
            // the scope is "--text". As the last argument the option has no value and is refused.
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("%1 needs a value").arg(arg));
            const QString value = arguments[++i];
            if (arg == QLatin1String("--in")) {
                scopeText = value;
                // Kept apart from scopeText so that "--in=" with nothing after it can be told from
                // no --in at all; the first is refused, the second is not.
                scopeGiven = true;
            } else if (!parseFormat(value, &json))
                return usage(QStringLiteral("unknown format \"%1\" (tsv or json)").arg(value));
        } else if (arg.startsWith(QLatin1String("--in="))) {
            // 5 is the length of "--in="; the 9 below is that of "--format=".
            scopeText = arg.mid(5);
            scopeGiven = true;
        } else if (arg.startsWith(QLatin1String("--format="))) {
            if (!parseFormat(arg.mid(9), &json))
                return usage(QStringLiteral("unknown format \"%1\" (tsv or json)").arg(arg.mid(9)));
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else {
            // An unknown option also lands here. "--foo amor" therefore counts as two queries and
            // is refused below, while a lone "--foo" is taken as the query itself.
            queries << arg;
        }
    }
    if (queries.size() != 1)
        return usage(QStringLiteral("give the QUERY as one argument, e.g. quillmere search \"'ecce homo'\""));
    // Done before the branch for --notes, so both kinds of search get the query in the same form.
    const QString query = withApostrophePhrases(queries.first());
    if (notes && (scopeGiven || byBook))
        return usage(
            QStringLiteral("--notes searches the notes, cross references and bookmarks: no --in or --count-by-book"));
    if (notes)
        return searchOwnWordsCommand(context, query, json);

    if (scopeGiven && scopeText.trimmed().isEmpty())
        return usage(
            QStringLiteral("--in: the scope is empty; give OT, NT, a book, a range (Mt-Jo) or a list (Mt,Jo)"));
    QString scopeError;
    const SearchScope scope = SearchScope::parse(scopeText, &scopeError);
    if (!scopeError.isEmpty())
        return usage(QStringLiteral("--in: ") + scopeError);
    // A scope can parse without an error and still hold no book, hence a second check.
    if (scope.isEmpty())
        return usage(QStringLiteral("--in: the scope holds no book"));
    // Judges the query as typed, before any forms are added, so a message concerns the reader's
    // own words.
    const QString problem = queryProblem(query);
    if (!problem.isEmpty())
        return usage(problem);

    QString searched = query;
    // The forms come from the Latin table and the Latin index, so --forms changes nothing in an
    // English search.
    if (allForms && language == SearchLanguage::Latin) {
        QString formsProblem;
        if (!allFormsQuery(context.dataDir, query, &searched, &formsProblem))
            return usage(formsProblem);
    }
    SearchRun run(context.dataDir);
    run.setScope(scope);
    const SearchOutcome outcome = run.run(searched, language);
    // NoResults leaves the switch just as Hits does: the empty list is dealt with below, since a
    // count by book still prints its total of 0.
    switch (outcome.status) {
    case SearchOutcome::Status::NoResults:
        break;
    case SearchOutcome::Status::EngineError:
        context.err << "quillmere search: There was a problem with your search:" << outcome.message << '\n';
        return kExitFailure;
    case SearchOutcome::Status::Failed:
        context.err << "quillmere search: " << outcome.message << '\n';
        return kExitFailure;
    case SearchOutcome::Status::Hits:
        break;
    }

    // Comes before the other outputs, so --text has no effect on a count. The total is printed
    // even when the exit code says that nothing was found.
    if (byBook) {
        printBookCounts(context.out, countByBook(outcome.items), json);
        return outcome.items.isEmpty() ? kExitNothingFound : kExitOk;
    }
    if (outcome.items.isEmpty())
        return kExitNothingFound;
    // Bare references are the hits as they came and need no verse texts, so this path returns
    // before a Catalogue is set up.
    if (!withText && !json) {
        context.out << outcome.items.join(QLatin1Char('\n')) << '\n';
        return kExitOk;
    }
    Catalogue catalogue(context.dataDir);
    const LatinStyle style = context.options.latinStyle();
    const bool terminal = standardOutputIsTerminal();
    if (json)
        context.out << "[\n";
    for (qsizetype i = 0; i < outcome.items.size(); ++i) {
        const QString &item = outcome.items[i];
        const QString text = withText ? resultVerseText(catalogue, item, language, style) : QString();
        if (json) {
            context.out << hitObject(item, withText, text) << (i + 1 < outcome.items.size() ? ",\n" : "\n");
        } else {
            // A table line is reached with --text set, as the bare table has returned above, so
            // the text column is always filled from resultVerseText.
            context.out << item << '\t' << (terminal ? escapeControlCharacters(text) : text) << '\n';
        }
    }
    if (json)
        context.out << "]\n";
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
    // The order matters: the size is checked before first() is called, and parseLanguage then sets
    // job.language as it checks. An empty --out is refused because prepareIndexes reads an empty
    // directory as none given.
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
    // Compares the whole list, so a repeated --if-stale is refused like any other extra argument.
    const bool ifStale = options == QStringList {QStringLiteral("--if-stale")};
    // A "--" at the very end is accepted; with "-- x" the index is 0 and the size 2, so 0 + 1 < 2
    // refuses it.
    if ((!options.isEmpty() && !ifStale) || (end >= 0 && end + 1 < arguments.size())) {
        context.err << "quillmere build-index: takes no arguments but --if-stale\n";
        return kExitFailure;
    }
    QList<IndexPreparation::Job> jobs;
    // With --if-stale this list may be empty, when no index needs building.
    const QList<SearchLanguage> languages = ifStale
        ? indexesToBuild(context.dataDir)
        : QList<SearchLanguage> {SearchLanguage::Latin, SearchLanguage::English};
    for (const SearchLanguage language : languages)
        jobs.append({language, QString(), 0});
    // The Latin index holds the lemmas of the forms table: complete it first.
    // Without the Latin dictionary the indexes are still built, without
    // lemmas; that is said once they are.
    // The verses are split into forms once, for the table and for the lemmas.
    QString formsProblem;
    auto latinForms = std::make_shared<LatinVerseForms>();
    // Otherwise latinForms is handed on just as it was constructed, without any verses split into
    // it.
    if (languages.contains(SearchLanguage::Latin) && EngineProcess::isInstalled(QStringLiteral("swish-e")))
        formsProblem = updateFormsTable(context.dataDir, *latinForms);
    // The pointer is moved away here and must not be used afterwards.
    const int built = prepareIndexes(context, jobs, QStringLiteral("build-index"), std::move(latinForms));
    // With no jobs there is nothing to report, so the check for books without text is skipped too.
    if (built != kExitOk || jobs.isEmpty())
        return built;
    // A warning: the exit code does not change for it.
    if (!formsProblem.isEmpty())
        context.err << "quillmere build-index: " << formsProblem << '\n';
    // An index of half the books must not pass for a whole one (a copy of
    // the texts cut short).
    const QList<BookWithoutText> missing = booksWithoutText(context.dataDir);
    if (missing.isEmpty())
        return kExitOk;
    context.err << "quillmere build-index: " << missing.size() << " of the " << kBookCount
                << " books have no text and are not in the indexes: " << booksWithoutTextList(missing) << '\n';
    // The indexes are built by now, but a script must be able to tell this from a complete build.
    return kExitIncomplete;
}
